#pragma once
// Pictures and checks for the loader's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics.h"

// A picture to write as PNG, one entry per sample (16-bit samples as their full value), rows from the top.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colorType = 0;
  int bitDepth = 8;
  std::vector<unsigned> samples;
  std::vector<uint8_t> palette;       // red, green, blue per entry
  std::vector<uint8_t> paletteAlpha;  // transparency chunk of a palette picture
  std::vector<unsigned> transparent;  // transparency chunk of a grey (one value) or colour (three values) picture
  bool interlaced = false;
};

void WritePng(const std::filesystem::path& path, const PngPicture& picture);

// The bytes of a PNG file assembled by hand, for headers that libpng would refuse to write: the signature, an IHDR
// with the given fields, one IDAT holding imageData compressed, and IEND.
std::string AssemblePng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::string& imageData);

// Cuts the file halfway through its first image data chunk.
std::string CutInsideImageData(const std::string& png);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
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
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Write(const std::string& name, const PngPicture& picture);
  // Loads path into a target that already shows a pattern, expecting the load to fail with message and to leave
  // the target and the file alone.
  void ExpectFailedLoad(const std::filesystem::path& path, const std::string& message);

  std::filesystem::path dir_;
};
