// Writes the seed pictures of the JPEG, GIF and BMP/ICO targets into a folder per target: one small valid file of
// each variant the decoders take a different road for. Usage: seed_writer <folder>
#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <jpeglib.h>  // after cstdio, which declares the FILE it needs

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 13, kHeight = 9;  // odd sizes, so that rows carry padding and blocks are partial

// A pattern that is not flat, so that each variant's data holds real runs and codes.
int Shade(int x, int y, int channel) {
  return (x * 19 + y * 31 + channel * 67) % 256;
}

void WriteJpeg(const fs::path& path, J_COLOR_SPACE space, int components, bool progressive) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = kWidth;
  c.image_height = kHeight;
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 80, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(kWidth) * components);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      for (int k = 0; k < components; ++k) row[static_cast<size_t>(x) * components + k] = Shade(x, y, k);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(file);
}

struct GifFrame {
  int left, top, width, height;
  bool interlace = false;
  int transparent = -1;
  bool localMap = false;
};

void WriteGif(const fs::path& path, int width, int height, const std::vector<GifFrame>& frames) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) throw std::runtime_error("cannot write " + path.string());
  std::vector<GifColorType> colours(16);
  for (int i = 0; i < 16; ++i)
    colours[i] = {static_cast<GifByteType>(i * 16), static_cast<GifByteType>(255 - i * 16),
                  static_cast<GifByteType>(i * 40)};
  ColorMapObject* map = GifMakeMapObject(16, colours.data());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 4, 0, map);
  for (const GifFrame& f : frames) {
    if (f.transparent >= 0) {
      GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 10, f.transparent};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, f.localMap ? map : nullptr);
    std::vector<GifByteType> row(static_cast<size_t>(f.width));
    auto putRow = [&](int y) {
      for (int x = 0; x < f.width; ++x) row[x] = static_cast<GifByteType>(Shade(x, y, 0) % 16);
      EGifPutLine(gif, row.data(), f.width);
    };
    if (f.interlace) {
      for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < f.height; y += step) putRow(y);
    } else {
      for (int y = 0; y < f.height; ++y) putRow(y);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
}

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A BITMAPINFOHEADER with a palette of 2^bits entries for bits up to 8, and bit masks after it for 16 and 32 bits.
std::string InfoHeader(int width, int height, int bits, uint32_t compression, uint32_t imageSize) {
  std::string h;
  Put32(h, 40);
  Put32(h, static_cast<uint32_t>(width));
  Put32(h, static_cast<uint32_t>(height));
  Put16(h, 1);
  Put16(h, bits);
  Put32(h, compression);
  Put32(h, imageSize);
  Put32(h, 2835);
  Put32(h, 2835);
  Put32(h, bits <= 8 ? 1u << bits : 0);
  Put32(h, 0);
  if (bits <= 8)
    for (int i = 0; i < 1 << bits; ++i) Put32(h, static_cast<uint32_t>(Shade(i, i, 0) | Shade(i, 0, 1) << 8 | i << 16));
  if (compression == 3) {
    const uint32_t masks[] = {bits == 16 ? 0xF800u : 0xFF0000u, bits == 16 ? 0x07E0u : 0xFF00u,
                              bits == 16 ? 0x001Fu : 0xFFu};
    for (uint32_t m : masks) Put32(h, m);
  }
  return h;
}

std::string FileHeader(size_t fileSize, size_t dataOffset) {
  std::string h = "BM";
  Put32(h, static_cast<uint32_t>(fileSize));
  Put32(h, 0);
  Put32(h, static_cast<uint32_t>(dataOffset));
  return h;
}

