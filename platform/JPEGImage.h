#pragma once
// A JPEG picture decoded at full size through libjpeg.
#include "Graphics.h"

class EJPEG : public Exception {
  using Exception::Exception;
};

class TJPEGImage {
 public:
  // Reads and decodes the whole file; raises EFOpenError when it cannot be read and EJPEG when it is no JPEG that
  // libjpeg can decode. On failure the picture keeps what it held.
  void LoadFromFile(const AnsiString& path);

  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }
  // The decoded picture; assigning it to a bitmap copies the pixels.
  const TBitmap& Bitmap() const { return bitmap_; }

 private:
  TBitmap bitmap_;
};
