// Damaged and hostile picture files: sizes over the picture budget, bitmaps cut short, GIF frames beyond their
// screen, and the inputs that fuzzing found.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "GIFImage.h"
#include "JPEGImage.h"
#include "PictureFile.h"
#include "PictureWriter.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

// A small JPEG whose frame header claims another size; libjpeg reads what data there is and greys the rest.
std::string JpegClaiming(const TempDir& dir, int width, int height) {
  WriteJpeg(dir / "small.jpg", 8, 8, JpegColours::Grey, [](int, int, uint8_t* s) { *s = 90; });
  std::string bytes = ReadFile(dir / "small.jpg");
  const size_t sof = bytes.find("\xFF\xC0");
  // Marker, length, precision, then height and width, both big-endian.
  bytes[sof + 5] = static_cast<char>(height >> 8), bytes[sof + 6] = static_cast<char>(height);
  bytes[sof + 7] = static_cast<char>(width >> 8), bytes[sof + 8] = static_cast<char>(width);
  return bytes;
}

// A small GIF whose logical screen claims another size; its frame stays 4 x 4 at the top left.
std::string GifClaiming(const TempDir& dir, int width, int height) {
  WriteGif(dir / "small.gif", 4, 4, {Solid(0, 0, 4, 4, 0)});
  std::string bytes = ReadFile(dir / "small.gif");
  Put16(bytes, 6, width);
  Put16(bytes, 8, height);
  return bytes;
}

// A BMP with a BITMAPINFOHEADER; a palette of black and white for 1 bit, none for 24. data is what follows the
// headers, whatever the header says.
std::string Bmp(int width, int height, int bits, const std::string& data, uint32_t compression = 0,
                uint32_t imageSize = 0) {
  BmpPicture picture{width, height, bits, data, compression, imageSize};
  if (bits <= 8) {
    picture.palette.assign(size_t{1} << bits, 0xFFFFFF);
    picture.palette[0] = 0;
  }
  return BmpBytes(picture);
}

size_t BmpDataBytes(int width, int height, int bits) {
  return static_cast<size_t>((int64_t{width} * bits + 31) / 32 * 4) * std::abs(height);
}

struct BudgetCase {
  const char* name;
  std::function<std::string(const TempDir&)> file;
  const char* extension;
  bool admitted;
};

// Each kind takes a picture at the budget's edges (32767 on a side, 2^26 pixels) and refuses one a pixel past them,
// deciding from the header: the files claiming more hold far less data than that.
const BudgetCase kBudgetCases[] = {
    {"jpeg_widest", [](const TempDir& d) { return JpegClaiming(d, 32767, 2); }, ".jpg", true},
    {"jpeg_too_wide", [](const TempDir& d) { return JpegClaiming(d, 32768, 2); }, ".jpg", false},
    {"jpeg_most_pixels", [](const TempDir& d) { return JpegClaiming(d, 8192, 8192); }, ".jpg", true},
    {"jpeg_too_many_pixels", [](const TempDir& d) { return JpegClaiming(d, 8193, 8192); }, ".jpg", false},
    {"jpeg_far_too_many", [](const TempDir& d) { return JpegClaiming(d, 23296, 26627); }, ".jpg", false},
    {"gif_tallest", [](const TempDir& d) { return GifClaiming(d, 2, 32767); }, ".gif", true},
    {"gif_too_tall", [](const TempDir& d) { return GifClaiming(d, 2, 32768); }, ".gif", false},
    {"gif_most_pixels", [](const TempDir& d) { return GifClaiming(d, 8192, 8192); }, ".gif", true},
    {"gif_too_many_pixels", [](const TempDir& d) { return GifClaiming(d, 8192, 8193); }, ".gif", false},
    {"gif_largest_screen", [](const TempDir& d) { return GifClaiming(d, 65535, 65535); }, ".gif", false},
    {"bmp_widest", [](const TempDir&) { return Bmp(32767, 1, 24, std::string(BmpDataBytes(32767, 1, 24), '\0')); },
     ".bmp", true},
    {"bmp_too_wide", [](const TempDir&) { return Bmp(32768, 1, 24, std::string(BmpDataBytes(32768, 1, 24), '\0')); },
     ".bmp", false},
    {"bmp_too_many_pixels",
     [](const TempDir&) { return Bmp(8193, 8192, 1, std::string(BmpDataBytes(8193, 8192, 1), '\0')); }, ".bmp", false},
    {"bmp_top_down_too_many_pixels",
     [](const TempDir&) { return Bmp(8193, -8192, 1, std::string(BmpDataBytes(8193, 8192, 1), '\0')); }, ".bmp", false},
};

class PictureBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PictureBudgetTest, IsCheckedFromTheHeader) {
  const BudgetCase& c = GetParam();
  TempDir dir;
  const std::string path = dir / (std::string("picture") + c.extension);
  WriteFile(path, c.file(dir));
  try {
    const TBitmap bitmap = LoadGraphicFile(path);
    EXPECT_TRUE(c.admitted) << bitmap.Width() << " x " << bitmap.Height();
    EXPECT_TRUE(WithinPictureBudget(bitmap.Width(), bitmap.Height()));
  } catch (const Exception& e) {
    EXPECT_FALSE(c.admitted) << e.Message;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureBudgetTest, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Over the budget, each kind fails with the error that the picture display drops without a message.
TEST(PictureBudget, EachKindFailsWithItsOwnError) {
  TempDir dir;
  WriteFile(dir / "big.jpg", JpegClaiming(dir, 9000, 9000));
  WriteFile(dir / "big.gif", GifClaiming(dir, 9000, 9000));
  WriteFile(dir / "big.bmp", Bmp(9000, 9000, 1, std::string(BmpDataBytes(9000, 9000, 1), '\0')));
  TJPEGImage jpeg;
  EXPECT_THROW(jpeg.LoadFromFile(dir / "big.jpg"), EJPEG);
  TGIFImage gif;
  EXPECT_THROW(gif.LoadFromFile(dir / "big.gif"), GIFException);
  EXPECT_THROW(LoadGraphicFile(dir / "big.bmp"), EInvalidGraphic);
}

// A bitmap whose pixel data is shorter than its header says is invalid, whatever its kind of rows; whole ones load.
TEST(PictureFile, ABitmapCutShortIsInvalid) {
  const std::string rle8 = std::string("\x04\x01\x00\x00\x04\x02\x00\x00\x00\x01", 10);  // two rows, end of bitmap
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"24-bit whole", Bmp(3, 2, 24, std::string(BmpDataBytes(3, 2, 24), '\x40')), true},
      {"24-bit one byte short", Bmp(3, 2, 24, std::string(BmpDataBytes(3, 2, 24) - 1, '\x40')), false},
      {"24-bit claiming millions", Bmp(2000, 2000, 24, std::string(100, '\x40')), false},
      {"24-bit top-down short", Bmp(3, -2, 24, std::string(BmpDataBytes(3, 2, 24) - 4, '\x40')), false},
      {"24-bit tall whole", Bmp(3, 2500, 24, std::string(BmpDataBytes(3, 2500, 24), '\x40')), true},
      {"24-bit tall one byte short", Bmp(3, 2500, 24, std::string(BmpDataBytes(3, 2500, 24) - 1, '\x40')), false},
      {"1-bit whole", Bmp(9, 3, 1, std::string(BmpDataBytes(9, 3, 1), '\x55')), true},
      {"1-bit short", Bmp(9, 3, 1, std::string(BmpDataBytes(9, 3, 1) - 4, '\x55')), false},
      {"rle8 whole", Bmp(4, 2, 8, rle8, 1, static_cast<uint32_t>(rle8.size())), true},
      {"rle8 shorter than its size", Bmp(4, 2, 8, rle8, 1, static_cast<uint32_t>(rle8.size() + 200)), false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir / "picture.bmp", c.bytes);
    if (c.valid)
      EXPECT_NO_THROW(LoadGraphicFile(dir / "picture.bmp")) << c.name;
    else
      EXPECT_THROW(LoadGraphicFile(dir / "picture.bmp"), EInvalidGraphic) << c.name;
  }
}

