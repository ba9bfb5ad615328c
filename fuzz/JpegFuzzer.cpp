// Runs the JPEG picture's load on arbitrary bytes. A load either gives a picture within the budget or fails with
// EJPEG and keeps the picture empty.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>  // after cstdio, which declares the FILE it needs

#include "FuzzFile.h"
#include "JPEGImage.h"

namespace {

struct HeaderError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void HeaderErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<HeaderError*>(info->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

// The picture's size as its header gives it; 0 x 0 when libjpeg cannot read the header. Every error longjmps back
// into this frame, so it holds nothing with a destructor.
bool ReadSize(jpeg_decompress_struct& info, const uint8_t* data, size_t size) {
  if (setjmp(reinterpret_cast<HeaderError*>(info.err)->jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  return true;
}

bool SlowPicture(const uint8_t* data, size_t size) {
  jpeg_decompress_struct info{};
  HeaderError error{};
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = HeaderErrorExit;
  error.mgr.output_message = Quiet;
  const bool read = ReadSize(info, data, size);
  const bool slow = read && TooSlowToDecode(info.image_width, info.image_height);
  jpeg_destroy_decompress(&info);
  return slow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SlowPicture(data, size)) return -1;
  const std::string path = WriteFuzzFile("fuzz.jpg", data, size);
  TJPEGImage jpeg;
  try {
    jpeg.LoadFromFile(path);
    if (!WithinPictureBudget(jpeg.Width(), jpeg.Height())) std::abort();
  } catch (const EJPEG&) {
    if (jpeg.Width() != 0 || jpeg.Height() != 0) std::abort();
  }
  return 0;
}
