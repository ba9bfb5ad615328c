#pragma once
// Checks for the loader's tests; the pictures they load come from PictureWriter.h.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics.h"
#include "PictureWriter.h"
#include "TempDir.h"

std::string ReadBytes(const std::filesystem::path& path);

// True while some descriptor of this process is open on path.
bool IsOpenInProcess(const std::filesystem::path& path);

// Every pixel, rows from the top.
std::vector<TColor> Pixels(const TBitmap& bitmap);
// A bitmap whose every pixel differs from white and from its neighbours, to show what a load leaves untouched.
void PaintPattern(TBitmap& bitmap, int width, int height);

// Each test in a fresh temporary folder.
class PngTempDirTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const PngPicture& picture);
  // Loads path into a target that already shows a pattern, expecting the load to fail with message and to leave
  // the target and the file alone.
  void ExpectFailedLoad(const std::filesystem::path& path, const std::string& message);

  TempDir temp_;
  const std::filesystem::path dir_{temp_.Path()};
};