// The direct read of 24-bit bitmaps and the converted read of the others show what the toolkit's reader gives.
TEST(PictureFile, EveryBitmapVariantShowsTheToolkitsPixels) {
  TempDir dir;
  QImage source(QSize(7, 5), QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) source.setPixel(x, y, qRgb(x * 40, y * 60, (x + y) * 20));
  const struct {
    const char* name;
    QImage image;
  } cases[] = {
      {"24-bit", source.convertToFormat(QImage::Format_RGB888)},
      {"32-bit", source},
      {"8-bit", source.convertToFormat(QImage::Format_Indexed8)},
      {"1-bit", source.convertToFormat(QImage::Format_Mono)},
  };
  for (const auto& c : cases) {
    const std::string path = dir / (std::string(c.name) + ".bmp");
    ASSERT_TRUE(c.image.save(QString::fromStdString(path), "BMP")) << c.name;
    const QImage expected(QString::fromStdString(path), "BMP");
    const TBitmap bitmap = LoadGraphicFile(path);
    ASSERT_EQ(bitmap.Width(), 7) << c.name;
    ASSERT_EQ(bitmap.Height(), 5) << c.name;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const QRgb p = expected.pixel(x, y);
        ASSERT_EQ(PixelAt(bitmap, x, y), RGB(qRed(p), qGreen(p), qBlue(p))) << c.name << " at " << x << "," << y;
      }
  }
  // Top-down rows: the same 24-bit file with its rows reversed and its height negated.
  std::string bytes = ReadFile(dir / "24-bit.bmp");
  const size_t offset = static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11]) << 8;
  const size_t rowBytes = (7 * 3 + 3) & ~3;
  std::string flipped = bytes.substr(0, offset);
  for (int row = 4; row >= 0; --row) flipped += bytes.substr(offset + row * rowBytes, rowBytes);
  Put32(flipped, 22, static_cast<uint32_t>(-5));
  WriteFile(dir / "top-down.bmp", flipped);
  const TBitmap topDown = LoadGraphicFile(dir / "top-down.bmp");
  const TBitmap bottomUp = LoadGraphicFile(dir / "24-bit.bmp");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelAt(topDown, x, y), PixelAt(bottomUp, x, y)) << x << "," << y;
}

// Rows of a 24-bit bitmap are read in batches straight into their places: every row, in a file taller than several
// batches, bottom-up or top-down, shows where it belongs.
TEST(PictureFile, EveryRowOfATallBitmapLandsInItsPlace) {
  constexpr int width = 3, height = 2500;
  const size_t rowBytes = BmpDataBytes(width, 1, 24);
  TempDir dir;
  for (const bool bottomUp : {true, false}) {
    std::string data;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
      const int y = bottomUp ? height - 1 - fileRow : fileRow;
      std::string row(rowBytes, '\0');
      for (int x = 0; x < width; ++x) {  // blue, green, red: the row's number and the column
        row[x * 3] = static_cast<char>(y & 0xFF);
        row[x * 3 + 1] = static_cast<char>(y >> 8);
        row[x * 3 + 2] = static_cast<char>(x);
      }
      data += row;
    }
    WriteFile(dir / "tall.bmp", Bmp(width, bottomUp ? height : -height, 24, data));
    const TBitmap bitmap = LoadGraphicFile(dir / "tall.bmp");
    ASSERT_EQ(bitmap.Height(), height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(PixelAt(bitmap, x, y), RGB(x, y >> 8, y & 0xFF))
            << (bottomUp ? "bottom-up" : "top-down") << " at " << x << "," << y;
  }
}

