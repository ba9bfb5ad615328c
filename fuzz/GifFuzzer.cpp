// Runs the GIF picture's load on arbitrary bytes. A load either gives a picture of the logical screen's size within
// the budget or fails with GIFException and keeps the picture empty.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "GIFImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The logical screen's width and height follow the six bytes of the signature.
  if (size >= 10 && TooSlowToDecode(data[6] | data[7] << 8, data[8] | data[9] << 8)) return -1;
  const std::string path = WriteFuzzFile("fuzz.gif", data, size);
  TGIFImage gif;
  try {
    gif.LoadFromFile(path);
    if (!WithinPictureBudget(gif.Width(), gif.Height())) std::abort();
    if (gif.Width() != (data[6] | data[7] << 8) || gif.Height() != (data[8] | data[9] << 8)) std::abort();
  } catch (const GIFException&) {
    if (gif.Width() != 0 || gif.Height() != 0) std::abort();
  }
  return 0;
}
