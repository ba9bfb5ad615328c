/*
 * Holds an RGBA picture as a row-major pixel vector, index y * width + x, and paints into it. The
 * gradients overwrite pixels and make them opaque. disc, glow, hills, band and frame all go
 * through blend, which mixes a colour into the existing RGB by coverage times the colour's alpha
 * and leaves the pixel's own alpha alone. Only roundCorners and fadeRight lower alpha, so shapes
 * painted after them stay as transparent as before.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::uint8_t channel(double value) {
  // Rounds to nearest and clamps into a byte: 255.6 becomes 255, -0.4 becomes 0.
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Fraction of a pixel covered by a shape whose edge lies `distance` pixels away (positive = inside).
double coverageAt(double distance) {
  // The soft edge spans one pixel: a centre right on the edge gets 0.5, half a pixel inside gets
  // 1, half a pixel outside gets 0.
  return std::clamp(distance + 0.5, 0.0, 1.0);
}

}  // namespace

Rgba mix(Rgba from, Rgba to, double t) {
  return {channel(from.r + (to.r - from.r) * t), channel(from.g + (to.g - from.g) * t),
          channel(from.b + (to.b - from.b) * t), channel(from.a + (to.a - from.a) * t)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

void Canvas::fillVertical(Rgba top, Rgba bottom) {
  for (int y = 0; y < height_; ++y) {
    // A one-row picture would divide by zero, so it takes the top colour; otherwise the last row
    // gets exactly the bottom colour.
    Rgba c = mix(top, bottom, height_ > 1 ? static_cast<double>(y) / (height_ - 1) : 0.0);
    c.a = 255;
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, c);
  }
}

void Canvas::fillHorizontal(Rgba left, Rgba right) {
  for (int x = 0; x < width_; ++x) {
    Rgba c = mix(left, right, width_ > 1 ? static_cast<double>(x) / (width_ - 1) : 0.0);
    c.a = 255;
    for (int y = 0; y < height_; ++y) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  }
}

void Canvas::blend(int x, int y, Rgba colour, double coverage) {
  // Off-picture pixels are skipped, so shapes may overhang the edges. With coverage 1 and colour
  // alpha 170, each channel moves about two thirds of the way to the colour.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0) return;
  Rgba& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  const double a = coverage * colour.a / 255.0;
  p.r = channel(p.r + (colour.r - p.r) * a);
  p.g = channel(p.g + (colour.g - p.g) * a);
  p.b = channel(p.b + (colour.b - p.b) * a);
}

void Canvas::disc(double cx, double cy, double radius, Rgba colour) {
  for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y) {
    for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      blend(x, y, colour, coverageAt(radius - d));
    }
  }
}

void Canvas::glow(double cx, double cy, double radius, Rgba colour) {
  for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
    for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
      // t falls linearly from 1 at the centre to 0 at the radius and is squared, so halfway out
      // the coverage is 0.25.
      const double t = 1.0 - std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      if (t > 0.0) blend(x, y, colour, t * t);
    }
  }
}

void Canvas::hills(double baseY, double amplitude, double waves, double phase, Rgba colour) {
  for (int x = 0; x < width_; ++x) {
    const double top = baseY + amplitude * std::sin((x + 0.5) * waves * 2.0 * std::numbers::pi / width_ + phase);
    // Starts a row above the curve's row. With top 50.3, row 49 gets nothing, row 50 gets 0.7, and
    // row 51 and below get 1.
    for (int y = std::max(0, static_cast<int>(top) - 1); y < height_; ++y)
      blend(x, y, colour, coverageAt(y + 0.5 - top));
  }
}

void Canvas::band(int y0, int y1, Rgba colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < width_; ++x) blend(x, y, colour, 1.0);
}

void Canvas::frame(int inset, int thickness, Rgba colour) {
  for (int y = inset; y < height_ - inset; ++y) {
    for (int x = inset; x < width_ - inset; ++x) {
      // edge is the distance to the nearest side of the inset rectangle; inset 10 and thickness 2
      // on width 300 paint columns 10, 11, 288 and 289.
      const int edge = std::min({x - inset, y - inset, width_ - 1 - inset - x, height_ - 1 - inset - y});
      if (edge < thickness) blend(x, y, colour, 1.0);
    }
  }
}

void Canvas::roundCorners(double radius) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Clamping the pixel centre into the rectangle shrunk by radius leaves interior pixels at
      // distance 0 and measures corner pixels from their corner circle's centre; with radius 14,
      // pixel (0, 0) lies about 19 away and becomes fully transparent.
      const double cx = std::clamp(x + 0.5, radius, width_ - radius);
      const double cy = std::clamp(y + 0.5, radius, height_ - radius);
      const double inside = coverageAt(radius - std::hypot(x + 0.5 - cx, y + 0.5 - cy));
      Rgba& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      p.a = channel(p.a * inside);
    }
  }
}

void Canvas::fadeRight(int length) {
  for (int x = std::max(0, width_ - length); x < width_; ++x) {
    // keep runs from length/(length+1) at the first faded column down to 1/(length+1) at the last,
    // so no column reaches zero; length 48 on width 200 starts at column 152.
    const double keep = static_cast<double>(width_ - x) / (length + 1);
    for (int y = 0; y < height_; ++y) {
      Rgba& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      p.a = channel(p.a * keep);
    }
  }
}
