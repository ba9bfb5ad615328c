#include "PngUnit.h"

void LoadPngBitmap(const AnsiString& path, TBitmap&) { throw Exception("Error Opening File " + path + "!"); }
