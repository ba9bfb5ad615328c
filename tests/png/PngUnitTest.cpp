/*
 * Unit tests of the PNG loader, on pictures the writer helpers generate. They cover opaque,
 * interlaced and paletted pictures at their exact size and colours, and alpha composed over
 * whatever the target already shows. They cover each sample layout and transparency chunk, the
 * pixel budget at and past its edges, and broken files that must throw the reading error while
 * leaving target and file alone. Further tests check that one load leaks nothing into the next and
 * that ReadPngFile followed by DrawPngPixels paints at the rectangle's top-left corner.
 * Parameterised suites name each test after its case's name field.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "PngFixtures.h"
#include "PngUnit.h"

namespace fs = std::filesystem;

namespace {

// PNG colour type codes as stored in the header, given to the writer as colorType.
constexpr int kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6;

using PngLoaderTest = PngTempDirTest;

// A 3 x 2 colour picture whose every pixel differs, so that a flipped, shifted or swapped picture shows.
PngPicture ThreeByTwoRgb() {
  // Samples run row by row, three per pixel, in the same order as kThreeByTwoColours.
  return {.width = 3,
          .height = 2,
          .colorType = kRgb,
          .samples = {255, 0, 0, 0, 255, 0, 0, 0, 255,  //
                      1, 2, 3, 250, 251, 252, 128, 64, 32}};
}
const std::vector<TColor> kThreeByTwoColours = {RGB(255, 0, 0), RGB(0, 255, 0),     RGB(0, 0, 255),
                                                RGB(1, 2, 3),   RGB(250, 251, 252), RGB(128, 64, 32)};

TEST_F(PngLoaderTest, MissingFileGivesOpeningErrorWithThePath) {
  // The message quotes the path as it was passed; ExpectFailedLoad also requires the patterned
  // target to stay 5 x 3 and unchanged.
  ExpectFailedLoad(dir_ / "no such picture.png", "Error Opening File " + (dir_ / "no such picture.png").string() + "!");
}

// Each broken file is built when its test runs, from that test's temporary folder, since some
// builders write intermediate files there.
struct BrokenFileCase {
  const char* name;
  std::function<std::string(const fs::path& dir)> bytes;
};

std::string JpegBytes(const fs::path& dir) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString path = QString::fromStdString((dir / "picture.jpg").string());
  // Throws when this Qt build cannot write JPEG, so the case fails rather than going on to test an
  // empty file.
  if (!image.save(path, "JPG")) throw std::runtime_error("Qt cannot write JPEG");
  return ReadBytes(dir / "picture.jpg");
}

// Enough rows of noise that the image data spans many bytes.
PngPicture NoisyRgb(int width, int height) {
  PngPicture p{.width = width, .height = height, .colorType = kRgb};
  unsigned seed = 12345;
  // A linear congruential step that wraps in unsigned arithmetic; with a 32-bit unsigned the shift
  // by 24 keeps its top byte, so every sample lies in 0 to 255, and the fixed seed gives the same
  // picture on each run.
  for (int i = 0; i < width * height * 3; ++i) p.samples.push_back((seed = seed * 1103515245 + 12345) >> 24);
  return p;
}

std::string WrittenBytes(const fs::path& dir, const PngPicture& picture) {
  WritePng(dir / "written.png", picture);
  return ReadBytes(dir / "written.png");
}

// Sizes of the assembled cases, each row being one filter byte plus its samples: TooWide is one
// 32769-byte row; TooTall is 32768 rows of 2 bytes, 65536 in all; TooManyPixels has 8193 x 8192 =
// 67117056 pixels against 2^26 = 67108864, in rows of 8194 bytes; SixteenBitColourBeyond32Bits
// supplies only its first 160001-byte row (1 + 20000 x 8), for 20000 x 20000 = 4 x 10^8 pixels
// whose 3.2 x 10^9 bytes exceed the signed 32-bit range.
const BrokenFileCase kBrokenFiles[] = {
    {"JpegNamedPng", JpegBytes},
    {"CutInsideImageData", [](const fs::path& dir) { return CutInsideImageData(WrittenBytes(dir, NoisyRgb(40, 30))); }},
    {"Empty", [](const fs::path&) { return std::string(); }},
    {"OnlySignature", [](const fs::path&) { return std::string("\x89PNG\r\n\x1a\n"); }},
    {"CorruptImageData",
     [](const fs::path& dir) {
       // A valid PNG holds an IDAT chunk, so find succeeds; offset 20 from the tag lands 16 bytes
       // into the chunk's data, past the four-byte tag.
       std::string bytes = WrittenBytes(dir, NoisyRgb(40, 30));
       // XOR with 0x55 flips four bits of that byte, altering the compressed data while the file
       // keeps its full length.
       bytes[bytes.find("IDAT") + 20] ^= 0x55;
       return bytes;
     }},
    // The picture budget: one side beyond 32767, or more than 2^26 pixels.
    {"TooWide", [](const fs::path&) { return AssemblePng(32768, 1, 8, kGray, std::string(32769, '\0')); }},
    {"TooTall", [](const fs::path&) { return AssemblePng(1, 32768, 8, kGray, std::string(65536, '\0')); }},
    // Whole and valid, one column past 2^26 pixels.
    {"TooManyPixels",
     [](const fs::path&) { return AssemblePng(8193, 8192, 8, kGray, std::string(size_t{8194} * 8192, '\0')); }},
    // 65536 x 65537 one-byte pixels overflow 32 bits to 65536 bytes: a buffer that size would take one row of the
    // three that follow.
    {"BufferBeyond32Bits",
     [](const fs::path&) { return AssemblePng(65536, 65537, 8, kGray, std::string(3 * 65537, '\0')); }},
    {"SixteenBitColourBeyond32Bits",
     [](const fs::path&) { return AssemblePng(20000, 20000, 16, kRgba, std::string(160001, '\0')); }},
};

class BrokenFileTest : public PngLoaderTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenFileTest, GivesReadingErrorAndClosesTheFile) {
  const fs::path path = dir_ / "broken.png";
  WriteBytes(path, GetParam().bytes(dir_));
  ExpectFailedLoad(path, "Error Reading File!");
  // Removal must succeed once the load has given up the file.
  EXPECT_TRUE(fs::remove(path));
}

INSTANTIATE_TEST_SUITE_P(PngLoader, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PngLoaderTest, TheBudgetAdmitsThePictureAtItsEdges) {
  // 32767 x 1 is the longest side the budget admits, and 8192 x 8192 is exactly 2^26 pixels.
  const struct { uint32_t width, height; } edges[] = {{32767, 1}, {8192, 8192}};
  for (const auto& e : edges) {
    const fs::path path = dir_ / "edge.png";
    std::string rows;
    for (uint32_t y = 0; y < e.height; ++y) {
      rows += '\0';  // no filter
      // Each row is black except its last pixel, so the two corners checked below show that the
      // bottom row was decoded in full and in the right order.
      rows += std::string(e.width - 1, '\0') + '\xff';
    }
    WriteBytes(path, AssemblePng(e.width, e.height, 8, kGray, rows));
    TBitmap target;
    LoadPngBitmap(path.string(), target);
    EXPECT_EQ(target.Width(), static_cast<int>(e.width));
    EXPECT_EQ(target.Height(), static_cast<int>(e.height));
    // Only the bottom row is checked, the last one the decoder reaches.
    EXPECT_EQ(target.Canvas()->Pixel(0, e.height - 1), clBlack);
    EXPECT_EQ(target.Canvas()->Pixel(e.width - 1, e.height - 1), clWhite);
  }
}

struct OpaqueCase {
  const char* name;
  PngPicture picture;
};

// Indices 0, 1, 2, 3, 1, 0 point into a four-entry palette; at bit depth 2 every index still fits,
// so both depths must give kThreeByTwoPaletteColours.
PngPicture ThreeByTwoPalette(int bitDepth) {
  return {.width = 3,
          .height = 2,
          .colorType = kPalette,
          .bitDepth = bitDepth,
          .samples = {0, 1, 2, 3, 1, 0},
          .palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3}};
}
const std::vector<TColor> kThreeByTwoPaletteColours = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                                       RGB(1, 2, 3),   RGB(0, 255, 0), RGB(255, 0, 0)};

class OpaquePictureTest : public PngLoaderTest, public ::testing::WithParamInterface<OpaqueCase> {};

// The target starts larger than the picture and patterned: after the load it has the picture's size and colours,
// the top row first.
TEST_P(OpaquePictureTest, ShowsExactColoursAtThePictureSize) {
  const PngPicture& picture = GetParam().picture;
  TBitmap target;
  // The target starts at 7 x 5 and patterned, so a load that kept the old size or left old pixels
  // would show.
  PaintPattern(target, 7, 5);
  LoadPngBitmap(Write("opaque.png", picture).string(), target);
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(target.Height(), 2);
  EXPECT_EQ(Pixels(target), picture.colorType == kPalette ? kThreeByTwoPaletteColours : kThreeByTwoColours);
}

INSTANTIATE_TEST_SUITE_P(PngLoader, OpaquePictureTest,
                         ::testing::Values(OpaqueCase{"Rgb8", ThreeByTwoRgb()},
                                           OpaqueCase{"Rgb8Interlaced",
                                                      [] {
                                                        PngPicture p = ThreeByTwoRgb();
                                                        // The same pixels written interlaced, so the decoded
                                                        // result must equal the plain case.
                                                        p.interlaced = true;
                                                        return p;
                                                      }()},
                                           OpaqueCase{"Palette8", ThreeByTwoPalette(8)},
                                           OpaqueCase{"Palette2", ThreeByTwoPalette(2)}),
                         [](const auto& info) { return std::string(info.param.name); });

// One pixel of a picture over one pixel of background, and what the target shows.
struct BlendCase {
  const char* name;
  int red, green, blue, alpha;
  TColor background;
  TColor expected;
};

// Each channel is (background * (255 - alpha) + colour * alpha) / 255, truncated. Black at 128
// over white gives 255 * 127 / 255 = 127. 200 at 100 gives (39525 + 20000) / 255 = 233.4, so 233.
// Red at 128 over blue gives red 128 and blue 127. 100 at 254 gives 25655 / 255 = 100.6, so 100.
const BlendCase kBlends[] = {
    {"OpaqueKeepsItsColour", 10, 20, 30, 255, clWhite, RGB(10, 20, 30)},
    {"TransparentShowsWhite", 10, 20, 30, 0, clWhite, clWhite},
    {"TransparentShowsBackground", 10, 20, 30, 0, RGB(0, 100, 200), RGB(0, 100, 200)},
    {"BlackAtAlpha128OverWhite", 0, 0, 0, 128, clWhite, RGB(127, 127, 127)},
    {"Channel200AtAlpha100OverWhite", 200, 200, 200, 100, clWhite, RGB(233, 233, 233)},
    {"RedAtAlpha128OverBlue", 255, 0, 0, 128, clBlue, RGB(128, 0, 127)},
    {"AlmostOpaqueTruncates", 100, 100, 100, 254, clWhite, RGB(100, 100, 100)},
};

// All cases side by side in one row, each over its own background.
TEST_F(PngLoaderTest, AlphaBlendsOverTheTargetsContent) {
  const int count = static_cast<int>(std::size(kBlends));
  PngPicture picture{.width = count, .height = 1, .colorType = kRgba};
  TBitmap target;
  // The target already has the picture's count x 1 size, so the background set for each pixel
  // below survives until the load composes over it.
  target.SetSize(count, 1);
  for (int i = 0; i < count; ++i) {
    const BlendCase& c = kBlends[i];
    picture.samples.insert(picture.samples.end(),
                           {unsigned(c.red), unsigned(c.green), unsigned(c.blue), unsigned(c.alpha)});
    target.Canvas()->SetPixel(i, 0, c.background);
  }
  LoadPngBitmap(Write("alpha.png", picture).string(), target);
  for (int i = 0; i < count; ++i) EXPECT_EQ(target.Canvas()->Pixel(i, 0), kBlends[i].expected) << kBlends[i].name;
}

// Every alpha value over white and over a colour, in each channel and at widths that leave one to three pixels after
// the last group of four: each channel shows (t * background + (255 - t) * colour) / 255, truncated, t = 255 - alpha.
TEST_F(PngLoaderTest, EveryAlphaBlendsEachChannelByTheFormula) {
  // Rows take these colours, covering both ends of the range and both sides of its midpoint.
  const unsigned colours[] = {0, 1, 127, 128, 254, 255};
  // With alpha 128, a white background and colour 0: t = 127, and the result is 127 * 255 / 255 =
  // 127.
  const auto blend = [](unsigned alpha, unsigned background, unsigned colour) {
    const unsigned t = 255 - alpha;
    return (t * background + (255 - t) * colour) / 255;
  };
  for (const int colorType : {kRgba, kGrayAlpha})
    for (const int width : {256, 257, 258, 259})
      for (const TColor background : {clWhite, RGB(40, 160, 90)}) {
        SCOPED_TRACE(testing::Message() << "colour type " << colorType << ", width " << width << ", background "
                                        << std::hex << background);
        const int height = static_cast<int>(std::size(colours));
        PngPicture picture{.width = width, .height = height, .colorType = colorType};
        std::vector<TColor> expected;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            // Alpha runs along the row, so widths 256 to 259 visit every alpha once and repeat up
            // to three of the first ones. For RGBA the channels get c, 255 - c and c / 2 so that
            // they differ; grey uses c for all three.
            const unsigned alpha = x % 256, c = colours[y];
            const unsigned red = c, green = colorType == kRgba ? 255 - c : c, blue = colorType == kRgba ? c / 2 : c;
            if (colorType == kRgba)
              picture.samples.insert(picture.samples.end(), {red, green, blue, alpha});
            else
              picture.samples.insert(picture.samples.end(), {c, alpha});
            expected.push_back(RGB(blend(alpha, GetRValue(background), red),
                                   blend(alpha, GetGValue(background), green),
                                   blend(alpha, GetBValue(background), blue)));
          }
        TBitmap target;
        // White cases load into a fresh bitmap and expect white behind transparent pixels; the
        // others first fill a bitmap of the picture's size.
        if (background != clWhite) {
          target.SetSize(width, height);
          target.Canvas()->Brush.Color = background;
          target.Canvas()->FillRect(Rect(0, 0, width, height));
        }
        LoadPngBitmap(Write("alphas.png", picture).string(), target);
        ASSERT_EQ(target.Width(), width);
        ASSERT_EQ(target.Height(), height);
        EXPECT_EQ(Pixels(target), expected);
      }
}

// Every decoded layout, each as a 2 x 1 picture over white.
struct LayoutCase {
  const char* name;
  PngPicture picture;
  TColor left, right;
};

// Greys scale by depth: 2-bit values 1 and 2 give 255 / 3 = 85 and 170. Sixteen-bit samples become
// the nearest value of v / 257: 0x1234 = 4660 gives 18.1, so 18; 0xFF00 gives 254.0; 0x807F =
// 32895 gives 128. Over white, grey 0 at alpha 128 gives 127. In RgbWithTransparency16, the pixel
// 0x0101 differs from the key only in its low byte, so the key must be matched on all 16 bits for
// that pixel to stay opaque at RGB(1, 2, 3).
const LayoutCase kLayouts[] = {
    {"Grey1", {.width = 2, .height = 1, .colorType = kGray, .bitDepth = 1, .samples = {1, 0}}, clWhite, clBlack},
    {"Grey2",
     {.width = 2, .height = 1, .colorType = kGray, .bitDepth = 2, .samples = {1, 2}},
     RGB(85, 85, 85),
     RGB(170, 170, 170)},
    {"Grey8", {.width = 2, .height = 1, .colorType = kGray, .samples = {7, 200}}, RGB(7, 7, 7), RGB(200, 200, 200)},
    // Low byte first after the swap: 0xFF00 is nearly white, 0x00FF nearly black.
    {"Grey16",
     {.width = 2, .height = 1, .colorType = kGray, .bitDepth = 16, .samples = {0xFF00, 0x00FF}},
     RGB(254, 254, 254),
     RGB(1, 1, 1)},
    {"GreyAlpha8",
     {.width = 2, .height = 1, .colorType = kGrayAlpha, .samples = {100, 255, 0, 128}},
     RGB(100, 100, 100),
     RGB(127, 127, 127)},
    {"GreyAlpha16",
     {.width = 2, .height = 1, .colorType = kGrayAlpha, .bitDepth = 16, .samples = {100 * 257, 0xFFFF, 0, 128 * 257}},
     RGB(100, 100, 100),
     RGB(127, 127, 127)},
    {"Rgb16",
     {.width = 2,
      .height = 1,
      .colorType = kRgb,
      .bitDepth = 16,
      .samples = {0x1234, 0xFF00, 0x00FF, 0, 0x807F, 0xFFFF}},
     RGB(18, 254, 1),
     RGB(0, 128, 255)},
    {"Rgba16",
     {.width = 2,
      .height = 1,
      .colorType = kRgba,
      .bitDepth = 16,
      .samples = {200 * 257, 200 * 257, 200 * 257, 100 * 257, 0x1234, 0, 0, 0xFFFF}},
     RGB(233, 233, 233),
     RGB(18, 0, 0)},
    // Transparency chunks: the matching value shows the background, any other value its colour.
    {"GreyWithTransparency2",
     {.width = 2, .height = 1, .colorType = kGray, .bitDepth = 2, .samples = {1, 2}, .transparent = {1}},
     clWhite,
     RGB(170, 170, 170)},
    {"GreyWithTransparency16",
     {.width = 2,
      .height = 1,
      .colorType = kGray,
      .bitDepth = 16,
      .samples = {0x1234, 0x1235},
      .transparent = {0x1234}},
     clWhite,
     RGB(18, 18, 18)},
    {"RgbWithTransparency8",
     {.width = 2, .height = 1, .colorType = kRgb, .samples = {1, 2, 3, 1, 2, 4}, .transparent = {1, 2, 3}},
     clWhite,
     RGB(1, 2, 4)},
    {"RgbWithTransparency16",
     {.width = 2,
      .height = 1,
      .colorType = kRgb,
      .bitDepth = 16,
      .samples = {0x0100, 0x0200, 0x0300, 0x0101, 0x0200, 0x0300},
      .transparent = {0x0100, 0x0200, 0x0300}},
     clWhite,
     RGB(1, 2, 3)},
    {"PaletteWithTransparency",
     {.width = 2,
      .height = 1,
      .colorType = kPalette,
      .samples = {0, 1},
      .palette = {10, 20, 30, 0, 0, 0},
      .paletteAlpha = {0, 128}},
     clWhite,
     RGB(127, 127, 127)},
};

class LayoutTest : public PngLoaderTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, RendersOverWhite) {
  TBitmap target;
  // A fresh target, so the transparent parts must come out white.
  LoadPngBitmap(Write("layout.png", GetParam().picture).string(), target);
  ASSERT_EQ(target.Width(), 2);
  ASSERT_EQ(target.Height(), 1);
  EXPECT_EQ(Pixels(target), (std::vector<TColor>{GetParam().left, GetParam().right}));
}

INSTANTIATE_TEST_SUITE_P(PngLoader, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The loader holds one picture at a time: nothing of an earlier load, good or failed, may reach the next.
TEST_F(PngLoaderTest, EachLoadShowsOnlyItsOwnPicture) {
  // A larger 16-bit RGBA picture is loaded first, so stale rows or samples from it would show in
  // the smaller paletted picture that follows.
  PngPicture large{.width = 5, .height = 4, .colorType = kRgba, .bitDepth = 16};
  large.samples.assign(5 * 4 * 4, 0x4000);
  const fs::path largePath = Write("large.png", large);
  const fs::path smallPath = Write("small.png", ThreeByTwoPalette(8));
  const fs::path cutPath = dir_ / "cut.png";
  // Noise cut inside its image data gives a load that fails part-way through.
  WriteBytes(cutPath, CutInsideImageData(WrittenBytes(dir_, NoisyRgb(60, 50))));

  TBitmap first, second;
  LoadPngBitmap(largePath.string(), first);
  LoadPngBitmap(smallPath.string(), second);
  EXPECT_EQ(second.Width(), 3);
  EXPECT_EQ(second.Height(), 2);
  EXPECT_EQ(Pixels(second), kThreeByTwoPaletteColours);

  TBitmap failed, after;
  // The failed load must leave nothing behind that alters the next good load.
  EXPECT_THROW(LoadPngBitmap(cutPath.string(), failed), Exception);
  LoadPngBitmap(smallPath.string(), after);
  EXPECT_EQ(after.Width(), 3);
  EXPECT_EQ(after.Height(), 2);
  EXPECT_EQ(Pixels(after), kThreeByTwoPaletteColours);
}

struct PlacementCase {
  const char* name;
  TRect rect;
};

class PlacementTest : public PngLoaderTest, public ::testing::WithParamInterface<PlacementCase> {};

// Whatever the rectangle's right and bottom say, the picture covers its own size at left, top and nothing else.
TEST_P(PlacementTest, PaintsThePictureSizeAtLeftAndTop) {
  const TRect rect = GetParam().rect;
  // ReadPngFile keeps the decoded picture and DrawPngPixels paints it later, so the read must come
  // first.
  ReadPngFile(Write("placed.png", ThreeByTwoRgb()).string());
  TBitmap canvas;
  PaintPattern(canvas, 7, 5);
  std::vector<TColor> expected = Pixels(canvas);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) expected[(rect.Top + y) * 7 + rect.Left + x] = kThreeByTwoColours[y * 3 + x];
  DrawPngPixels(*canvas.Canvas(), rect);
  EXPECT_EQ(Pixels(canvas), expected);
}

INSTANTIATE_TEST_SUITE_P(PngLoader, PlacementTest,
                         ::testing::Values(PlacementCase{"RightAndBottomFitThePicture", Rect(2, 1, 5, 3)},
                                           PlacementCase{"EmptyRectangle", Rect(2, 1, 2, 1)},
                                           PlacementCase{"RectangleBeyondTheCanvas", Rect(4, 3, 100, 100)},
                                           PlacementCase{"RectangleInsideOut", Rect(1, 2, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Every input that fuzzing found loads to a picture or fails with the reading error, leaving the target as it was.
TEST(PngFuzzRegressions, LoadOrFailCleanly) {
  int inputs = 0;
  // directory_iterator throws if the folder is missing, and the count below fails the test if the
  // folder holds no inputs.
  for (const auto& entry : std::filesystem::directory_iterator(FUZZ_REGRESSIONS_DIR "/png")) {
    SCOPED_TRACE(entry.path().string());
    TBitmap target;
    // A 2 x 1 target, whose width shows whether a failed load resized it.
    target.SetSize(2, 1);
    try {
      LoadPngBitmap(entry.path().string(), target);
      // A successful load must give a size that the budget accepts.
      EXPECT_TRUE(WithinPictureBudget(target.Width(), target.Height()));
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Error Reading File!");
      EXPECT_EQ(target.Width(), 2);
    }
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}