// Only the part of the first frame on the logical screen is drawn; a frame claiming 65535 x 65535 in a few bytes
// fails as a damaged frame instead of asking for gigabytes.
TEST(GIFImage, TheFrameIsClippedToTheLogicalScreen) {
  TempDir dir;
  GifFrame frame = Solid(3, 2, 6, 5, 1);
  frame.pixels[6 * 4 + 5] = 0;  // beyond the screen's right and bottom edges
  WriteGif(dir / "beyond.gif", 5, 4, {frame});
  TGIFImage gif;
  gif.LoadFromFile(dir / "beyond.gif");
  ASSERT_EQ(gif.Width(), 5);
  ASSERT_EQ(gif.Height(), 4);
  EXPECT_EQ(PixelAt(gif.Bitmap(), 2, 2), clWhite);
  EXPECT_EQ(PixelAt(gif.Bitmap(), 3, 2), clLime);
  EXPECT_EQ(PixelAt(gif.Bitmap(), 4, 3), clLime);

  std::string huge = ReadFile(dir / "beyond.gif");
  const size_t descriptor = huge.find(',');  // the image separator; the colour map holds no comma
  Put16(huge, descriptor + 5, 65535);
  Put16(huge, descriptor + 7, 65535);
  WriteFile(dir / "huge frame.gif", huge);
  EXPECT_THROW(gif.LoadFromFile(dir / "huge frame.gif"), GIFException);
  EXPECT_EQ(gif.Width(), 5);
}

// A moved bitmap gives its pixels away and the target tells its control, as an assignment does.
TEST(Bitmap, MovingGivesThePixelsAndTellsTheTarget) {
  TBitmap source;
  source.SetSize(3, 2);
  source.Canvas()->SetPixel(2, 1, clNavy);
  const uint8_t* pixels = source.ScanLine(0);
  TBitmap target;
  int changes = 0;
  target.OnChange = [&] { ++changes; };
  target = std::move(source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.ScanLine(0), pixels);
  EXPECT_EQ(target.Canvas()->Pixel(2, 1), clNavy);
  EXPECT_TRUE(source.Empty());
  EXPECT_EQ(&target.Canvas()->Bitmap(), &target);

  TBitmap built(std::move(target));
  EXPECT_EQ(built.ScanLine(0), pixels);
  EXPECT_EQ(&built.Canvas()->Bitmap(), &built);
  EXPECT_TRUE(target.Empty());
  target.SetSize(1, 1);  // a moved-from bitmap is usable again
  EXPECT_EQ(target.Canvas()->Pixel(0, 0), clWhite);
}

// Each build has one of the next two tests: under AddressSanitizer (a build with PUBLISHER_SANITIZE) the bitmaps keep
// no freed block.
#if PIXEL_BLOCKS_KEPT
// A picture-sized block freed by one load serves the next, whose pages are then in already; a block of a large
// picture goes back to the system.
TEST(Bitmap, APictureSizedBlockIsKeptForTheNextPicture) {
  PixelAllocator allocator;
  uint8_t* first = allocator.allocate(300 * 400 * 3);
  allocator.deallocate(first, 300 * 400 * 3);
  uint8_t* second = allocator.allocate(200 * 100 * 3 * 4);
  EXPECT_EQ(second, first);
  allocator.deallocate(second, 200 * 100 * 3 * 4);

  TBitmap a, b;
  a.SetSize(300, 400);
  const uint8_t* pixels = a.ScanLine(0);
  a.SetSize(0, 0);
  b.SetSizeForOverwrite(300, 400);
  EXPECT_EQ(b.ScanLine(0), pixels);
}
#else
// A picture-sized block that a bitmap has let go of is freed for AddressSanitizer to watch, not kept where a late
// write would land unseen.
TEST(Bitmap, AWriteIntoAFreedPictureBlockIsSeenByAddressSanitizer) {
  EXPECT_DEATH(
      {
        TBitmap bitmap;
        bitmap.SetSize(300, 400);
        volatile uint8_t* const pixels = bitmap.ScanLine(0);
        bitmap.SetSize(0, 0);
        pixels[0] = 1;
      },
      "heap-use-after-free");
}
#endif

