// What a picture load holds at its peak, counted through the program's own loaders: every kind of picture peaks at no
// more than twice the bitmap it gives. The pictures that the toolkit's reader now converts a few rows at a time show
// the same pixels as the toolkit's own reading.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GIFImage.h"
#include "HeapCount.h"
#include "JPEGImage.h"
#include "PictureFile.h"
#include "PictureWriter.h"
#include "PngUnit.h"
#include "TestSupport.h"

namespace {

constexpr int kGray = 0, kRgb = 2, kGrayAlpha = 4, kRgba = 6;

// A sample that differs from its neighbours, so that no picture compresses to nothing.
unsigned Noise(int x, int y, int c, unsigned range) {
  return ((unsigned(x) * 7919u + unsigned(y) * 104729u + unsigned(c) * 31u) * 2654435761u >> 7) % range;
}

std::string WriteNoisyPng(const TempDir& dir, int width, int height, int colorType, int bitDepth,
                          bool interlaced = false) {
  const int channels = colorType == kGray ? 1 : colorType == kGrayAlpha ? 2 : colorType == kRgb ? 3 : 4;
  PngPicture picture{.width = width, .height = height, .colorType = colorType, .bitDepth = bitDepth};
  picture.interlaced = interlaced;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) picture.samples.push_back(Noise(x, y, c, 1u << bitDepth));
  const std::string path = dir / "picture.png";
  WritePng(path, picture);
  return path;
}

void PutLittle(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}

// 32 bits with an alpha mask, which only a BITMAPV4HEADER carries: red, green, blue and alpha bytes from pixel.
std::string BmpWithAlpha(int width, int height, const std::function<uint32_t(int x, int y)>& argb) {
  std::string info;
  PutLittle(info, 108, 4);
  PutLittle(info, static_cast<uint32_t>(width), 4);
  PutLittle(info, static_cast<uint32_t>(height), 4);
  PutLittle(info, 1, 2);
  PutLittle(info, 32, 2);
  PutLittle(info, 3, 4);  // bit fields
  PutLittle(info, static_cast<uint32_t>(width * height * 4), 4);
  for (int i = 0; i < 4; ++i) PutLittle(info, 0, 4);  // resolution, colours used and important
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutLittle(info, mask, 4);
  info.resize(108, '\0');  // colour space, end points and gammas
  std::string bytes = "BM";
  PutLittle(bytes, static_cast<uint32_t>(14 + info.size() + size_t(width) * height * 4), 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, static_cast<uint32_t>(14 + info.size()), 4);
  bytes += info;
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) PutLittle(bytes, argb(x, y), 4);
  return bytes;
}

uint32_t NoisyArgb(int x, int y) {
  return Noise(x, y, 3, 256) << 24 | Noise(x, y, 0, 256) << 16 | Noise(x, y, 1, 256) << 8 | Noise(x, y, 2, 256);
}

std::string WriteNoisyBmp(const TempDir& dir, int width, int height, int bits, uint32_t compression = 0) {
  BmpPicture picture{width, height, bits, BmpRows(width, height, bits, [&](int x, int y, uint8_t* s) {
                       for (int c = 0; c < 4; ++c)
                         s[c] = static_cast<uint8_t>(Noise(x, y, c, bits < 8 ? 1u << bits : 256));
                     })};
  if (bits <= 8)
    for (uint32_t i = 0; i < (1u << bits); ++i) picture.palette.push_back(Noise(int(i), 0, 0, 1u << 24));
  picture.compression = compression;
  const std::string path = dir / "picture.bmp";
  WriteBmp(path, picture);
  return path;
}

std::string WriteRle8Bmp(const TempDir& dir, int width, int height) {
  std::string data;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 255) {  // runs of one index
      data += static_cast<char>(std::min(255, width - x));
      data += static_cast<char>(Noise(x, y, 0, 256));
    }
    data += std::string("\0\0", 2);  // end of the row
  }
  data += std::string("\0\1", 2);  // end of the picture
  BmpPicture picture{width, height, 8, data, 1, static_cast<uint32_t>(data.size())};
  for (uint32_t i = 0; i < 256; ++i) picture.palette.push_back(i * 0x010101);
  const std::string path = dir / "picture.bmp";
  WriteBmp(path, picture);
  return path;
}

