// Runs the whole load, decode and composite, on arbitrary bytes. png_open_file serves the bytes as a C stream in
// place of the named file, so everything after the open is the loader as it ships, CRC checks included.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PngUnit.h"
#include "pnglib.h"

namespace {

const uint8_t* InputData = nullptr;
size_t InputSize = 0;
int OpenStreams = 0;

// Pictures the loader would decode but that take long to, slowing the search; the picture budget bounds their
// memory. Those over the budget still run, since the loader refuses them before allocating anything.
bool TooSlowToDecode(const uint8_t* data, size_t size) {
  constexpr uint64_t kMaxPixels = uint64_t{1} << 22;
  if (size < 24) return false;
  const auto bigEndian32 = [data](size_t at) {
    return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
  };
  const uint32_t width = bigEndian32(16), height = bigEndian32(20);
  return uint64_t{width} * height > kMaxPixels && WithinPictureBudget(width, height);
}

}  // namespace

FILE* png_open_file(const char*, const char* mode) {
  FILE* file = fmemopen(const_cast<uint8_t*>(InputData), InputSize, mode);
  if (file) ++OpenStreams;
  return file;
}

void png_close_file(FILE* file) {
  --OpenStreams;
  std::fclose(file);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (TooSlowToDecode(data, size)) return -1;
  InputData = data;
  InputSize = size;
  // Into a bitmap without pixels, as the picture display loads: a failed load leaves it without.
  TBitmap fresh;
  try {
    LoadPngBitmap("fuzz.png", fresh);
  } catch (const Exception&) {
    if (!fresh.Empty()) std::abort();
  }
  // Onto a bitmap with content.
  TBitmap target;
  target.SetSize(3, 2);
  target.Canvas()->SetPixel(1, 1, clNavy);
  TBitmap before(target);
  try {
    LoadPngBitmap("fuzz.png", target);
  } catch (const Exception& e) {
    // Only the two messages, and a failed load leaves the target as it was.
    if (e.Message != "Error Reading File!" && e.Message != "Error Opening File fuzz.png!") std::abort();
    if (target.Width() != 3 || target.Height() != 2) std::abort();
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        if (target.Canvas()->Pixel(x, y) != before.Canvas()->Pixel(x, y)) std::abort();
  }
  if (OpenStreams != 0) std::abort();
  return 0;
}
