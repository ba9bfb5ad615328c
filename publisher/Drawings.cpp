/*
 * Paints the window's built-in pictures pixel by pixel: each public function first sizes its
 * bitmap, then layers fills, edges, shapes and text, later steps overwriting earlier ones. Disc
 * also reads the pixel underneath to soften its rim. The splash's stars come from a fixed
 * arithmetic sequence, so every start draws the same picture.
 */
#include "Drawings.h"

#include <algorithm>
#include <cmath>

#include "PixelDrawing.h"

namespace {

void VerticalGradient(TBitmap& b, const TRect& r, TColor top, TColor bottom) {
  for (int y = r.Top; y < r.Bottom; ++y) {
    // Each row gets one colour, by its fraction of the way down: in a 36-row rectangle row 0 takes
    // 0 and row 35 takes 1; a one-row rectangle takes 0, which avoids dividing by zero.
    const TColor c = Mix(top, bottom, r.Height() > 1 ? double(y - r.Top) / (r.Height() - 1) : 0);
    for (int x = r.Left; x < r.Right; ++x) PutPixel(b, x, y, c);
  }
}

// A raised or sunken edge, light on the top left and dark on the bottom right.
void Bevel(TBitmap& b, const TRect& r, TColor light, TColor dark) {
  for (int x = r.Left; x < r.Right; ++x) {
    PutPixel(b, x, r.Top, light);
    PutPixel(b, x, r.Bottom - 1, dark);
  }
  for (int y = r.Top; y < r.Bottom; ++y) {
    PutPixel(b, r.Left, y, light);
    PutPixel(b, r.Right - 1, y, dark);
  }
}

void Disc(TBitmap& b, double cx, double cy, double radius, TColor color) {
  // Scans the bounding square widened by a pixel on each side: for the moon at 600, 90 with radius
  // 34, x runs 565 to 635 and y 55 to 125.
  for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
    for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Pixels whose centre lies half a pixel inside the radius are solid; those in the one-pixel
      // ring beyond get weight radius + 0.5 - d, 1 at the ring's inner edge, 0 at its outer.
      if (d <= radius - 0.5) {
        PutPixel(b, x, y, color);
      } else if (d < radius + 0.5) {
        // The read is clamped so a rim pixel past an edge still reads a pixel of the bitmap.
        const TColor under = GetPixel(b, std::clamp(x, 0, b.Width() - 1), std::clamp(y, 0, b.Height() - 1));
        PutPixel(b, x, y, Mix(under, color, radius + 0.5 - d));
      }
    }
}

}  // namespace

void DrawBackground(TBitmap& b) {
  b.SetSize(870, 520);
  VerticalGradient(b, Rect(0, 0, 870, 520), RGB(232, 235, 240), RGB(206, 210, 218));
  // The heading band and the side column, each with a soft edge.
  VerticalGradient(b, Rect(0, 0, 870, 36), RGB(246, 247, 250), RGB(222, 226, 234));
  for (int x = 0; x < 870; ++x) PutPixel(b, x, 36, RGB(170, 178, 192));
  VerticalGradient(b, Rect(753, 37, 870, 520), RGB(224, 228, 236), RGB(198, 203, 214));
  for (int y = 0; y < 36; ++y) PutPixel(b, 0, y, RGB(255, 255, 255));
  Bevel(b, Rect(0, 0, 870, 520), RGB(252, 252, 255), RGB(110, 118, 134));
  // A thin accent under the heading.
  for (int x = 5; x < 420; ++x) PutPixel(b, x, 34, Mix(RGB(46, 72, 112), RGB(222, 226, 234), x / 420.0));
}