struct PeakCase {
  const char* name;
  std::function<std::string(const TempDir&)> write;
  std::function<TBitmap(const std::string&)> load;
};

TBitmap LoadPng(const std::string& path) {
  TBitmap bitmap;
  LoadPngBitmap(path, bitmap);
  return bitmap;
}

TBitmap LoadJpeg(const std::string& path) {
  TJPEGImage jpeg;
  jpeg.LoadFromFile(path);
  return std::move(jpeg).Bitmap();
}

// A width that is no multiple of four, so that the bitmap's rows are padded.
constexpr int kWidth = 641, kHeight = 480;

const PeakCase kPeakCases[] = {
    {"png_rgba_16_bit", [](const TempDir& d) { return WriteNoisyPng(d, kWidth, kHeight, kRgba, 16); }, LoadPng},
    {"png_rgb_16_bit_interlaced", [](const TempDir& d) { return WriteNoisyPng(d, kWidth, kHeight, kRgb, 16, true); },
     LoadPng},
    {"png_grey_alpha_16_bit", [](const TempDir& d) { return WriteNoisyPng(d, kWidth, kHeight, kGrayAlpha, 16); },
     LoadPng},
    {"png_rgb", [](const TempDir& d) { return WriteNoisyPng(d, kWidth, kHeight, kRgb, 8); }, LoadPng},
    {"png_rgba", [](const TempDir& d) { return WriteNoisyPng(d, kWidth, kHeight, kRgba, 8); }, LoadPng},
    {"png_grey", [](const TempDir& d) { return WriteNoisyPng(d, kWidth, kHeight, kGray, 8); }, LoadPng},
    {"bmp_1_bit", [](const TempDir& d) { return WriteNoisyBmp(d, kWidth, kHeight, 1); }, LoadGraphicFile},
    {"bmp_4_bit", [](const TempDir& d) { return WriteNoisyBmp(d, kWidth, kHeight, 4); }, LoadGraphicFile},
    {"bmp_8_bit", [](const TempDir& d) { return WriteNoisyBmp(d, kWidth, kHeight, 8); }, LoadGraphicFile},
    {"bmp_8_bit_run_length", [](const TempDir& d) { return WriteRle8Bmp(d, kWidth, kHeight); }, LoadGraphicFile},
    {"bmp_16_bit", [](const TempDir& d) { return WriteNoisyBmp(d, kWidth, kHeight, 16); }, LoadGraphicFile},
    {"bmp_24_bit", [](const TempDir& d) { return WriteNoisyBmp(d, kWidth, kHeight, 24); }, LoadGraphicFile},
    {"bmp_32_bit", [](const TempDir& d) { return WriteNoisyBmp(d, kWidth, kHeight, 32); }, LoadGraphicFile},
    {"bmp_32_bit_alpha",
     [](const TempDir& d) {
       WriteFile(d / "picture.bmp", BmpWithAlpha(kWidth, kHeight, NoisyArgb));
       return d / "picture.bmp";
     },
     LoadGraphicFile},
    {"jpeg",
     [](const TempDir& d) {
       WriteJpeg(d / "picture.jpg", kWidth, kHeight, JpegColours::Rgb, [](int x, int y, uint8_t* s) {
         for (int c = 0; c < 3; ++c) s[c] = static_cast<uint8_t>(Noise(x, y, c, 256));
       });
       return d / "picture.jpg";
     },
     LoadJpeg},
    {"gif",
     [](const TempDir& d) {
       GifFrame frame{0, 0, kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight)};
       for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(Noise(int(i), 0, 0, 4));
       WriteGif(d / "picture.gif", kWidth, kHeight, {frame});
       return d / "picture.gif";
     },
     LoadGraphicFile},
};

class LoadPeakTest : public ::testing::TestWithParam<PeakCase> {};

