/*
 * Writes PNG, JPEG, GIF, BMP and ICO files from explicit parameters. libpng and libjpeg errors
 * longjmp back into small helpers that own no destructible objects and return false. The public
 * functions then throw std::runtime_error naming the file. Files come from Create as a FILE owned
 * by a unique_ptr and are finished by Close, so a failed final flush also throws. AssemblePng and
 * CutInsideImageData build PNG bytes by hand. BMP and ICO are assembled in strings.
 */
#include "PictureWriter.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>  // after cstdio, which declares the FILE it needs

namespace fs = std::filesystem;

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Opened with "wb", so an existing file is truncated; the fclose deleter closes it if a later step
// throws.
File Create(const fs::path& path) {
  File file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot create " + path.string());
  return file;
}

// A full disk shows only when the buffered rest is written.
void Close(File file, const fs::path& path) {
  // release hands the FILE over so the deleter does not close it a second time.
  if (std::fclose(file.release()) != 0) throw std::runtime_error("cannot write " + path.string());
}

int WriteGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  // giflib's output callback: UserData is the FILE passed to EGifOpen, and the return is the
  // number of bytes actually written.
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(count), static_cast<FILE*>(gif->UserData)));
}

std::vector<png_byte> PackRow(const PngPicture& p, int row) {
  // Samples per pixel by PNG colour type: RGB 3, grey with alpha 2, RGBA 4, and grey or palette 1.
  const int channels = p.colorType == 2 ? 3 : p.colorType == 4 ? 2 : p.colorType == 6 ? 4 : 1;
  const size_t perRow = size_t(p.width) * channels;
  // Rounds up to whole bytes: 5 one-bit samples take 1 byte.
  std::vector<png_byte> bytes((perRow * p.bitDepth + 7) / 8);
  for (size_t i = 0; i < perRow; ++i) {
    const unsigned v = p.samples.at(row * perRow + i);
    if (p.bitDepth == 16) {
      bytes[2 * i] = static_cast<png_byte>(v >> 8);
      bytes[2 * i + 1] = static_cast<png_byte>(v);
    } else {
      const size_t bit = i * p.bitDepth;
      // Samples under 8 bits pack from the high bit down: at depth 2, sample 1 sits at bit offset
      // 2 and shifts left by 4.
      bytes[bit / 8] |= static_cast<png_byte>(v << (8 - p.bitDepth - bit % 8));
    }
  }
  return bytes;
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  const auto put32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
  };
  // Length first, big-endian; the CRC covers type and data but not the length.
  put32(static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// Every libpng error longjmps back into this frame, so it holds nothing with a destructor.
bool WriteWithLibpng(FILE* file, const PngPicture& p, png_bytepp rows, const std::vector<png_color>& palette,
                     const png_color_16& transparent) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Palette alpha goes with the palette, while the single transparent colour serves grey or RGB
  // pictures.
  if (!p.paletteAlpha.empty())
    png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()), nullptr);
  if (!p.transparent.empty()) png_set_tRNS(png, info, nullptr, 0, &transparent);
  png_set_rows(png, info, rows);
  // PNG_TRANSFORM_IDENTITY writes the rows as given, so they must already be packed at the
  // picture's bit depth, as PackRow does.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct JpegErrors {
  // manager comes first, so the err pointer libjpeg hands back, set to its address, can be cast to
  // the whole struct to reach jump.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back into
// WriteWithLibjpeg.
void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// As with libpng, libjpeg's errors longjmp back into this frame, which owns nothing with a destructor.
bool WriteWithLibjpeg(FILE* file, int width, int height, JpegColours colours, const PixelSamples& pixel, JSAMPLE* row,
                      const JpegOptions& options) {
  jpeg_compress_struct c{};
  JpegErrors errors{};
  c.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnJpegError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&c);
    return false;
  }
  // The enum's value is used as the number of samples per pixel.
  const int components = static_cast<int>(colours);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = width;
  c.image_height = height;
  c.input_components = components;
  c.in_color_space = colours == JpegColours::Grey ? JCS_GRAYSCALE : colours == JpegColours::Rgb ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Zeroed for each pixel so samples the callback leaves unset are 0; only the first
      // components are copied.
      uint8_t samples[4] = {};
      pixel(x, y, samples);
      std::copy_n(samples, components, &row[static_cast<size_t>(x) * components]);
    }
    JSAMPROW rows[] = {row};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return true;
}

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

