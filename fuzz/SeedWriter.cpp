// Writes the seed pictures of the JPEG, GIF and BMP/ICO targets into a folder per target: one small valid file of
// each variant the decoders take a different road for. Usage: seed_writer <folder>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PictureWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 13, kHeight = 9;  // odd sizes, so that rows carry padding and blocks are partial

// A pattern that is not flat, so that each variant's data holds real runs and codes.
int Shade(int x, int y, int channel) {
  return (x * 19 + y * 31 + channel * 67) % 256;
}

void WriteSeedJpeg(const fs::path& path, JpegColours colours, bool progressive) {
  WriteJpeg(path, kWidth, kHeight, colours,
            [](int x, int y, uint8_t* samples) {
              for (int k = 0; k < 4; ++k) samples[k] = static_cast<uint8_t>(Shade(x, y, k));
            },
            {.quality = 80, .progressive = progressive});
}

// The frames' pixels are filled with the pattern, over a colour map of 16 entries.
void WriteSeedGif(const fs::path& path, int width, int height, std::vector<GifFrame> frames) {
  std::vector<GifColour> colours(16);
  for (int i = 0; i < 16; ++i)
    colours[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16), static_cast<uint8_t>(i * 40)};
  for (GifFrame& f : frames) {
    f.pixels.resize(static_cast<size_t>(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) f.pixels[static_cast<size_t>(y) * f.width + x] = Shade(x, y, 0) % 16;
  }
  WriteGif(path, width, height, frames, colours);
}

// A palette of 2^bits entries for bits up to 8, and bit masks for 16 and 32 bits.
BmpPicture SeedBmp(int height, int bits, uint32_t compression, std::string data) {
  BmpPicture p{kWidth, height, bits, std::move(data), compression};
  p.pixelsPerMetre = 2835;
  if (bits <= 8)
    for (int i = 0; i < 1 << bits; ++i) p.palette.push_back(Shade(i, i, 0) | Shade(i, 0, 1) << 8 | i << 16);
  if (compression == 3)
    p.masks = bits == 16 ? std::vector<uint32_t>{0xF800u, 0x07E0u, 0x001Fu}
                         : std::vector<uint32_t>{0xFF0000u, 0xFF00u, 0xFFu};
  return p;
}

// Uncompressed rows, bottom-up unless topDown.
BmpPicture Bmp(int bits, bool topDown = false, uint32_t compression = 0) {
  const int height = topDown ? -kHeight : kHeight;
  return SeedBmp(height, bits, compression, BmpRows(kWidth, height, bits, [](int x, int y, uint8_t* samples) {
                   for (int k = 0; k < 4; ++k) samples[k] = static_cast<uint8_t>(Shade(x, y, k));
                 }));
}

// Run-length rows: for RLE8 a run of each byte value, for RLE4 runs of two alternating nibbles, then an absolute
// stretch, a delta and the end.
BmpPicture RleBmp(int bits) {
  std::string data;
  for (int y = 0; y < kHeight; ++y) {
    if (y == 4) {
      data += std::string("\0\2\0\1", 4);  // delta: one row down
      continue;
    }
    data += static_cast<char>(6);
    data += static_cast<char>(bits == 8 ? y * 7 : 0x12 * (y % 8));
    data += std::string("\0\4", 2);  // absolute: four pixels
    data += bits == 8 ? std::string("\1\2\3\4", 4) : std::string("\x12\x34\0\0", 4);
    data += static_cast<char>(3);
    data += static_cast<char>(5);
    data += std::string("\0\0", 2);  // end of line
  }
  data += std::string("\0\1", 2);  // end of bitmap
  BmpPicture p = SeedBmp(kHeight, bits, bits == 8 ? 1 : 2, data);
  p.imageSize = static_cast<uint32_t>(data.size());
  return p;
}

// An icon of one 16 x 16 image of 32 bits, partly transparent.
std::string Icon() {
  constexpr int side = 16;
  std::vector<uint32_t> pixels;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels.push_back(static_cast<uint32_t>(Shade(x, y, 0) | (x + y < 20 ? 0xFFu << 24 : 0)));
  return IconBytes(side, pixels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: seed_writer <folder>\n";
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* kind : {"jpeg", "gif", "graphic"}) fs::create_directories(root / kind);

  WriteSeedJpeg(root / "jpeg/baseline.jpg", JpegColours::Rgb, false);
  WriteSeedJpeg(root / "jpeg/progressive.jpg", JpegColours::Rgb, true);
  WriteSeedJpeg(root / "jpeg/grey.jpg", JpegColours::Grey, false);
  WriteSeedJpeg(root / "jpeg/cmyk.jpg", JpegColours::Cmyk, false);
  WriteSeedJpeg(root / "jpeg/cmyk-progressive.jpg", JpegColours::Cmyk, true);

  WriteSeedGif(root / "gif/still.gif", kWidth, kHeight, {{0, 0, kWidth, kHeight, {}}});
  WriteSeedGif(root / "gif/interlaced.gif", kWidth, kHeight, {{0, 0, kWidth, kHeight, {}, -1, true}});
  WriteSeedGif(root / "gif/transparent.gif", kWidth, kHeight, {{2, 1, 8, 6, {}, 3, false, 10}});
  WriteSeedGif(root / "gif/animated.gif", kWidth, kHeight,
               {{0, 0, kWidth, kHeight, {}, 5, false, 10},
                {3, 3, 5, 5, {}, -1, false, 10, true},
                {0, 0, 4, 4, {}, 1, true, 10}});
  WriteSeedGif(root / "gif/frame-beyond-screen.gif", 8, 6, {{4, 2, 9, 7, {}}});

  for (int bits : {1, 4, 8, 16, 24, 32}) WriteBmp(root / ("graphic/" + std::to_string(bits) + "-bit.bmp"), Bmp(bits));
  WriteBmp(root / "graphic/24-bit-top-down.bmp", Bmp(24, true));
  WriteBmp(root / "graphic/16-bit-fields.bmp", Bmp(16, false, 3));
  WriteBmp(root / "graphic/32-bit-fields.bmp", Bmp(32, false, 3));
  WriteBmp(root / "graphic/rle8.bmp", RleBmp(8));
  WriteBmp(root / "graphic/rle4.bmp", RleBmp(4));
  WriteBytes(root / "graphic/icon.ico", Icon());
}
