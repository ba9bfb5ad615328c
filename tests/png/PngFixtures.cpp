/*
 * Helpers for the loader's tests: reading a file whole, asking /proc/self/fd whether this process
 * still holds a path open, flattening a bitmap to its colours row by row, and painting a distinct
 * pattern. ExpectFailedLoad ties them together. It paints a target and snapshots its colours, runs
 * a load that must throw, then checks the size, the colours and the open descriptors.
 */
#include "PngFixtures.h"

#include "PngUnit.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

bool IsOpenInProcess(const fs::path& path) {
  // Compared against the absolute targets of the fd links; the weak form also works for a file
  // that no longer exists.
  const fs::path wanted = fs::weakly_canonical(path);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == wanted) return true;
  }
  return false;
}

std::vector<TColor> Pixels(const TBitmap& bitmap) {
  std::vector<TColor> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Each scan line is read as three bytes per pixel in blue, green, red order, hence the
      // reversed arguments to RGB.
      const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
      pixels.push_back(RGB(p[2], p[1], p[0]));
    }
  return pixels;
}

void PaintPattern(TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.Canvas()->SetPixel(x, y, RGB(10 + 20 * x, 30 + 40 * y, 90));
}

fs::path PngTempDirTest::Write(const std::string& name, const PngPicture& picture) {
  WritePng(dir_ / name, picture);
  return dir_ / name;
}

void PngTempDirTest::ExpectFailedLoad(const fs::path& path, const std::string& message) {
  TBitmap target;
  PaintPattern(target, 5, 3);
  const std::vector<TColor> before = Pixels(target);
  try {
    LoadPngBitmap(path.string(), target);
    ADD_FAILURE() << "the load succeeded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, message);
  }
  EXPECT_EQ(target.Width(), 5);
  EXPECT_EQ(target.Height(), 3);
  EXPECT_EQ(Pixels(target), before);
  EXPECT_FALSE(IsOpenInProcess(path));
}
