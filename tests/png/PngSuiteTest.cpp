#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "PngFixtures.h"
#include "PngUnit.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuiteDir = PNGSUITE_DIR;

// The suite's deliberately broken pictures are those whose names begin with "x".
bool IsBroken(const std::string& relative) {
  return fs::path(relative).filename().string().starts_with('x');
}

// Pictures of the suite by path within it, valid or broken ones; one empty entry when the folder is missing, so that
// the test reports the failure.
std::vector<std::string> SuitePictures(bool broken) {
  std::vector<std::string> pictures;
  std::error_code error;
  if (fs::is_directory(kSuiteDir, error))
    for (const auto& entry : fs::recursive_directory_iterator(kSuiteDir)) {
      const std::string relative = fs::relative(entry.path(), kSuiteDir).generic_string();
      if (entry.is_regular_file() && entry.path().extension() == ".png" && IsBroken(relative) == broken)
        pictures.push_back(relative);
    }
  std::sort(pictures.begin(), pictures.end());
  if (pictures.empty()) pictures.push_back("");
  return pictures;
}

// A partial copy of the suite would still pass, with fewer cases.
TEST(PngSuiteFolder, HoldsEveryPicture) {
  EXPECT_EQ(SuitePictures(false).size(), 221u) << kSuiteDir;
  EXPECT_EQ(SuitePictures(true).size(), 14u) << kSuiteDir;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  if (info.param.empty()) return "SuiteMissing";
  std::string name = info.param.substr(0, info.param.size() - 4);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// What the target must show of a picture decoded by Qt: each 16-bit sample reduced to the nearest 8-bit value and
// the result composed over the background as (background * (255 - alpha) + picture * alpha) / 255.
std::vector<TColor> ExpectedOver(TColor background, const QImage& decoded) {
  const QImage image = decoded.convertToFormat(QImage::Format_RGBA64);
  const auto to8 = [](unsigned v) { return static_cast<int>(std::lround(v / 257.0)); };
  std::vector<TColor> pixels;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = to8(row[x].alpha());
      const auto over = [alpha](int back, int picture) { return (back * (255 - alpha) + picture * alpha) / 255; };
      pixels.push_back(RGB(over(GetRValue(background), to8(row[x].red())),
                           over(GetGValue(background), to8(row[x].green())),
                           over(GetBValue(background), to8(row[x].blue()))));
    }
  }
  return pixels;
}

uint32_t BigEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

// Qt 6.4 shifts the rows of 16-bit colour pictures with a transparency chunk, so for those the reference is Qt's
// decode of the file without the chunk, with the chunk's colour made transparent here.
QImage DecodeWithQt(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  const bool wideColour = bytes.size() > 33 && BigEndian(bytes, 24, 1) == 16 && BigEndian(bytes, 25, 1) == 2;
  std::string withoutKey = bytes.substr(0, 8);
  int keyRed = -1, keyGreen = -1, keyBlue = -1;
  for (size_t at = 8; wideColour && at + 12 <= bytes.size(); at += 12 + BigEndian(bytes, at, 4)) {
    const size_t length = BigEndian(bytes, at, 4);
    if (bytes.compare(at + 4, 4, "tRNS") != 0) {
      withoutKey += bytes.substr(at, 12 + length);
    } else {
      keyRed = BigEndian(bytes, at + 8, 2);
      keyGreen = BigEndian(bytes, at + 10, 2);
      keyBlue = BigEndian(bytes, at + 12, 2);
    }
  }
  if (keyRed < 0) return QImage(QString::fromStdString(path.string()));
  QImage image = QImage::fromData(QByteArray::fromStdString(withoutKey)).convertToFormat(QImage::Format_RGBA64);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgba64*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x].red() == keyRed && row[x].green() == keyGreen && row[x].blue() == keyBlue) row[x].setAlpha(0);
  }
  return image;
}

class PngSuiteValidTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PngSuiteValidTest, MatchesAnIndependentDecode) {
  if (GetParam().empty()) FAIL() << "no PngSuite at " << kSuiteDir;
  const fs::path path = kSuiteDir / GetParam();
  const QImage reference = DecodeWithQt(path);
  ASSERT_FALSE(reference.isNull()) << "Qt cannot read " << path;

  // A fresh bitmap, as the picture display passes, and one already coloured at the picture's size, where every
  // transparent pixel shows.
  for (const TColor background : {clWhite, RGB(40, 160, 90)}) {
    SCOPED_TRACE(background == clWhite ? "over a fresh bitmap" : "over a coloured bitmap");
    TBitmap target;
    if (background != clWhite) {
      target.SetSize(reference.width(), reference.height());
      target.Canvas()->Brush.Color = background;
      target.Canvas()->FillRect(Rect(0, 0, reference.width(), reference.height()));
    }
    LoadPngBitmap(path.string(), target);
    ASSERT_EQ(target.Width(), reference.width());
    ASSERT_EQ(target.Height(), reference.height());
    const std::vector<TColor> expected = ExpectedOver(background, reference), actual = Pixels(target);
    const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin());
    if (mismatch.first != expected.end()) {
      const auto at = mismatch.first - expected.begin();
      ADD_FAILURE() << std::inner_product(expected.begin(), expected.end(), actual.begin(), 0, std::plus<>(),
                                          std::not_equal_to<>())
                    << " pixels differ; the first at (" << at % target.Width() << ", " << at / target.Width()
                    << "): expected " << std::hex << *mismatch.first << ", got " << *mismatch.second;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteValidTest, ::testing::ValuesIn(SuitePictures(false)), TestName);

class PngSuiteBrokenTest : public PngTempDirTest, public ::testing::WithParamInterface<std::string> {};

// A copy in a temporary folder shows that the file is closed: it can be deleted at once.
TEST_P(PngSuiteBrokenTest, GivesReadingErrorAndClosesTheFile) {
  if (GetParam().empty()) FAIL() << "no PngSuite at " << kSuiteDir;
  const fs::path copy = dir_ / fs::path(GetParam()).filename();
  fs::copy_file(kSuiteDir / GetParam(), copy);
  ExpectFailedLoad(copy, "Error Reading File!");
  EXPECT_TRUE(fs::remove(copy));
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteBrokenTest, ::testing::ValuesIn(SuitePictures(true)), TestName);

}  // namespace
