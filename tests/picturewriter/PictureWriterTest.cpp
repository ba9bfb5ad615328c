// The shared picture writer against Qt's own readers: each variant that the tests, the benchmark and the fuzz seeds
// write must be the picture it was asked for, or a decoder test passes on a file that says something else.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <functional>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "TestSupport.h"

namespace {

// A pixel that Qt must read at x, y. A colour with zero alpha is checked only for transparency.
struct Pixel {
  int x, y;
  QRgb colour;  // with alpha
};

// One variant. write creates the file at a path in a fresh folder, and width, height and pixels
// are what Qt must read back. An empty pixels list, as in jpeg_cmyk, checks only the size.
struct VariantRow {
  const char* name;
  const char* file;
  std::function<void(const std::string& path)> write;
  int width, height;
  std::vector<Pixel> pixels;
  int tolerance = 0;  // how far each channel may lie from the colour: JPEG is lossy, and 5 bits widen to 8 by a shift
};

void PrintTo(const VariantRow& row, std::ostream* out) {
  *out << row.name;
}

// Colours are in Qt's 0xAARRGGBB form; kClear is fully transparent.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF,
               kClear = 0x00000000;

// Palette index 0 black, 1 white, 2 red, 3 blue; above 3, grey.
std::vector<uint32_t> Palette(int bits) {
  // Entries are 0xRRGGBB, 2 to the power bits of them. A 1-bit palette therefore holds only black
  // and white, and the loop stops at its size.
  std::vector<uint32_t> palette(size_t{1} << bits, 0x808080);
  const uint32_t first[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};
  for (size_t i = 0; i < palette.size() && i < 4; ++i) palette[i] = first[i];
  return palette;
}

// An indexed BMP of 5 x 3 whose index runs 0, 1, 2, 3 along the rows, offset by the row, so that the row order and
// the bit packing both show.
void IndexedBmp(const std::string& path, int bits, bool topDown) {
  // A negative height is how BMP marks rows stored top row first. BmpRows is given the same sign.
  const int height = topDown ? -3 : 3;
  BmpPicture p{5, height, bits, BmpRows(5, height, bits, [bits](int x, int y, uint8_t* s) {
                 // 1-bit pictures alternate indexes 0 and 1; wider ones cycle 0 to 3. For example,
                 // pixel (4, 2) gets (4+2)%4 = 2, which is red.
                 s[0] = static_cast<uint8_t>((x + y) % (bits == 1 ? 2 : 4));
               })};
  p.palette = Palette(bits);
  WriteBmp(path, p);
}

// This must stay in step with IndexedBmp's index formula and with Palette's first four entries.
QRgb IndexedColour(int bits, int x, int y) {
  const QRgb colours[] = {kBlack, kWhite, kRed, kBlue};
  return colours[(x + y) % (bits == 1 ? 2 : 4)];
}

std::vector<Pixel> IndexedPixels(int bits) {
  std::vector<Pixel> pixels;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) pixels.push_back({x, y, IndexedColour(bits, x, y)});
  return pixels;
}

// Red left, blue right, the top row green: in file order blue, green, red (and a fourth byte for 32 bits).
void DirectBmp(const std::string& path, int bits, bool topDown) {
  const int height = topDown ? -2 : 2;
  WriteBmp(path, {3, height, bits, BmpRows(3, height, bits, [](int x, int y, uint8_t* s) {
                    // Here y is the displayed row whichever the storage order, so both height
                    // signs must read back as kDirectPixels.
                    s[0] = y > 0 && x == 2 ? 255 : 0, s[1] = y == 0 ? 255 : 0, s[2] = y > 0 && x < 2 ? 255 : 0;
                  })});
}
const std::vector<Pixel> kDirectPixels = {{0, 0, kGreen}, {2, 0, kGreen}, {0, 1, kRed}, {1, 1, kRed}, {2, 1, kBlue}};

// 5-6-5 bit fields, each channel at its end.
void FieldsBmp(const std::string& path) {
  BmpPicture p{2, 2, 16,
               BmpRows(2, 2, 16,
                       [](int x, int y, uint8_t* s) {
                         // Under the masks set below, each value fills exactly one channel: 0xF800
                         // red, 0x07E0 green, 0x001F blue, and 0xFFFF all three, which is white.
                         // Each value is stored low byte first.
                         const uint16_t v = y == 0 ? (x == 0 ? 0xF800 : 0x07E0) : (x == 0 ? 0x001F : 0xFFFF);
                         s[0] = static_cast<uint8_t>(v), s[1] = static_cast<uint8_t>(v >> 8);
                       }),
               3};
  p.masks = {0xF800, 0x07E0, 0x001F};
  WriteBmp(path, p);
}

// Two rows of four pixels, bottom first: a run, then an absolute stretch.
void RleBmp(const std::string& path, int bits) {
  const std::string data =
      bits == 8 ? std::string("\4\2\0\0\0\4\0\1\3\1\0\0\0\1", 14) : std::string("\4\x23\0\0\0\4\x01\x31\0\0\0\1", 12);
  // After the data come the compression code, 1 for RLE8 and 2 for RLE4, and the data's byte
  // count.
  BmpPicture p{4, 2, bits, data, bits == 8 ? 1u : 2u, static_cast<uint32_t>(data.size())};
  p.palette = Palette(bits);
  WriteBmp(path, p);
}

