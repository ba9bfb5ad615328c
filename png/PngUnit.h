#pragma once
// Reads a PNG file through libpng and paints it onto a bitmap, blending pixels that carry transparency over the
// bitmap's content.
#include "Graphics.h"

// Sizes target to the picture and composes the picture onto it. Raises Exception "Error Opening File <path>!" or
// "Error Reading File!".
void LoadPngBitmap(const AnsiString& path, TBitmap& target);
