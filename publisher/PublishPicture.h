#pragma once
// The publish picture of the last step, drawn in code at start-up.
#include "Graphics.h"

void DrawPublishPicture(TBitmap& b);  // 450 x 214, over the page's grey