// Row 0 is the top, stored second. The 8-bit bottom row is all red, while the 4-bit one alternates
// red and blue, which are Palette indexes 2 and 3.
std::vector<Pixel> RlePixels(int bits) {
  const QRgb top[] = {kBlack, kWhite, kBlue, kWhite};
  const QRgb bottomRle8 = kRed, bottomRle4[] = {kRed, kBlue};
  std::vector<Pixel> pixels;
  for (int x = 0; x < 4; ++x) {
    pixels.push_back({x, 0, top[x]});
    pixels.push_back({x, 1, bits == 8 ? bottomRle8 : bottomRle4[x % 2]});
  }
  return pixels;
}

// Copies red, green and blue from a Qt colour into three samples, dropping alpha.
void Flat(uint8_t* s, QRgb colour) {
  s[0] = static_cast<uint8_t>(qRed(colour)), s[1] = static_cast<uint8_t>(qGreen(colour));
  s[2] = static_cast<uint8_t>(qBlue(colour));
}

// Row names become test names, so they must be unique and use only letters, digits and
// underscores.
const VariantRow kVariants[] = {
    {"png_palette_2bit_interlaced",
     "p.png",
     [](const std::string& path) {
       // Colour type 3 is indexed: samples are indexes into flat RGB triples, so 0 is red, 1 green
       // and 2 blue. The 2-bit depth and interlacing exercise both sample packing and pass order.
       WritePng(path, {.width = 3,
                       .height = 2,
                       .colorType = 3,
                       .bitDepth = 2,
                       .samples = {0, 1, 2, 2, 1, 0},
                       .palette = {255, 0, 0, 0, 255, 0, 0, 0, 255},
                       .interlaced = true});
     },
     3,
     2,
     {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}, {0, 1, kBlue}, {2, 1, kRed}}},
    {"png_palette_alpha",
     "pa.png",
     [](const std::string& path) {
       // paletteAlpha makes index 0 fully transparent. Index 1 has no entry and stays opaque, so
       // it reads as blue.
       WritePng(path, {.width = 2,
                       .height = 1,
                       .colorType = 3,
                       .samples = {0, 1},
                       .palette = {255, 0, 0, 0, 0, 255},
                       .paletteAlpha = {0}});
     },
     2,
     1,
     {{0, 0, kClear}, {1, 0, kBlue}}},
    {"png_grey_transparent_value",
     "g.png",
     [](const std::string& path) {
       // transparent names grey value 0 as the clear one, while 255 stays opaque white.
       WritePng(path, {.width = 2, .height = 1, .colorType = 0, .samples = {0, 255}, .transparent = {0}});
     },
     2,
     1,
     {{0, 0, kClear}, {1, 0, kWhite}}},
    {"png_16bit_rgba",
     "w.png",
     [](const std::string& path) {
       // Four 16-bit samples per pixel, in RGBA order: full red, then full blue, both opaque.
       WritePng(path, {.width = 1,
                       .height = 2,
                       .colorType = 6,
                       .bitDepth = 16,
                       .samples = {65535, 0, 0, 65535, 0, 0, 65535, 65535}});
     },
     1,
     2,
     {{0, 0, kRed}, {0, 1, kBlue}}},
    {"jpeg_rgb",
     "rgb.jpg",
     [](const std::string& path) {
       // A flat colour keeps JPEG's error small, so one inner pixel is checked within 6 per
       // channel.
       WriteJpeg(path, 16, 8, JpegColours::Rgb, [](int, int, uint8_t* s) { Flat(s, kRed); });
     },
     16,
     8,
     {{3, 3, kRed}},
     6},
    {"jpeg_progressive",
     "p.jpg",
     [](const std::string& path) {
       WriteJpeg(path, 16, 8, JpegColours::Rgb, [](int, int, uint8_t* s) { Flat(s, kBlue); }, {.progressive = true});
     },
     16,
     8,
     {{3, 3, kBlue}},
     6},
    {"jpeg_grey",
     "g.jpg",
     [](const std::string& path) {
       // 9 by 7 is not a multiple of JPEG's 8-pixel blocks, so the writer must handle partial
       // blocks.
       WriteJpeg(path, 9, 7, JpegColours::Grey, [](int, int, uint8_t* s) { s[0] = 255; }, {.quality = 80});
     },
     9,
     7,
     {{4, 4, kWhite}},
     6},
    {"jpeg_cmyk",
     "c.jpg",
     [](const std::string& path) {
       // No pixels are listed, so this only checks that Qt reads an 8 by 8 picture.
       WriteJpeg(path, 8, 8, JpegColours::Cmyk, [](int, int, uint8_t* s) { s[0] = s[1] = s[2] = s[3] = 0; });
     },
     8,
     8,
     {},
     6},
    {"gif_interlaced",
     "i.gif",
     [](const std::string& path) {
       // Eleven rows reach every pass of GIF interlacing, so a row written in the wrong pass would
       // show at the wrong y. Indexes 0, 1 and 2 are expected as red, green and blue; for example,
       // row 9 is index 0, which is red.
       GifFrame frame{0, 0, 1, 11, {}, -1, true};
       for (int y = 0; y < 11; ++y) frame.pixels.push_back(static_cast<uint8_t>(y % 3));
       WriteGif(path, 1, 11, {frame});
     },
     1,
     11,
     {{0, 0, kRed}, {0, 1, kGreen}, {0, 2, kBlue}, {0, 9, kRed}, {0, 10, kGreen}}},
    {"gif_transparent_local_map",
     "t.gif",
     [](const std::string& path) {
       // Pixel 3, at (1, 1), is set to index 3 and that index is made transparent, so only it
       // reads as clear.
       GifFrame frame = Solid(0, 0, 2, 2, 1);
       frame.pixels[3] = 3;
       frame.transparent = 3;
       frame.localMap = true;
       WriteGif(path, 2, 2, {frame});
     },
     2,
     2,
     {{0, 0, kGreen}, {1, 1, kClear}}},
    {"gif_own_colours",
     "o.gif",
     [](const std::string& path) {
       // The last argument supplies the colour table, making index 1 blue, where the default
       // colours read it as green.
       WriteGif(path, 3, 1, {Solid(0, 0, 3, 1, 1)}, {{0, 0, 0}, {0, 0, 255}});
     },
     3,
     1,
     {{2, 0, kBlue}}},
    {"bmp_1bit", "1.bmp", [](const std::string& path) { IndexedBmp(path, 1, false); }, 5, 3, IndexedPixels(1)},
    {"bmp_4bit", "4.bmp", [](const std::string& path) { IndexedBmp(path, 4, false); }, 5, 3, IndexedPixels(4)},
    {"bmp_8bit_top_down", "8.bmp", [](const std::string& path) { IndexedBmp(path, 8, true); }, 5, 3, IndexedPixels(8)},
    {"bmp_16bit_fields", "16.bmp", FieldsBmp, 2, 2, {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kWhite}}, 7},
    {"bmp_24bit", "24.bmp", [](const std::string& path) { DirectBmp(path, 24, false); }, 3, 2, kDirectPixels},
    {"bmp_24bit_top_down", "24t.bmp", [](const std::string& path) { DirectBmp(path, 24, true); }, 3, 2, kDirectPixels},
    {"bmp_32bit", "32.bmp", [](const std::string& path) { DirectBmp(path, 32, false); }, 3, 2, kDirectPixels},
    {"bmp_rle8", "r8.bmp", [](const std::string& path) { RleBmp(path, 8); }, 4, 2, RlePixels(8)},
    {"bmp_rle4", "r4.bmp", [](const std::string& path) { RleBmp(path, 4); }, 4, 2, RlePixels(4)},
    {"ico_32bit",
     "a.ico",
     [](const std::string& path) {
       std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00);  // rows from the bottom
       pixels[0] = 0x00000000;
       // Rows run from the bottom, so the last element is the top row's last pixel, hence red at
       // (15, 0). pixels[0] is the bottom-left pixel, read as clear at (0, 15).
       pixels[15 * 16 + 15] = 0xFFFF0000;
       WriteBytes(path, IconBytes(16, pixels));
     },
     16,
     16,
     {{0, 15, kClear}, {15, 0, kRed}, {7, 7, kGreen}}},
};

