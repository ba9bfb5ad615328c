#include "PictureFiles.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr openForWriting(const std::filesystem::path& path) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path.string());
  return file;
}

void closeChecked(FilePtr file, const std::filesystem::path& path) {
  if (std::fclose(file.release()) != 0) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> packedRows(const Canvas& canvas, bool withAlpha) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(canvas.width()) * canvas.height() * (withAlpha ? 4 : 3));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba p = canvas.at(x, y);
      bytes.insert(bytes.end(), {p.r, p.g, p.b});
      if (withAlpha) bytes.push_back(p.a);
    }
  }
  return bytes;
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// libjpeg leaves through longjmp on error, so nothing in this frame may own anything with a destructor.
bool compressJpeg(std::FILE* file, const std::uint8_t* rgb, int width, int height, int quality) {
  jpeg_compress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(rgb + static_cast<std::size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// As above: libpng's errors arrive by longjmp.
bool compressPng(std::FILE* file, png_bytep* rows, int width, int height, bool withAlpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

constexpr int kRedLevels = 8, kGreenLevels = 8, kBlueLevels = 4;
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int ditheredLevel(std::uint8_t value, int levels, int x, int y) {
  const double threshold = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
  return std::min(levels - 1, static_cast<int>(value * (levels - 1) / 255.0 + threshold));
}

std::uint8_t levelValue(int level, int levels) {
  return static_cast<std::uint8_t>(level * 255 / (levels - 1));
}

struct GifMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

void writeJpeg(const std::filesystem::path& path, const Canvas& canvas, int quality) {
  const std::vector<std::uint8_t> rgb = packedRows(canvas, false);
  FilePtr file = openForWriting(path);
  if (!compressJpeg(file.get(), rgb.data(), canvas.width(), canvas.height(), quality))
    throw std::runtime_error("cannot encode " + path.string());
  closeChecked(std::move(file), path);
}

void writePng(const std::filesystem::path& path, const Canvas& canvas, bool keepAlpha) {
  std::vector<std::uint8_t> bytes = packedRows(canvas, keepAlpha);
  const std::size_t stride = static_cast<std::size_t>(canvas.width()) * (keepAlpha ? 4 : 3);
  std::vector<png_bytep> rows(static_cast<std::size_t>(canvas.height()));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * stride;
  FilePtr file = openForWriting(path);
  if (!compressPng(file.get(), rows.data(), canvas.width(), canvas.height(), keepAlpha))
    throw std::runtime_error("cannot encode " + path.string());
  closeChecked(std::move(file), path);
}

void writeGif(const std::filesystem::path& path, const Canvas& canvas) {
  std::vector<GifColorType> colours;
  for (int r = 0; r < kRedLevels; ++r)
    for (int g = 0; g < kGreenLevels; ++g)
      for (int b = 0; b < kBlueLevels; ++b)
        colours.push_back({levelValue(r, kRedLevels), levelValue(g, kGreenLevels), levelValue(b, kBlueLevels)});
  std::unique_ptr<ColorMapObject, GifMapDeleter> palette(
      GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
  if (!palette) throw std::runtime_error("cannot encode " + path.string());

  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) throw std::runtime_error("cannot create " + path.string());
  bool written = EGifPutScreenDesc(gif, canvas.width(), canvas.height(), 8, 0, palette.get()) == GIF_OK &&
                 EGifPutImageDesc(gif, 0, 0, canvas.width(), canvas.height(), false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(canvas.width()));
  for (int y = 0; written && y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgba p = canvas.at(x, y);
      row[x] = static_cast<GifPixelType>(ditheredLevel(p.r, kRedLevels, x, y) * kGreenLevels * kBlueLevels +
                                         ditheredLevel(p.g, kGreenLevels, x, y) * kBlueLevels +
                                         ditheredLevel(p.b, kBlueLevels, x, y));
    }
    written = EGifPutLine(gif, row.data(), canvas.width()) == GIF_OK;
  }
  if (!written) error = gif->Error;
  int closeError = 0;
  const bool closed = EGifCloseFile(gif, &closeError) == GIF_OK;
  if (written && !closed) error = closeError;
  if (!written || !closed) {
    const char* reason = GifErrorString(error);
    throw std::runtime_error("cannot write " + path.string() + ": " + (reason ? reason : "unknown GIF error"));
  }
}