void WritePngRows(const fs::path& path, const PngPicture& p, const std::vector<const uint8_t*>& rows) {
  std::vector<png_color> palette;
  // palette is flat red, green, blue triples; one or two trailing bytes are ignored.
  for (size_t i = 0; i + 2 < p.palette.size(); i += 3)
    palette.push_back({p.palette[i], p.palette[i + 1], p.palette[i + 2]});
  png_color_16 transparent{};
  if (p.transparent.size() == 1) transparent.gray = static_cast<png_uint_16>(p.transparent[0]);
  if (p.transparent.size() == 3) {
    transparent.red = static_cast<png_uint_16>(p.transparent[0]);
    transparent.green = static_cast<png_uint_16>(p.transparent[1]);
    transparent.blue = static_cast<png_uint_16>(p.transparent[2]);
  }
  // libpng only reads the rows it is given.
  std::vector<png_bytep> rowPointers;
  for (const uint8_t* row : rows) rowPointers.push_back(const_cast<png_bytep>(row));
  File file = Create(path);
  if (!WriteWithLibpng(file.get(), p, rowPointers.data(), palette, transparent))
    throw std::runtime_error("libpng refused to write " + path.string());
  Close(std::move(file), path);
}

void WritePng(const fs::path& path, const PngPicture& p) {
  std::vector<std::vector<png_byte>> rows;
  // rows keeps the packed buffers alive while WritePngRows uses their pointers.
  for (int y = 0; y < p.height; ++y) rows.push_back(PackRow(p, y));
  std::vector<const uint8_t*> rowPointers;
  for (const auto& row : rows) rowPointers.push_back(row.data());
  WritePngRows(path, p, rowPointers);
}

// imageData goes into a single IDAT as given, so it must already hold each scanline with its
// filter byte.
std::string AssemblePng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::string& imageData) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(v >> shift));
  // IHDR is width and height big-endian, then bit depth, colour type, and zero for compression,
  // filter and interlace.
  header += {static_cast<char>(bitDepth), static_cast<char>(colorType), 0, 0, 0};
  AppendChunk(out, "IHDR", header);
  // compressBound gives the worst-case size; compress lowers size to the bytes written, and the
  // string is trimmed to it.
  uLongf size = compressBound(imageData.size());
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(imageData.data()),
           imageData.size());
  compressed.resize(size);
  AppendChunk(out, "IDAT", compressed);
  AppendChunk(out, "IEND", "");
  return out;
}

std::string CutInsideImageData(const std::string& png) {
  const size_t type = png.find("IDAT");
  if (type == std::string::npos || type < 4) throw std::runtime_error("no image data chunk");
  const uint32_t length = (uint8_t(png[type - 4]) << 24) | (uint8_t(png[type - 3]) << 16) |
                          (uint8_t(png[type - 2]) << 8) | uint8_t(png[type - 1]);
  // Keeps the first half of the chunk's data and drops the rest and the CRC: type at 37 with
  // length 100 leaves 91 bytes.
  return png.substr(0, type + 4 + length / 2);
}

void WriteJpeg(const fs::path& path, int width, int height, JpegColours colours, const PixelSamples& pixel,
               JpegOptions options) {
  // The row buffer lives here, outside the setjmp frame, so it is freed even when libjpeg fails.
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * static_cast<int>(colours));
  File file = Create(path);
  if (!WriteWithLibjpeg(file.get(), width, height, colours, pixel, row.data(), options))
    throw std::runtime_error("libjpeg refused to write " + path.string());
  Close(std::move(file), path);
}

GifFrame Solid(int left, int top, int width, int height, uint8_t index) {
  return {left, top, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, index)};
}

const std::vector<GifColour>& PrimaryColours() {
  static const std::vector<GifColour> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  return colours;
}

void WriteGif(const fs::path& path, int width, int height, const std::vector<GifFrame>& frames,
              const std::vector<GifColour>& colours) {
  if (!std::has_single_bit(colours.size()) || colours.size() > 256)
    throw std::invalid_argument("a GIF colour map holds a power of two entries up to 256");
  std::vector<GifColorType> entries;
  for (const GifColour& c : colours) entries.push_back({c.red, c.green, c.blue});
  // bits is the log2 of the entry count: 256 gives 8, 4 gives 2.
  const int bits = std::countr_zero(colours.size());
  // Through a file of our own: giflib's own opening makes a file only its owner may read.
  File file = Create(path);
  int error = 0;
  GifFileType* gif = EGifOpen(file.get(), &WriteGifBytes, &error);
  if (!gif) throw std::runtime_error("cannot create " + path.string());
  // One map serves as the screen map and as each frame's local map, and it is freed after close.
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
  // GIF89a where a frame needs its graphic control block, GIF87a otherwise, as giflib's own writer chooses.
  EGifSetGifVersion(gif,
                    std::any_of(frames.begin(), frames.end(), [](const GifFrame& f) { return f.transparent >= 0; }));
  EGifPutScreenDesc(gif, width, height, bits, 0, map);
  for (const GifFrame& f : frames) {
    if (f.transparent >= 0) {
      GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, f.delay, f.transparent};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, f.localMap ? map : nullptr);
    auto putRow = [&](int y) {
      std::vector<GifByteType> row(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
      EGifPutLine(gif, row.data(), f.width);
    };
    if (f.interlace) {
      // The four interlace passes: rows 0, 8, 16 and on, then 4, 12 and on, then 2, 6 and on, then
      // the odd rows; height 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < f.height; y += step) putRow(y);
    } else {
      for (int y = 0; y < f.height; ++y) putRow(y);
    }
  }
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  GifFreeMapObject(map);
  if (!closed) throw std::runtime_error("cannot write " + path.string());
  Close(std::move(file), path);
}

