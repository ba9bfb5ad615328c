#pragma once
// The picture kinds that the toolkit's own readers decode (bitmaps other than the plain 24-bit kind, icons).
#include "../Graphics.h"

// Bitmaps and icons through the toolkit's readers, from the open file fd, read from its start, told the format
// ("BMP", "ICO") so that other data named so is refused: EInvalidGraphic with the message invalid, also for a
// picture over the budget. The file is read as the reader goes, never held whole.
TBitmap DecodeWithToolkit(int fd, const char* format, const char* invalid);