// The second of two loads is measured, so that the libraries' one-time set-up is not counted; the blocks the bitmaps'
// allocator keeps for the next picture are freed first, so that the load pays for every block it takes. Once the
// bitmaps are gone, the loads leave nothing of the picture's size held.
TEST_P(LoadPeakTest, PeaksAtNoMoreThanTwiceTheBitmap) {
  const PeakCase& c = GetParam();
  TempDir dir;
  const std::string path = c.write(dir);
  const size_t start = heap_count::InUse();
  c.load(path);
  ReleaseKeptPixelBlocks();
  const size_t before = heap_count::InUse();
  heap_count::ResetPeak();
  size_t peak = 0, bitmapBytes = 0;
  {
    const TBitmap bitmap = c.load(path);
    peak = heap_count::Peak() - before;
    ASSERT_EQ(bitmap.Width(), kWidth);
    ASSERT_EQ(bitmap.Height(), kHeight);
    bitmapBytes = size_t(bitmap.RowBytes()) * kHeight;
  }
  EXPECT_GE(peak, bitmapBytes);  // the count sees the load's own blocks
  EXPECT_LE(peak, 2 * bitmapBytes) << "peak " << double(peak) / double(bitmapBytes) << " times the bitmap";
  ReleaseKeptPixelBlocks();
  EXPECT_LT(static_cast<int64_t>(heap_count::InUse() - start), static_cast<int64_t>(bitmapBytes / 4));
}

INSTANTIATE_TEST_SUITE_P(Pictures, LoadPeakTest, ::testing::ValuesIn(kPeakCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bitmaps through the toolkit's reader, converted a few rows at a time, some straight in the block they were decoded
// into: every pixel of a picture several strips tall, with padded rows, is the toolkit's own, drawn over white where
// it carries transparency.
TEST(ToolkitBitmap, EveryRowShowsTheToolkitsPixels) {
  constexpr int width = 641, height = 70;
  const struct {
    const char* name;
    std::function<std::string(const TempDir&)> write;
  } cases[] = {
      {"1-bit", [](const TempDir& d) { return WriteNoisyBmp(d, width, height, 1); }},
      {"8-bit", [](const TempDir& d) { return WriteNoisyBmp(d, width, height, 8); }},
      {"16-bit", [](const TempDir& d) { return WriteNoisyBmp(d, width, height, 16); }},
      {"32-bit", [](const TempDir& d) { return WriteNoisyBmp(d, width, height, 32); }},
      {"32-bit with alpha",
       [](const TempDir& d) {
         WriteFile(d / "picture.bmp", BmpWithAlpha(width, height, NoisyArgb));
         return d / "picture.bmp";
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = c.write(dir);
    const QImage decoded(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(decoded.isNull()) << c.name;
    QImage expected(width, height, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(0, 0, decoded);
    const TBitmap bitmap = LoadGraphicFile(path);
    ASSERT_EQ(bitmap.Width(), width) << c.name;
    ASSERT_EQ(bitmap.Height(), height) << c.name;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const QRgb p = expected.pixel(x, y);
        ASSERT_EQ(PixelAt(bitmap, x, y), RGB(qRed(p), qGreen(p), qBlue(p))) << c.name << " at " << x << "," << y;
      }
  }
}

// Every 16-bit sample shows as its nearest 8-bit value, the transparency too: a grey picture with transparency that
// holds each of the 65536 values once, as grey and as its opposite as transparency.
TEST(Png16Bit, EverySampleShowsAsItsNearestByte) {
  TempDir dir;
  PngPicture picture{.width = 256, .height = 256, .colorType = kGrayAlpha, .bitDepth = 16};
  for (unsigned v = 0; v < 65536; ++v) picture.samples.insert(picture.samples.end(), {v, 65535 - v});
  WritePng(dir / "all.png", picture);
  TBitmap bitmap;
  LoadPngBitmap(dir / "all.png", bitmap);
  for (unsigned v = 0; v < 65536; ++v) {
    const unsigned grey = (v + 128) / 257, alpha = (65535 - v + 128) / 257;
    const unsigned shown = (255 * (255 - alpha) + grey * alpha) / 255;  // over white
    ASSERT_EQ(PixelAt(bitmap, int(v % 256), int(v / 256)), RGB(shown, shown, shown)) << "sample " << v;
  }
}

}  // namespace
