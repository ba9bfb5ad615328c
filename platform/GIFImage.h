#pragma once
// A GIF picture through giflib; only its first frame is read, as a still picture.
#include "Graphics.h"

class GIFException : public Exception {
  using Exception::Exception;
};

class TGIFImage {
 public:
  // Reads the file up to the end of its first frame; raises EFOpenError when it cannot be read and GIFException when
  // giflib cannot decode it or it holds no frame. On failure the picture keeps what it held.
  void LoadFromFile(const AnsiString& path);

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  // The first frame drawn at its place on a white bitmap of the GIF's logical screen size; its transparent pixels
  // leave the white showing.
  const TBitmap& Bitmap() const { return bitmap_; }

 private:
  TBitmap bitmap_;
};
