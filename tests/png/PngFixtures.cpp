#include "PngFixtures.h"

#include "PngUnit.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::vector<png_byte> PackRow(const PngPicture& p, int row) {
  const int channels = p.colorType == 2 ? 3 : p.colorType == 4 ? 2 : p.colorType == 6 ? 4 : 1;
  const size_t perRow = size_t(p.width) * channels;
  std::vector<png_byte> bytes((perRow * p.bitDepth + 7) / 8);
  for (size_t i = 0; i < perRow; ++i) {
    const unsigned v = p.samples.at(row * perRow + i);
    if (p.bitDepth == 16) {
      bytes[2 * i] = static_cast<png_byte>(v >> 8);
      bytes[2 * i + 1] = static_cast<png_byte>(v);
    } else {
      const size_t bit = i * p.bitDepth;
      bytes[bit / 8] |= static_cast<png_byte>(v << (8 - p.bitDepth - bit % 8));
    }
  }
  return bytes;
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  const auto put32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
  };
  put32(static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

namespace {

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
  if (!p.paletteAlpha.empty())
    png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()), nullptr);
  if (!p.transparent.empty()) png_set_tRNS(png, info, nullptr, 0, &transparent);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(const fs::path& path, const PngPicture& p) {
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < p.height; ++y) rows.push_back(PackRow(p, y));
  std::vector<png_bytep> rowPointers;
  for (auto& row : rows) rowPointers.push_back(row.data());
  std::vector<png_color> palette;
  for (size_t i = 0; i + 2 < p.palette.size(); i += 3)
    palette.push_back({p.palette[i], p.palette[i + 1], p.palette[i + 2]});
  png_color_16 transparent{};
  if (p.transparent.size() == 1) transparent.gray = static_cast<png_uint_16>(p.transparent[0]);
  if (p.transparent.size() == 3) {
    transparent.red = static_cast<png_uint_16>(p.transparent[0]);
    transparent.green = static_cast<png_uint_16>(p.transparent[1]);
    transparent.blue = static_cast<png_uint_16>(p.transparent[2]);
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot create " + path.string());
  if (!WriteWithLibpng(file.get(), p, rowPointers.data(), palette, transparent))
    throw std::runtime_error("libpng refused to write " + path.string());
}

std::string AssemblePng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::string& imageData) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(v >> shift));
  header += {static_cast<char>(bitDepth), static_cast<char>(colorType), 0, 0, 0};
  AppendChunk(out, "IHDR", header);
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
  return png.substr(0, type + 4 + length / 2);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

bool IsOpenInProcess(const fs::path& path) {
  const fs::path wanted = fs::weakly_canonical(path);
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == wanted) return true;
  }
  return false;
}

std::vector<TColor> Pixels(const TBitmap& bitmap) {
  std::vector<TColor> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
      pixels.push_back(RGB(p[2], p[1], p[0]));
    }
  return pixels;
}

void PaintPattern(TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.Canvas()->SetPixel(x, y, RGB(10 + 20 * x, 30 + 40 * y, 90));
}

void PngTempDirTest::SetUp() {
  dir_ = fs::temp_directory_path() / ("png_loader_test_" + std::to_string(std::random_device()()));
  fs::create_directories(dir_);
}

void PngTempDirTest::TearDown() {
  fs::remove_all(dir_);
}

fs::path PngTempDirTest::Write(const std::string& name, const PngPicture& picture) {
  WritePng(dir_ / name, picture);
  return dir_ / name;
}

void PngTempDirTest::ExpectFailedLoad(const fs::path& path, const std::string& message) {
  TBitmap target;
  PaintPattern(target, 5, 3);
  const std::vector<TColor> before = Pixels(target);
  try {
    LoadPngBitmap(path.string(), target);
    ADD_FAILURE() << "the load succeeded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, message);
  }
  EXPECT_EQ(target.Width(), 5);
  EXPECT_EQ(target.Height(), 3);
  EXPECT_EQ(Pixels(target), before);
  EXPECT_FALSE(IsOpenInProcess(path));
}
