#pragma once

#include <cstdint>
#include <vector>

// An RGBA picture drawn in memory, with the few shapes the demo pictures need. Shapes are blended over what is
// already there, with soft edges, so the pictures look finished at their small sizes.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Opaque gradients over the whole picture.
  void fillVertical(Rgba top, Rgba bottom);
  void fillHorizontal(Rgba left, Rgba right);

  void disc(double cx, double cy, double radius, Rgba colour);
  // A soft glow: the colour's alpha fades from the centre to nothing at the radius.
  void glow(double cx, double cy, double radius, Rgba colour);
  // Rolling ground from the curve baseY + amplitude * sin(x * waves * 2 pi / width + phase) down to the bottom.
  void hills(double baseY, double amplitude, double waves, double phase, Rgba colour);
  void band(int y0, int y1, Rgba colour);
  void frame(int inset, int thickness, Rgba colour);
  // Cuts round corners out of the picture and fades its right end, leaving a picture with partial transparency.
  void roundCorners(double radius);
  void fadeRight(int length);

 private:
  void blend(int x, int y, Rgba colour, double coverage);

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

Rgba mix(Rgba from, Rgba to, double t);
