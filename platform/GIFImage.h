#pragma once
// A GIF picture through giflib; only its first frame is read, as a still picture.
#include <utility>

#include "Graphics.h"

class GIFException : public Exception {
  using Exception::Exception;
};

class TGIFImage {
 public:
  // Reads the file up to the end of its first frame; raises EFOpenError when it cannot be read and GIFException when
  // giflib cannot decode it, it holds no frame or its logical screen is over the picture budget. On failure the
  // picture keeps what it held.
  void LoadFromFile(const AnsiString& path);

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  // The first frame drawn at its place on a white bitmap of the GIF's logical screen size; its transparent pixels
  // leave the white showing; what of the frame lies outside the screen is not drawn. A picture that is done with
  // gives its pixels instead of copying them.
  const TBitmap& Bitmap() const& { return bitmap_; }
  TBitmap Bitmap() && { return std::move(bitmap_); }

 private:
  TBitmap bitmap_;
};
