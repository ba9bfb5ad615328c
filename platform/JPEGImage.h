#pragma once
// A JPEG picture decoded at full size through libjpeg.
#include <utility>

#include "Graphics.h"

class EJPEG : public Exception {
  using Exception::Exception;
};

class TJPEGImage {
 public:
  // Reads and decodes the whole file; raises EFOpenError when it cannot be read and EJPEG when it is no JPEG that
  // libjpeg can decode or its header claims more than the picture budget. On failure the picture keeps what it held.
  void LoadFromFile(const AnsiString& path);

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  // The decoded picture; assigning it to a bitmap copies the pixels, unless the picture is done with and gives them.
  const TBitmap& Bitmap() const& { return bitmap_; }
  TBitmap Bitmap() && { return std::move(bitmap_); }

 private:
  TBitmap bitmap_;
};
