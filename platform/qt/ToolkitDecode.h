#pragma once
// The picture kinds that the toolkit's own readers decode (bitmaps other than the plain 24-bit kind, icons).
#include <string>

#include "../Graphics.h"

// Bitmaps and icons through the toolkit's readers, told the format ("BMP", "ICO") so that other data named so is
// refused: EInvalidGraphic with the message invalid, also for a picture over the budget.
TBitmap DecodeWithToolkit(const std::string& bytes, const char* format, const char* invalid);
