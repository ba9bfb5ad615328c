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

// One decoded row into the bitmap's blue, green, red row.
void StoreRow(const JSAMPLE* in, J_COLOR_SPACE space, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    switch (space) {
      case JCS_GRAYSCALE:
        out[0] = out[1] = out[2] = in[x];
        break;
      case JCS_CMYK: {
        // Stored inverted, as the programs that write CMYK JPEG files do.
        const JSAMPLE* p = in + x * 4;
        const unsigned k = p[3];
        out[0] = static_cast<uint8_t>(p[2] * k / 255);
        out[1] = static_cast<uint8_t>(p[1] * k / 255);
        out[2] = static_cast<uint8_t>(p[0] * k / 255);
        break;
      }
      default: {
        const JSAMPLE* p = in + x * 3;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
      }
    }
  }
}

// libjpeg's errors come back here by longjmp, so this frame owns nothing with a destructor; the row buffer is
// libjpeg's own and goes with the decompressor.
bool Decode(Decompressor& d, std::string_view bytes, TBitmap& out) {
  jpeg_decompress_struct& info = d.info;
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      info.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      info.out_color_space = JCS_CMYK;
      break;
    default:
      info.out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  out.SetSize(width, static_cast<int>(info.output_height));
  JSAMPARRAY row =
      info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * info.output_components, 1);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    StoreRow(row[0], info.out_color_space, width, out.ScanLine(y));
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
  bitmap_ = decoded;
}
