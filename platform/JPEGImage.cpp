#include "JPEGImage.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (a picture cut short, say) are not fatal: what could be read is shown, the rest stays grey.
void IgnoreMessage(j_common_ptr) {}

// The decompressor and its error manager; destroying a structure that was never created is harmless.
struct Decompressor {
  jpeg_decompress_struct info{};
  JpegError error{};
  Decompressor() {
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = ErrorExit;
    error.mgr.output_message = IgnoreMessage;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

// A CMYK row, stored inverted as the programs that write CMYK JPEG files do, into the bitmap's blue, green, red row.
void StoreCmykRow(const JSAMPLE* in, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x, in += 4, out += 3) {
    const unsigned k = in[3];
    out[0] = static_cast<uint8_t>(in[2] * k / 255);
    out[1] = static_cast<uint8_t>(in[1] * k / 255);
    out[2] = static_cast<uint8_t>(in[0] * k / 255);
  }
}

// libjpeg's errors come back here by longjmp, so this frame owns nothing with a destructor; the row buffer is
// libjpeg's own and goes with the decompressor. Grey and colour pictures decode straight into the bitmap's rows, in
// its blue, green, red order.
bool Decode(Decompressor& d, std::string_view bytes, TBitmap& out) {
  jpeg_decompress_struct& info = d.info;
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!WithinPictureBudget(info.image_width, info.image_height)) {
    std::snprintf(d.error.message, sizeof d.error.message, "JPEG image too large (%u x %u)", info.image_width,
                  info.image_height);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  out.SetSizeForOverwrite(width, static_cast<int>(info.output_height));
  JSAMPARRAY cmykRow =
      cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * 4, 1) : nullptr;
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (cmyk) {
      jpeg_read_scanlines(&info, cmykRow, 1);
      StoreCmykRow(cmykRow[0], width, out.ScanLine(y));
    } else {
      JSAMPROW row = out.ScanLine(y);
      jpeg_read_scanlines(&info, &row, 1);
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

void TJPEGImage::LoadFromFile(const AnsiString& path) {
  const std::string bytes = ReadFileBytes(path);
  TBitmap decoded;
  Decompressor d;
  if (!Decode(d, bytes, decoded)) throw EJPEG(d.error.message);
  bitmap_ = std::move(decoded);
}
