#pragma once
// Picture files for the demo, the tests, the benchmarks and the fuzz seeds, written by libpng, libjpeg and giflib
// themselves, or byte by byte where those libraries have no writer (BMP, ICO) or refuse what a test needs. Each writer
// throws std::runtime_error naming the file when it cannot write it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Fills the samples of the pixel at x, y (y from the top) in the order the format stores them; samples has room for
// four, and what the format does not hold is left out.
using PixelSamples = std::function<void(int x, int y, uint8_t* samples)>;

// PNG

// A picture to write as PNG, one entry per sample (16-bit samples as their full value), rows from the top.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colorType = 0;
  int bitDepth = 8;
  std::vector<unsigned> samples{};
  std::vector<uint8_t> palette{};       // red, green, blue per entry
  std::vector<uint8_t> paletteAlpha{};  // transparency chunk of a palette picture
  std::vector<unsigned> transparent{};  // transparency chunk of a grey (one value) or colour (three values) picture
  bool interlaced = false;
};

void WritePng(const std::filesystem::path& path, const PngPicture& picture);
// The same with rows already packed as the file holds them, for pictures too large for one entry per sample;
// picture.samples is not read.
void WritePngRows(const std::filesystem::path& path, const PngPicture& picture,
                  const std::vector<const uint8_t*>& rows);

// The bytes of a PNG file assembled by hand, for headers that libpng would refuse to write: the signature, an IHDR
// with the given fields, one IDAT holding imageData compressed, and IEND.
std::string AssemblePng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::string& imageData);

// Cuts the file halfway through its first image data chunk.
std::string CutInsideImageData(const std::string& png);

// JPEG

// The colour space of the samples given; the value is the number of samples per pixel.
enum class JpegColours { Grey = 1, Rgb = 3, Cmyk = 4 };

struct JpegOptions {
  int quality = 95;
  bool progressive = false;
};

void WriteJpeg(const std::filesystem::path& path, int width, int height, JpegColours colours, const PixelSamples& pixel,
               JpegOptions options = {});

// GIF

struct GifColour {
  uint8_t red, green, blue;
};

struct GifFrame {
  int left, top, width, height;
  std::vector<uint8_t> pixels;  // colour indices, row by row
  int transparent = -1;         // a graphic control block naming it precedes the frame
  bool interlace = false;
  int delay = 0;          // hundredths of a second, in the graphic control block
  bool localMap = false;  // the frame carries the global colour map again as its own
};

// A frame of one colour index.
GifFrame Solid(int left, int top, int width, int height, uint8_t index);

// Red, green, blue and black: the colour map unless one is given.
const std::vector<GifColour>& PrimaryColours();

// A GIF file with a global colour map (of a power of two entries) and the frames in order; interlaced frames are
// given in picture row order and written in the interlace passes. It is GIF89a when a frame has a transparent index,
// whose graphic control block needs that version, and GIF87a otherwise.
void WriteGif(const std::filesystem::path& path, int width, int height, const std::vector<GifFrame>& frames,
              const std::vector<GifColour>& colours = PrimaryColours());

// BMP and ICO

// A BMP with a BITMAPINFOHEADER; the palette and the masks follow it, then data, whatever the header says.
struct BmpPicture {
  int width = 0;
  int height = 0;  // negative for rows stored from the top
  int bitsPerPixel = 24;
  std::string data{};
  uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t imageSize = 0;    // the header's claim of the data's size
  int pixelsPerMetre = 0;
  std::vector<uint32_t> palette{};  // 0x00RRGGBB per entry; the header counts them
  std::vector<uint32_t> masks{};    // red, green and blue bit masks
};

std::string BmpBytes(const BmpPicture& picture);
void WriteBmp(const std::filesystem::path& path, const BmpPicture& picture);

// Uncompressed pixel rows as a BMP of that height stores them (from the bottom unless height is negative), each
// padded to four bytes. Up to 8 bits, pixel gives the palette index in samples[0]; above, the pixel's bytes in file
// order (blue first).
std::string BmpRows(int width, int height, int bitsPerPixel, const PixelSamples& pixel);

// An icon of one square 32-bit image: pixels holds 0xAARRGGBB values in stored row order (from the bottom), and its
// transparency mask is all clear.
std::string IconBytes(int side, const std::vector<uint32_t>& pixels);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
