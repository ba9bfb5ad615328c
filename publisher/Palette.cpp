#include "Palette.h"

#include <cmath>

namespace {

// A fully saturated colour; hue in degrees.
void FullHue(double hue, double rgb[3]) {
  const double h = hue / 60.0;
  const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
  const int sector = static_cast<int>(h) % 6;
  // Per sector of 60 degrees: the channel at full, the one that rises or falls, the one at zero (red 0, blue 2).
  static constexpr int kOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
  rgb[kOrder[sector][0]] = 1.0;
  rgb[kOrder[sector][1]] = x;
  rgb[kOrder[sector][2]] = 0.0;
}

}  // namespace

void DrawPalette(TBitmap& b) {
  constexpr int middle = PaletteSize / 2;
  constexpr double palest = 0.85;  // how far the right edge goes toward white
  b.SetSize(PaletteSize, PaletteSize);
  for (int y = 0; y < PaletteSize; ++y) {
    double hue[3];
    FullHue(y * 360.0 / (PaletteSize + 4), hue);  // the last row stops short of red again
    uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < PaletteSize; ++x) {
      uint8_t* p = row + x * 3;
      for (int c = 0; c < 3; ++c) {
        const double v = x <= middle ? hue[c] * x / middle
                                     : hue[c] + (1.0 - hue[c]) * palest * (x - middle) / (PaletteSize - 1 - middle);
        p[2 - c] = static_cast<uint8_t>(std::lround(v * 255));  // rows are blue, green, red
      }
    }
  }
  b.Changed();
}
