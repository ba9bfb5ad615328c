/*
 * Turns a Canvas into JPEG, PNG and GIF files through the picture writers. JPEG pulls each pixel's
 * RGB through a callback, and PNG copies samples into a picture with three or four channels. GIF
 * maps each pixel to an index into a fixed 256-entry palette, built in the same red, green, blue
 * nesting as the index arithmetic.
 */
#include "PictureFiles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "PictureWriter.h"

namespace {

constexpr int kRedLevels = 8, kGreenLevels = 8, kBlueLevels = 4;
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int ditheredLevel(std::uint8_t value, int levels, int x, int y) {
  // The Bayer cell gives a threshold strictly between 0 and 1, added before truncation: value 128
  // with 8 levels scales to 3.51, giving level 3 where the cell is 0 and level 4 where it is 15.
  const double threshold = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
  return std::min(levels - 1, static_cast<int>(value * (levels - 1) / 255.0 + threshold));
}

std::uint8_t levelValue(int level, int levels) {
  // Spreads levels evenly over 0..255: level 1 of 4 is 85, and the top level is 255.
  return static_cast<std::uint8_t>(level * 255 / (levels - 1));
}

}  // namespace

void writeJpeg(const std::filesystem::path& path, const Canvas& canvas, int quality) {
  const auto rgb = [&canvas](int x, int y, std::uint8_t* samples) {
    const Rgba p = canvas.at(x, y);
    samples[0] = p.r;
    samples[1] = p.g;
    samples[2] = p.b;
  };
  WriteJpeg(path, canvas.width(), canvas.height(), JpegColours::Rgb, rgb, {.quality = quality});
}

void writePng(const std::filesystem::path& path, const Canvas& canvas, bool keepAlpha) {
  PngPicture picture{.width = canvas.width(), .height = canvas.height(), .colorType = keepAlpha ? 6 : 2};
  picture.samples.reserve(static_cast<std::size_t>(canvas.width()) * canvas.height() * (keepAlpha ? 4 : 3));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba p = canvas.at(x, y);
      picture.samples.insert(picture.samples.end(), {p.r, p.g, p.b});
      if (keepAlpha) picture.samples.push_back(p.a);
    }
  }
  WritePng(path, picture);
}

void writeGif(const std::filesystem::path& path, const Canvas& canvas) {
  std::vector<GifColour> colours;
  // 8 * 8 * 4 = 256 entries, a power of two as WriteGif requires; this nesting makes index r * 32
  // + g * 4 + b.
  for (int r = 0; r < kRedLevels; ++r)
    for (int g = 0; g < kGreenLevels; ++g)
      for (int b = 0; b < kBlueLevels; ++b)
        colours.push_back({levelValue(r, kRedLevels), levelValue(g, kGreenLevels), levelValue(b, kBlueLevels)});
  GifFrame frame{0, 0, canvas.width(), canvas.height(), {}};
  frame.pixels.reserve(static_cast<std::size_t>(canvas.width()) * canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba p = canvas.at(x, y);
      frame.pixels.push_back(static_cast<std::uint8_t>(
          ditheredLevel(p.r, kRedLevels, x, y) * kGreenLevels * kBlueLevels +
          ditheredLevel(p.g, kGreenLevels, x, y) * kBlueLevels + ditheredLevel(p.b, kBlueLevels, x, y)));
    }
  }
  WriteGif(path, canvas.width(), canvas.height(), {frame}, colours);
}