// The benchmarks start each measurement without kept blocks: asked to, the allocator gives them back to the C library.
TEST(Bitmap, KeptBlocksGoBackWhenAsked) {
  const auto bytesInUse = [] {
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  ReleaseKeptPixelBlocks();
  const size_t n = 300 * 400 * 3, before = bytesInUse();
  PixelAllocator allocator;
  allocator.deallocate(allocator.allocate(n), n);
  ReleaseKeptPixelBlocks();
  EXPECT_LT(bytesInUse(), before + n);
}

// A decoder's block, larger than the rows it holds, becomes the bitmap's: its rows stay as written, the end past them
// is free to go back to the system, and the bitmap then works like any other.
TEST(Bitmap, TakingABlockKeepsItsRowsAndTellsTheControl) {
  const int width = 1001, height = 700, rowBytes = TBitmap::RowBytesFor(width);
  ASSERT_EQ(rowBytes, 3004);
  std::vector<uint8_t, PixelAllocator> block(size_t(width) * 4 * height);  // four bytes a pixel, as decoded
  for (size_t i = 0; i < size_t(rowBytes) * height; ++i) block[i] = static_cast<uint8_t>(i * 7 + i / 4099);
  const std::vector<uint8_t> rows(block.begin(), block.begin() + ptrdiff_t(rowBytes) * height);
  const uint8_t* start = block.data();

  TBitmap bitmap;
  int changes = 0;
  bitmap.OnChange = [&] { ++changes; };
  bitmap.TakePixels(width, height, std::move(block));
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(bitmap.Width(), width);
  ASSERT_EQ(bitmap.Height(), height);
  EXPECT_EQ(bitmap.RowBytes(), rowBytes);
  EXPECT_EQ(bitmap.ScanLine(0), start);
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), bitmap.ScanLine(0)));

  bitmap.SetHeight(height + 1);  // grows into a fresh block, keeping every pixel
  for (int y = 0; y < height; ++y)
    ASSERT_TRUE(std::equal(&rows[size_t(y) * rowBytes], &rows[size_t(y) * rowBytes + width * 3], bitmap.ScanLine(y)))
        << "row " << y;
  EXPECT_EQ(bitmap.Canvas()->Pixel(width - 1, height), clWhite);
}

// Every input that fuzzing found loads through the real class to a picture or fails with that class's error.
std::vector<fs::path> Regressions(const char* kind) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(FUZZ_REGRESSIONS_DIR) / kind;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
  return files;
}

TEST(FuzzRegressions, LoadOrFailCleanly) {
  TempDir dir;
  int inputs = 0;
  for (const fs::path& file : Regressions("jpeg")) {
    SCOPED_TRACE(file.string());
    TJPEGImage jpeg;
    try {
      jpeg.LoadFromFile(file.string());
    } catch (const EJPEG&) {
    }
    ++inputs;
  }
  for (const fs::path& file : Regressions("gif")) {
    SCOPED_TRACE(file.string());
    TGIFImage gif;
    try {
      gif.LoadFromFile(file.string());
    } catch (const GIFException&) {
    }
    ++inputs;
  }
  for (const fs::path& file : Regressions("graphic"))
    for (const char* name : {"input.bmp", "input.ico"}) {
      SCOPED_TRACE(file.string() + " as " + name);
      WriteFile(dir / name, ReadFile(file.string()));
      try {
        LoadGraphicFile(dir / name);
      } catch (const EInvalidGraphic&) {
      }
      ++inputs;
    }
  EXPECT_GT(inputs, 0);
}

}  // namespace
