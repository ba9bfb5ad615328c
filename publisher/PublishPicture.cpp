#include "PublishPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Look.h"
#include "PixelDrawing.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 214;

// Paints a shape given by its inside test, 4 x 4 samples a pixel for smooth edges; colour may vary with the row.
void FillShape(TBitmap& b, const TRect& bounds, const std::function<bool(double, double)>& inside,
               const std::function<TColor(int)>& colorAt, double opacity = 1.0) {
  for (int y = std::max(bounds.Top, 0); y < std::min(bounds.Bottom, b.Height()); ++y)
    for (int x = std::max(bounds.Left, 0); x < std::min(bounds.Right, b.Width()); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      if (hits) PutPixel(b, x, y, Mix(GetPixel(b, x, y), colorAt(y), opacity * hits / 16.0));
    }
}

std::function<bool(double, double)> RoundedRect(double l, double t, double r, double bottom, double radius) {
  return [=](double x, double y) {
    const double dx = std::max({l + radius - x, 0.0, x - (r - radius)});
    const double dy = std::max({t + radius - y, 0.0, y - (bottom - radius)});
    return x >= l && x <= r && y >= t && y <= bottom && dx * dx + dy * dy <= radius * radius;
  };
}

std::function<TColor(int)> Solid(TColor c) {
  return [c](int) { return c; };
}

std::function<TColor(int)> Gradient(int top, int bottom, TColor from, TColor to) {
  return [=](int y) { return Mix(from, to, std::clamp(double(y - top) / (bottom - top), 0.0, 1.0)); };
}

}  // namespace

void DrawPublishPicture(TBitmap& b) {
  b.SetSize(kWidth, kHeight);
  const TRect all = Rect(0, 0, kWidth, kHeight);
  FillShape(
      b, all, [](double, double) { return true; }, Solid(PageGrey));

  // A soft shadow under the button, then the button: a deep blue face with a darker rim and a light top half.
  for (int i = 0; i < 4; ++i)
    FillShape(b, all, RoundedRect(14 - i, 16 - i, 444 + i, 208 + i, 28 + i), Solid(RGB(90, 90, 96)), 0.10);
  const TColor rim = RGB(14, 44, 84);
  FillShape(b, all, RoundedRect(8, 8, 440, 202, 28), Solid(rim));
  const auto face = Gradient(10, 200, RGB(62, 132, 204), RGB(16, 62, 120));
  FillShape(b, all, RoundedRect(10, 10, 438, 200, 26), face);
  // The sheen fades into the face, so its lower edge leaves no line.
  FillShape(b, all, RoundedRect(12, 12, 436, 110, 24),
            [&](int y) { return Mix(face(y), clWhite, 0.16 * std::clamp((110 - y) / 98.0, 0.0, 1.0)); });

  // The upload sign: an arrow rising out of a tray, on a white disc.
  const double cx = 104, cy = 105;
  FillShape(
      b, all, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= 64; }, Solid(RGB(10, 38, 74)), 0.25);
  FillShape(
      b, all, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= 60; },
      Gradient(45, 165, RGB(255, 255, 255), RGB(214, 228, 244)));
  const TColor sign = RGB(22, 74, 138);
  FillShape(
      b, all,
      [=](double x, double y) {
        const bool head = y >= cy - 40 && y <= cy - 6 && std::abs(x - cx) <= (y - (cy - 40)) * 0.95;
        const bool stem = y > cy - 8 && y <= cy + 22 && std::abs(x - cx) <= 10;
        return head || stem;
      },
      Solid(sign));
  FillShape(b, all, RoundedRect(cx - 32, cy + 30, cx + 32, cy + 40, 4), Solid(sign));

  // The call to action, centred in the space right of the sign.
  const int left = 184, right = 430;
  const AnsiString title = "Publicar";
  const int titleWidth = TextWidth(b, title, "Arial", 56, fsBold);
  const int titleX = left + (right - left - titleWidth) / 2;
  DrawText(b, titleX + 2, 46, title, "Arial", 56, fsBold, rim);
  DrawText(b, titleX, 44, title, "Arial", 56, fsBold, clWhite);
  const AnsiString lines[] = {"enviar o jogo para a", "plataforma ZORV/Marobel"};
  for (int i = 0; i < 2; ++i) {
    const int width = TextWidth(b, lines[i], "Arial", 18, fsItalic);
    DrawText(b, left + (right - left - width) / 2, 122 + i * 24, lines[i], "Arial", 18, fsItalic, RGB(206, 226, 248));
  }
}
