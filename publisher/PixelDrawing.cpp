/*
 * Reads and writes pixels of a bitmap whose rows hold three bytes a pixel, stored blue, green,
 * red, blends two colours channel by channel, and draws or measures text through the bitmap's
 * canvas. PutPixel and GetPixel use the same byte order, so a colour written and read back is
 * unchanged.
 */
#include "PixelDrawing.h"

#include <cmath>

void PutPixel(TBitmap& b, int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
  // The channels go in reverse of RGB order, so blue is the first byte of the pixel.
  uint8_t* p = b.ScanLine(y) + x * 3;
  p[0] = static_cast<uint8_t>(GetBValue(c));
  p[1] = static_cast<uint8_t>(GetGValue(c));
  p[2] = static_cast<uint8_t>(GetRValue(c));
}

TColor GetPixel(const TBitmap& b, int x, int y) {
  // Unlike PutPixel this reads without a bounds check, so x and y must lie inside the bitmap.
  const uint8_t* p = b.ScanLine(y) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

TColor Mix(TColor a, TColor b, double t) {
  // Each channel moves t of the way and rounds to nearest: from 0 to 255 at t = 0.5 gives 127.5,
  // which rounds to 128.
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)), m(GetBValue(a), GetBValue(b)));
}

void DrawText(TBitmap& b, int x, int y, const AnsiString& text, const char* font, int height, TFontStyles style,
              TColor color) {
  TCanvas& c = *b.Canvas();
  // A clear brush leaves the pixels behind the letters as they were.
  c.Brush.Style = TBrushStyle::bsClear;
  c.Font.Name = font;
  c.Font.Height = height;
  c.Font.Style = style;
  c.Font.Color = color;
  c.TextOut(x, y, text);
}

int TextWidth(TBitmap& b, const AnsiString& text, const char* font, int height, TFontStyles style) {
  TCanvas& c = *b.Canvas();
  c.Font.Name = font;
  c.Font.Height = height;
  c.Font.Style = style;
  return c.TextWidth(text);
}