void DrawSplash(TBitmap& b) {
  b.SetSize(740, 440);
  VerticalGradient(b, Rect(0, 0, 740, 440), RGB(22, 38, 68), RGB(64, 104, 140));
  // Stars, placed by a fixed rule so the picture is the same at every start.
  unsigned seed = 12345;
  for (int i = 0; i < 90; ++i) {
    // A linear congruential step; unsigned arithmetic wraps modulo 2^32, so the same seed always
    // gives the same stars.
    seed = seed * 1103515245 + 12345;
    const int x = (seed >> 8) % 740;
    seed = seed * 1103515245 + 12345;
    // y stays under 240, above the highest possible hill top (300 - 26 - 12 = 262), so no star
    // lands on a hill.
    const int y = (seed >> 8) % 240;
    PutPixel(b, x, y, Mix(RGB(120, 150, 190), RGB(255, 255, 255), ((seed >> 4) % 100) / 100.0));
  }
  Disc(b, 600, 90, 34, RGB(246, 236, 200));
  Disc(b, 588, 82, 30, RGB(36, 56, 90));  // the moon's shadow makes a crescent
  // Three ranges of hills, far to near.
  const struct {
    double base, amp1, f1, amp2, f2;
    TColor color;
  } hills[] = {
      {300, 26, 0.011, 12, 0.031, RGB(52, 84, 112)},
      {340, 22, 0.017, 10, 0.043, RGB(38, 64, 88)},
      {385, 18, 0.009, 8, 0.057, RGB(24, 44, 62)},
  };
  for (const auto& h : hills)
    for (int x = 0; x < 740; ++x) {
      // The ridge is a base line less two sine waves; every pixel below it takes the hill's
      // colour, and nearer ranges, drawn later, cover farther ones.
      const int top = int(h.base - h.amp1 * std::sin(x * h.f1 + 1.3) - h.amp2 * std::sin(x * h.f2));
      for (int y = std::max(top, 0); y < 440; ++y) PutPixel(b, x, y, h.color);
    }
  // A tower on the far hill, with a lit window.
  for (int y = 205; y < 300; ++y)
    for (int x = 470; x < 492; ++x) PutPixel(b, x, y, RGB(30, 50, 74));
  // Four 4-pixel teeth 6 apart, at x 470, 476, 482 and 488, on rows 197 to 204 above the tower.
  for (int k = 0; k < 4; ++k)
    for (int y = 197; y < 205; ++y)
      for (int x = 470 + k * 6; x < 474 + k * 6; ++x) PutPixel(b, x, y, RGB(30, 50, 74));
  for (int y = 225; y < 235; ++y)
    for (int x = 478; x < 484; ++x) PutPixel(b, x, y, RGB(250, 214, 120));

  DrawText(b, 40, 60, "Marobel publisher", "Arial", 48, fsBold | fsItalic, RGB(240, 244, 250));
  DrawText(b, 44, 122, "faça seu jogo ficar conhecido", "Arial", 22, fsItalic, RGB(190, 210, 232));
  const AnsiString hint = "Clique em \"selecionar\" para começar.";
  // Right-aligns the hint 24 pixels from the 740-pixel edge by measuring its width first.
  DrawText(b, 740 - 24 - TextWidth(b, hint, "Arial", 16, 0), 408, hint, "Arial", 16, 0, RGB(210, 222, 236));
}

void DrawSideButtonFace(TBitmap& b, bool down) {
  b.SetSize(90, 24);
  if (down) {
    VerticalGradient(b, Rect(0, 0, 90, 24), RGB(96, 112, 138), RGB(128, 144, 168));
    Bevel(b, Rect(0, 0, 90, 24), RGB(40, 48, 64), RGB(220, 226, 236));
    Bevel(b, Rect(1, 1, 89, 23), RGB(72, 84, 104), RGB(150, 162, 182));
  } else {
    VerticalGradient(b, Rect(0, 0, 90, 24), RGB(236, 239, 244), RGB(192, 198, 210));
    Bevel(b, Rect(0, 0, 90, 24), RGB(255, 255, 255), RGB(64, 72, 88));
    Bevel(b, Rect(1, 1, 89, 23), RGB(246, 248, 252), RGB(150, 158, 172));
  }
}

void DrawSmallButtonFace(TBitmap& b, bool down) {
  b.SetSize(30, 22);
  if (down) {
    VerticalGradient(b, Rect(0, 0, 30, 22), RGB(150, 160, 178), RGB(180, 188, 202));
    Bevel(b, Rect(0, 0, 30, 22), RGB(56, 64, 80), RGB(236, 240, 246));
  } else {
    VerticalGradient(b, Rect(0, 0, 30, 22), RGB(240, 242, 246), RGB(196, 202, 214));
    Bevel(b, Rect(0, 0, 30, 22), RGB(255, 255, 255), RGB(64, 72, 88));
    Bevel(b, Rect(1, 1, 29, 21), RGB(248, 249, 252), RGB(156, 164, 178));
  }
  // A small arrowhead: the button acts at once.
  const int shift = down ? 1 : 0;
  // Column 17 - i gets rows 11 - i to 10 + i: none at column 17, eight at column 13, an arrow
  // pointing right; pressed, it moves a pixel right and down.
  for (int i = 0; i < 5; ++i)
    for (int y = 11 - i; y <= 11 + i - 1; ++y) PutPixel(b, 17 - i + shift, y + shift, RGB(46, 72, 112));
}

void DrawDonation(TBitmap& b) {
  b.SetSize(99, 46);
  // Drawn over the side column's own colours so that it sits on the window without an edge.
  VerticalGradient(b, Rect(0, 0, 99, 46), RGB(199, 204, 215), RGB(198, 203, 214));
  VerticalGradient(b, Rect(3, 3, 96, 43), RGB(255, 244, 214), RGB(240, 206, 134));
  Bevel(b, Rect(3, 3, 96, 43), RGB(255, 252, 240), RGB(168, 124, 48));
  // A heart of two discs and a point.
  Disc(b, 18.5, 19, 5.5, RGB(196, 40, 52));
  Disc(b, 27.5, 19, 5.5, RGB(196, 40, 52));
  // The point narrows by 10/14 of a pixel a row in integer steps: row 19 spans x 13 to 33, row 32
  // only 22 to 24.
  for (int y = 19; y < 33; ++y)
    for (int x = 13 + (y - 19) * 10 / 14; x <= 33 - (y - 19) * 10 / 14; ++x) PutPixel(b, x, y, RGB(196, 40, 52));
  DrawText(b, 40, 8, "Doe", "Arial", 16, fsBold, RGB(110, 62, 12));
  DrawText(b, 40, 24, "apoie!", "Arial", 13, fsItalic, RGB(110, 62, 12));
}
