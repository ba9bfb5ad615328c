// Runs the picture holder's load by extension on arbitrary bytes, once as a bitmap (.bmp) and once as an icon
// (.ico). Each load either gives a picture within the budget or fails with EInvalidGraphic.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "PictureFile.h"

namespace {

uint32_t Little(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// A bitmap's size from its headers: the old core header holds 16-bit sides, the others 32-bit ones.
bool SlowBitmap(const uint8_t* data, size_t size) {
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  if (Little(data + 14, 4) == 12) return TooSlowToDecode(Little(data + 18, 2), Little(data + 20, 2));
  const int64_t width = static_cast<int32_t>(Little(data + 18, 4)), height = static_cast<int32_t>(Little(data + 22, 4));
  return TooSlowToDecode(width < 0 ? -width : width, height < 0 ? -height : height);
}

void Load(const char* name, const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile(name, data, size);
  try {
    const TBitmap bitmap = LoadGraphicFile(path);
    if (!WithinPictureBudget(bitmap.Width(), bitmap.Height())) std::abort();
  } catch (const EInvalidGraphic&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SlowBitmap(data, size)) return -1;
  Load("fuzz.bmp", data, size);
  Load("fuzz.ico", data, size);
  return 0;
}
