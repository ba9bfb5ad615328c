#pragma once
// The palette picture of the colour step, drawn in code.
#include "Graphics.h"

constexpr int PaletteSize = 60;

// 60 x 60: the hue runs once around the colour circle from the top row (red) to the bottom row (rose red); each row
// runs from black at the left edge through the full hue in the middle to a pale tint at the right edge.
void DrawPalette(TBitmap& b);
