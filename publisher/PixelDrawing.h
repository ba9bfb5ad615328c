#pragma once
// Pixel by pixel drawing on a bitmap, for the pictures the window draws in code at start-up.
#include "Graphics.h"

// Sets the pixel at x, y; a point outside the bitmap is left out.
void PutPixel(TBitmap& b, int x, int y, TColor c);
TColor GetPixel(const TBitmap& b, int x, int y);

// The colour t of the way from a to b, each channel rounded.
TColor Mix(TColor a, TColor b, double t);

// Text over what is there, its top left at x, y.
void DrawText(TBitmap& b, int x, int y, const AnsiString& text, const char* font, int height, TFontStyles style,
              TColor color);
int TextWidth(TBitmap& b, const AnsiString& text, const char* font, int height, TFontStyles style);