class PictureWriterTest : public ::testing::TestWithParam<VariantRow> {};

// Colour channels may differ by up to tolerance, but alpha must match exactly. For example, 250,
// 0, 5 is near red with a tolerance of 6.
bool Near(QRgb actual, QRgb expected, int tolerance) {
  return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(actual) - qBlue(expected)) <= tolerance && qAlpha(actual) == qAlpha(expected);
}

TEST_P(PictureWriterTest, QtReadsThePictureAsWritten) {
  const VariantRow& row = GetParam();
  TempDir dir;
  const std::string path = dir / row.file;
  row.write(path);
  QImageReader reader(QString::fromStdString(path));
  // Every variant is converted to ARGB32 so pixel() compares in one format. A failed read gives a
  // null image, which stops the test before any size or pixel check.
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  ASSERT_EQ(image.width(), row.width);
  ASSERT_EQ(image.height(), row.height);
  for (const Pixel& p : row.pixels) {
    const QRgb actual = image.pixel(p.x, p.y);
    // Under zero alpha the colour channels need not match, so only alpha is compared.
    if (qAlpha(p.colour) == 0)
      EXPECT_EQ(qAlpha(actual), 0) << "at " << p.x << "," << p.y;
    else
      EXPECT_TRUE(Near(actual, p.colour, row.tolerance))
          << std::hex << actual << " for " << p.colour << std::dec << " at " << p.x << "," << p.y;
  }
}

// The lambda turns each row's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Variants, PictureWriterTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<VariantRow>& info) { return info.param.name; });

}  // namespace
