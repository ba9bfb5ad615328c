// Picture files: JPEG decoding, the first frame of a GIF, and a picture control's load by the file's extension.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "Form.h"
#include "GIFImage.h"
#include "Image.h"
#include "JPEGImage.h"
#include "PictureFile.h"
#include "PictureWriter.h"
#include "TestSupport.h"

namespace {

// JPEG is lossy: a colour counts as kept when every channel lies within a few steps.
::testing::AssertionResult Near(TColor actual, TColor expected) {
  // Compares only the three low bytes of the two colours, one at a time. A difference above 6 in
  // any of them fails the check, so 250 against 255 passes and 248 against 255 fails.
  for (int shift : {0, 8, 16}) {
    if (std::abs(((actual >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 6)
      return ::testing::AssertionFailure() << std::hex << "colour " << actual << ", expected about " << expected;
  }
  // The highest byte is never compared, so colours that differ only there still count as near.
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(JPEGImage, DecodesEveryColourSpaceAtFullSize) {
  TempDir dir;
  // Quadrants red, green, blue and white show both the row order and the channel order.
  auto quadrant = [](int x, int y) {
    // The index is (lower half) * 2 + (right half). So (24,8) gives 0*2+1 = 1, lime, and (8,24)
    // gives 1*2+0 = 2, blue.
    const TColor colours[] = {clRed, clLime, clBlue, clWhite};
    return colours[(y >= 16) * 2 + (x >= 16)];
  };
  // Each case pairs a JPEG colour kind with a writer of one pixel's samples and the colour
  // expected back at a point.
  const struct {
    const char* name;
    JpegColours colours;
    PixelSamples pixel;
    std::function<TColor(int, int)> expected;
  } cases[] = {
      {"rgb", JpegColours::Rgb,
       [&](int x, int y, uint8_t* s) {
         const TColor c = quadrant(x, y);
         // The samples go in red, green, blue order.
         s[0] = GetRValue(c), s[1] = GetGValue(c), s[2] = GetBValue(c);
       },
       quadrant},
      {"grey", JpegColours::Grey, [](int, int y, uint8_t* s) { s[0] = y < 16 ? 40 : 200; },
       [](int, int y) { return y < 16 ? RGB(40, 40, 40) : RGB(200, 200, 200); }},
      // Inverted CMYK, as image editors write it: 255 is no ink.
      {"cmyk", JpegColours::Cmyk,
       [](int x, int, uint8_t* s) {
         // Left half: cyan 255 and black 255 mean no ink, while magenta and yellow at 0 are full
         // ink, giving red. Right half: only black at 127 is inked, giving the grey 127.
         s[0] = 255, s[1] = x < 16 ? 0 : 255, s[2] = x < 16 ? 0 : 255, s[3] = x < 16 ? 255 : 127;
       },
       [](int x, int) { return x < 16 ? clRed : RGB(127, 127, 127); }},
  };
  for (const auto& c : cases) {
    const std::string path = dir / (std::string(c.name) + ".jpg");
    // The picture is 32 by 32, so every sampled point lies 8 pixels from each quadrant boundary it
    // is near, well clear of the blurring at colour edges.
    WriteJpeg(path, 32, 32, c.colours, c.pixel);
    TJPEGImage jpeg;
    jpeg.LoadFromFile(path);
    ASSERT_EQ(jpeg.Width(), 32) << c.name;
    ASSERT_EQ(jpeg.Height(), 32) << c.name;
    // One point in each quadrant, in the order top-left, top-right, bottom-left, bottom-right.
    for (auto [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}})
      EXPECT_TRUE(Near(PixelAt(jpeg.Bitmap(), x, y), c.expected(x, y))) << c.name << " at " << x << "," << y;
  }
}

TEST(JPEGImage, AFileThatCannotBeDecodedRaisesAndKeepsThePicture) {
  TempDir dir;
  // Seven by five is a size no empty or default picture has, so a kept picture can be recognised.
  WriteJpeg(dir / "good.jpg", 7, 5, JpegColours::Grey, [](int, int, uint8_t* s) { *s = 0; });
  WriteFile(dir / "text.jpg", "not a picture");
  WriteFile(dir / "empty.jpg", "");
  TJPEGImage jpeg;
  jpeg.LoadFromFile(dir / "good.jpg");
  for (const char* name : {"text.jpg", "empty.jpg"}) {
    // After each failed decode the width still reads 7, the good picture's.
    EXPECT_THROW(jpeg.LoadFromFile(dir / name), EJPEG) << name;
    EXPECT_EQ(jpeg.Width(), 7) << name;
  }
  try {
    jpeg.LoadFromFile(dir / "missing.jpg");
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, "Cannot open file " + dir / "missing.jpg");
  }
  // The height is still 5 after the missing file as well.
  EXPECT_EQ(jpeg.Height(), 5);
}

TEST(JPEGImage, ACutOffFileShowsWhatItHolds) {
  TempDir dir;
  // Red above, noise below, so that most of the data lies in the lower half, which the cut takes away.
  WriteJpeg(dir / "whole.jpg", 64, 64, JpegColours::Rgb, [](int x, int y, uint8_t* s) {
    const bool noise = y >= 32;
    // The upper 32 rows are pure red. The lower rows vary per pixel: at (1,40), red is (37 + 3640)
    // % 256 = 93 and green is 520 % 256 = 8.
    s[0] = noise ? (x * 37 + y * 91) % 256 : 255, s[1] = noise ? (x * y * 13) % 256 : 0, s[2] = 0;
  });
  const std::string bytes = ReadFile(dir / "whole.jpg");
  // Keeps the first two thirds of the bytes; for a 3000-byte file that would be 2000.
  WriteFile(dir / "cut.jpg", bytes.substr(0, bytes.size() * 2 / 3));
  TJPEGImage jpeg;
  // Nothing may be thrown here: a truncated file still loads.
  jpeg.LoadFromFile(dir / "cut.jpg");
  EXPECT_EQ(jpeg.Width(), 64);
  // (1,1) lies in the red upper half. Its data comes first in the file and so survives the cut.
  EXPECT_TRUE(Near(PixelAt(jpeg.Bitmap(), 1, 1), clRed));
}

TEST(GIFImage, TheFirstFrameIsDrawnOnTheLogicalScreen) {
  TempDir dir;
  // The frame is 4 by 3 at (5,2), index 1 (lime), covering x 5 to 8 and y 2 to 4 of the screen.
  GifFrame first = Solid(5, 2, 4, 3, 1);
  first.pixels[0] = 0;  // top-left red, the rest green
  first.pixels[5] = 3;  // one transparent pixel
  // Index 3 is marked transparent, so the pixel holding it at screen (6,3) must show the
  // background.
  first.transparent = 3;
  // The screen is 20 by 10. The second frame would cover it all in index 2, blue.
  WriteGif(dir / "a.gif", 20, 10, {first, Solid(0, 0, 20, 10, 2)});
  TGIFImage gif;
  gif.LoadFromFile(dir / "a.gif");
  const TBitmap& b = gif.Bitmap();
  ASSERT_EQ(b.Width(), 20);
  ASSERT_EQ(b.Height(), 10);
  const struct {
    const char* where;
    int x, y;
    TColor colour;
  } pixels[] = {
      {"outside the frame", 0, 0, clWhite},       {"frame's first pixel", 5, 2, clRed}, {"frame", 8, 4, clLime},
      {"transparent pixel", 6, 3, clWhite},       {"below the frame", 6, 5, clWhite},   {"right of it", 9, 2, clWhite},
      {"second frame not drawn", 19, 9, clWhite},
  };
  // (8,4) is the frame's last column and row. (9,2) and (6,5) lie just past its right and bottom
  // edges.
  for (const auto& p : pixels) EXPECT_EQ(PixelAt(b, p.x, p.y), p.colour) << p.where;
}

TEST(GIFImage, AnInterlacedFrameKeepsItsRowOrder) {
  TempDir dir;
  // Two wide, eleven high, no transparent index, interlaced. The writer stores the rows in passes
  // starting at rows 0, 4, 2 and 1.
  GifFrame frame{0, 0, 2, 11, {}, -1, true};
  // Row y gets index y % 3. Stored row order is 0, 8, 4, 2, 6, 10, 1, 3, ..., so a reader that
  // drew rows as stored would paint row 1 blue (row 8's index 2) instead of lime.
  for (int y = 0; y < 11; ++y) frame.pixels.insert(frame.pixels.end(), 2, static_cast<uint8_t>(y % 3));
  WriteGif(dir / "i.gif", 2, 11, {frame});
  TGIFImage gif;
  gif.LoadFromFile(dir / "i.gif");
  const TColor byIndex[] = {clRed, clLime, clBlue};
  for (int y = 0; y < 11; ++y) EXPECT_EQ(PixelAt(gif.Bitmap(), 1, y), byIndex[y % 3]) << "row " << y;
}

TEST(GIFImage, OnlyTheFirstFrameMustBeWhole) {
  TempDir dir;
  // Two screen-sized frames: red, then lime.
  WriteGif(dir / "two.gif", 16, 16, {Solid(0, 0, 16, 16, 0), Solid(0, 0, 16, 16, 1)});
  const std::string two = ReadFile(dir / "two.gif");
  WriteGif(dir / "one.gif", 16, 16, {Solid(0, 0, 16, 16, 0)});
  const std::string one = ReadFile(dir / "one.gif");
  // Dropping the last 8 bytes cuts into the last frame: the second of two here, but the only one
  // in the file below.
  WriteFile(dir / "second cut.gif", two.substr(0, two.size() - 8));
  WriteFile(dir / "first cut.gif", one.substr(0, one.size() - 8));
  // The first 13 bytes hold the header and screen description, and the next 12 the four-entry
  // colour map (4 × 3). Then the trailer byte follows with no frame at all.
  WriteFile(dir / "no frame.gif", one.substr(0, 13 + 12) + ";");  // header, screen, colour map, end
  WriteFile(dir / "text.gif", "GIF? no");

  TGIFImage gif;
  gif.LoadFromFile(dir / "second cut.gif");
  // The whole first frame is drawn, so red shows even at the far corner.
  EXPECT_EQ(PixelAt(gif.Bitmap(), 15, 15), clRed);
  for (const char* name : {"first cut.gif", "no frame.gif", "text.gif"}) {
    EXPECT_THROW(gif.LoadFromFile(dir / name), GIFException) << name;
    // After each failure the width stays 16, from the earlier successful load.
    EXPECT_EQ(gif.Width(), 16) << name;
  }
  // A missing file raises the file-open error rather than GIFException.
  EXPECT_THROW(gif.LoadFromFile(dir / "missing.gif"), EFOpenError);
}

TEST(PictureFile, TheKindIsChosenByTheLastExtensionWithoutRegardToCase) {
  const struct {
    const char* path;
    TGraphicKind kind;
  } cases[] = {
      {"/g/a.bmp", TGraphicKind::Bitmap},
      {"/g/a.BMP", TGraphicKind::Bitmap},
      {"/g/a.Ico", TGraphicKind::Icon},
      {"/g/a.wmf", TGraphicKind::Metafile},
      {"/g/a.EMF", TGraphicKind::Metafile},
      {"/g/a.jpg", TGraphicKind::JPEG},
      {"/g/a.JPEG", TGraphicKind::JPEG},
      {"/g/a.gif", TGraphicKind::GIF},
      {"/g/a.bmp.gif", TGraphicKind::GIF},
      {"/g/a.gif.bmp", TGraphicKind::Bitmap},
      {"/g/a.png", TGraphicKind::None},
      {"/g/a.bmpx", TGraphicKind::None},
      {"/g/abmp", TGraphicKind::None},
      {"/g/a.", TGraphicKind::None},
      {"/g.bmp/a", TGraphicKind::None},
      {"/g/", TGraphicKind::None},
      {"", TGraphicKind::None},
  };
  // Only the text after the last dot of the last path part counts. So "a.bmp.gif" is GIF,
  // "/g.bmp/a" has no kind, and an empty, unknown or lengthened extension gives None.
  for (const auto& c : cases) EXPECT_EQ(GraphicKindOf(c.path), c.kind) << c.path;
}

TEST(PictureFile, AnImageKeepsItsPictureUnlessTheLoadSucceeds) {
  TempDir dir;
  // Saves an all-black picture 4 high and of the given width through Qt's writer for the named
  // format.
  auto save = [&](const char* name, int width, const char* format) {
    QImage picture(QSize(width, 4), QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir / name), format)) << name;
  };
  save("a.bmp", 3, "BMP");
  save("a.png", 9, "PNG");
  // A 16 by 16 icon, transparent apart from one blue pixel at (2,2).
  QImage icon(QSize(16, 16), QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  icon.setPixel(2, 2, qRgb(0, 0, 255));
  ASSERT_TRUE(icon.save(QString::fromStdString(dir / "a.ico"), "ICO"));
  WriteJpeg(dir / "a.jpeg", 5, 4, JpegColours::Grey, [](int, int, uint8_t* s) { *s = 0; });
  // The extension is upper case, so the load by extension must ignore case too.
  WriteGif(dir / "a.GIF", 6, 4, {Solid(0, 0, 6, 4, 0)});
  // These are JPEG bytes under a .bmp name. The kind follows the extension, so the bitmap reader
  // gets them and rejects them.
  WriteFile(dir / "jpeg.bmp", ReadFile(dir / "a.jpeg"));
  WriteFile(dir / "a.wmf", "metafile");

  TForm form;
  auto* image = form.Make<TImage>(&form, "image");
  const struct {
    const char* name;
    int width;            // of the picture shown afterwards; 1 is the picture held before
    const char* failure;  // the start of the error's message
  } cases[] = {
      {"a.bmp", 3, nullptr},
      {"a.ico", 16, nullptr},
      {"a.jpeg", 5, nullptr},
      {"a.GIF", 6, nullptr},
      {"jpeg.bmp", 1, "Bitmap image is not valid"},
      {"a.wmf", 1, "Metafile is not valid"},
      {"a.png", 1, "Unknown picture file extension (.png)"},
      {"none", 1, "Unknown picture file extension ()"},
      {"gone.bmp", 1, "Cannot open file "},
  };
  for (const auto& c : cases) {
    // A fresh 1 by 1 picture before each load shows whether a failed load left the previous
    // picture in place.
    image->Picture().SetSize(1, 1);
    try {
      image->LoadFromFile(dir / c.name);
      // Reached only when the load succeeded, which only the cases without a failure text expect.
      EXPECT_EQ(c.failure, nullptr) << c.name;
    } catch (const Exception& e) {
      ASSERT_NE(c.failure, nullptr) << c.name << ": " << e.Message;
      // Only the start of the message is compared, because "Cannot open file " is followed by the
      // path.
      EXPECT_TRUE(e.Message.starts_with(c.failure)) << c.name << ": " << e.Message;
    }
    EXPECT_EQ(image->Picture().Width(), c.width) << c.name;
  }
  image->LoadFromFile(dir / "a.ico");
  EXPECT_EQ(PixelAt(image->Picture(), 2, 2), clBlue);
  EXPECT_EQ(PixelAt(image->Picture(), 3, 3), clWhite);  // transparent: flattened onto white

  // Clearing leaves an empty picture of width 0.
  image->ClearPicture();
  EXPECT_TRUE(image->Picture().Empty());
  EXPECT_EQ(image->Picture().Width(), 0);
}