// A 40-byte info header, then palette entries and masks, then pixel data; the 14-byte file header
// in front records the total size and the data offset.
std::string BmpBytes(const BmpPicture& p) {
  std::string info;
  Put32(info, 40);
  Put32(info, static_cast<uint32_t>(p.width));
  // The signed height is stored as is, so a negative value marks top-down rows.
  Put32(info, static_cast<uint32_t>(p.height));
  Put16(info, 1);
  Put16(info, p.bitsPerPixel);
  Put32(info, p.compression);
  Put32(info, p.imageSize);
  Put32(info, static_cast<uint32_t>(p.pixelsPerMetre));
  Put32(info, static_cast<uint32_t>(p.pixelsPerMetre));
  Put32(info, static_cast<uint32_t>(p.palette.size()));
  Put32(info, 0);
  for (uint32_t entry : p.palette) Put32(info, entry);
  for (uint32_t mask : p.masks) Put32(info, mask);
  std::string file = "BM";
  Put32(file, static_cast<uint32_t>(14 + info.size() + p.data.size()));
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(14 + info.size()));
  return file + info + p.data;
}

void WriteBmp(const fs::path& path, const BmpPicture& picture) {
  WriteBytes(path, BmpBytes(picture));
}

std::string BmpRows(int width, int height, int bitsPerPixel, const PixelSamples& pixel) {
  // Rows pad to four bytes: width 3 at 24 bits is 9 bytes, rounded up to 12.
  const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
  const int rows = std::abs(height);
  std::string data;
  data.reserve(stride * rows);
  uint8_t samples[4];
  for (int r = 0; r < rows; ++r) {
    // A negative height yields the top row first; otherwise the bottom row comes first, as BMP
    // stores by default.
    const int y = height < 0 ? r : rows - 1 - r;
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      samples[0] = samples[1] = samples[2] = samples[3] = 0;
      pixel(x, y, samples);
      if (bitsPerPixel <= 8) {
        // Up to 8 bits, samples[0] is a palette index masked to the depth and packed from the high
        // bit down.
        const int value = samples[0] & ((1 << bitsPerPixel) - 1);
        const size_t bit = static_cast<size_t>(x) * bitsPerPixel;
        row[bit / 8] = static_cast<char>(row[bit / 8] | value << (8 - bitsPerPixel - bit % 8));
      } else {
        // Wider pixels copy the callback's samples in order, so it must supply them in the byte
        // order BMP stores.
        for (int k = 0; k < bitsPerPixel / 8; ++k)
          row[static_cast<size_t>(x) * (bitsPerPixel / 8) + k] = static_cast<char>(samples[k]);
      }
    }
    data += row;
  }
  return data;
}

std::string IconBytes(int side, const std::vector<uint32_t>& pixels) {
  std::string image;
  Put32(image, 40);
  Put32(image, static_cast<uint32_t>(side));
  Put32(image, static_cast<uint32_t>(side * 2));  // the colour rows and the mask rows
  Put16(image, 1);
  Put16(image, 32);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  // Pixels go out as given, so the caller supplies side * side values in the DIB's bottom-up row
  // order.
  for (uint32_t p : pixels) Put32(image, p);
  image += std::string(static_cast<size_t>(side) * 4, '\0');  // mask rows of 32 bits each
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  // A side of 256 wraps to 0 in this byte, which ICO reads as 256.
  ico += static_cast<char>(side);
  ico += static_cast<char>(side);
  ico += std::string("\0\0", 2);
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, static_cast<uint32_t>(image.size()));
  // The image starts after the 6-byte header and the one 16-byte directory entry.
  Put32(ico, 6 + 16);
  return ico + image;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  // Both the insertion and the flush are checked, so a write that fails while still buffered also
  // throws.
  if (!(file << bytes) || !file.flush()) throw std::runtime_error("cannot write " + path.string());
}
