#pragma once
// Reads a PNG file through libpng and paints it onto a bitmap, blending pixels that carry transparency over the
// bitmap's content.
#include "Graphics.h"

// Sizes target to the picture and composes the picture onto it. Raises Exception "Error Opening File <path>!" or
// "Error Reading File!"; on either the target is left as it was.
void LoadPngBitmap(const AnsiString& path, TBitmap& target);

// The two halves of LoadPngBitmap, open to tests: ReadPngFile decodes the file into the loader's one held picture;
// DrawPngPixels composes that picture onto canvas with its top-left corner at rect's left and top (rect's right and
// bottom are not read).
void ReadPngFile(const AnsiString& path);
void DrawPngPixels(TCanvas& canvas, const TRect& rect);
