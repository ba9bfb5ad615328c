#pragma once
// The pictures that come with the window's layout, drawn in code at start-up.
#include "Graphics.h"

void DrawBackground(TBitmap& b);                  // 870 x 520, the whole window
void DrawSplash(TBitmap& b);                      // 740 x 440, the start page
void DrawSideButtonFace(TBitmap& b, bool down);   // 90 x 24, released or pressed, without caption
void DrawSmallButtonFace(TBitmap& b, bool down);  // 30 x 22
void DrawDonation(TBitmap& b);                    // 99 x 46