// Uncompressed rows, bottom-up unless topDown, each padded to four bytes.
std::string Bmp(int bits, bool topDown = false, uint32_t compression = 0) {
  const int stride = (kWidth * bits + 31) / 32 * 4;
  std::string data;
  for (int r = 0; r < kHeight; ++r) {
    const int y = topDown ? r : kHeight - 1 - r;
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < kWidth; ++x) {
      const int v = Shade(x, y, 0);
      if (bits < 8) {
        const int value = v & ((1 << bits) - 1), bit = x * bits;
        row[bit / 8] = static_cast<char>(row[bit / 8] | value << (8 - bits - bit % 8));
      } else {
        for (int k = 0; k < bits / 8; ++k)
          row[static_cast<size_t>(x) * (bits / 8) + k] = static_cast<char>(Shade(x, y, k));
      }
    }
    data += row;
  }
  const std::string info = InfoHeader(kWidth, topDown ? -kHeight : kHeight, bits, compression, 0);
  return FileHeader(14 + info.size() + data.size(), 14 + info.size()) + info + data;
}

// Run-length rows: for RLE8 a run of each byte value, for RLE4 runs of two alternating nibbles, then an absolute
// stretch, a delta and the end.
std::string RleBmp(int bits) {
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
  const std::string info = InfoHeader(kWidth, kHeight, bits, bits == 8 ? 1 : 2, static_cast<uint32_t>(data.size()));
  return FileHeader(14 + info.size() + data.size(), 14 + info.size()) + info + data;
}

// An icon of one 16 x 16 image of 32 bits with its transparency mask.
std::string Icon() {
  constexpr int side = 16;
  std::string image;
  Put32(image, 40);
  Put32(image, side);
  Put32(image, side * 2);  // the colour rows and the mask rows
  Put16(image, 1);
  Put16(image, 32);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) Put32(image, static_cast<uint32_t>(Shade(x, y, 0) | (x + y < 20 ? 0xFFu << 24 : 0)));
  image += std::string(static_cast<size_t>(side) * 4, '\0');  // mask rows of 32 bits each
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  ico += static_cast<char>(side);
  ico += static_cast<char>(side);
  ico += std::string("\0\0", 2);
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, static_cast<uint32_t>(image.size()));
  Put32(ico, 6 + 16);
  return ico + image;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: seed_writer <folder>\n";
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* kind : {"jpeg", "gif", "graphic"}) fs::create_directories(root / kind);

  WriteJpeg(root / "jpeg/baseline.jpg", JCS_RGB, 3, false);
  WriteJpeg(root / "jpeg/progressive.jpg", JCS_RGB, 3, true);
  WriteJpeg(root / "jpeg/grey.jpg", JCS_GRAYSCALE, 1, false);
  WriteJpeg(root / "jpeg/cmyk.jpg", JCS_CMYK, 4, false);
  WriteJpeg(root / "jpeg/cmyk-progressive.jpg", JCS_CMYK, 4, true);

  WriteGif(root / "gif/still.gif", kWidth, kHeight, {{0, 0, kWidth, kHeight}});
  WriteGif(root / "gif/interlaced.gif", kWidth, kHeight, {{0, 0, kWidth, kHeight, true}});
  WriteGif(root / "gif/transparent.gif", kWidth, kHeight, {{2, 1, 8, 6, false, 3}});
  WriteGif(root / "gif/animated.gif", kWidth, kHeight,
           {{0, 0, kWidth, kHeight, false, 5}, {3, 3, 5, 5, false, -1, true}, {0, 0, 4, 4, true, 1}});
  WriteGif(root / "gif/frame-beyond-screen.gif", 8, 6, {{4, 2, 9, 7}});

  for (int bits : {1, 4, 8, 16, 24, 32}) Write(root / ("graphic/" + std::to_string(bits) + "-bit.bmp"), Bmp(bits));
  Write(root / "graphic/24-bit-top-down.bmp", Bmp(24, true));
  Write(root / "graphic/16-bit-fields.bmp", Bmp(16, false, 3));
  Write(root / "graphic/32-bit-fields.bmp", Bmp(32, false, 3));
  Write(root / "graphic/rle8.bmp", RleBmp(8));
  Write(root / "graphic/rle4.bmp", RleBmp(4));
  Write(root / "graphic/icon.ico", Icon());
}
