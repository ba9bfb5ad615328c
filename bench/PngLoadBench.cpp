// The whole load of a large picture against a plain libpng decode of the same file into one buffer, with the
// loader's decode alone between them to show where the rest of the load goes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PngUnit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 4000;

// Every libpng error longjmps back into this frame, so it holds nothing with a destructor.
bool WriteRows(FILE* file, bool alpha, png_bytepp rows) {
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
  png_set_IHDR(png, info, kSide, kSide, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A photograph-like picture: smooth shading with fine noise, so that it compresses as real pictures do. The alpha
// runs through every value, so that every pixel takes the blend.
void WriteBenchPicture(const fs::path& path, bool alpha) {
  const int channels = alpha ? 4 : 3;
  std::vector<png_byte> pixels(size_t(kSide) * kSide * channels);
  unsigned seed = 1;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      png_byte* p = &pixels[(size_t(y) * kSide + x) * channels];
      const double shade = 0.5 + 0.25 * std::sin(x / 97.0) + 0.25 * std::cos(y / 131.0);
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1103515245 + 12345;
        const int noise = int(seed >> 29) - 4;
        p[c] = static_cast<png_byte>(std::clamp(int(shade * (180 + 30 * c)) + noise, 0, 255));
      }
      if (alpha) p[3] = static_cast<png_byte>((x + y) * 255 / (2 * kSide - 2));
    }
  std::vector<png_bytep> rows(kSide);
  for (int y = 0; y < kSide; ++y) rows[y] = &pixels[size_t(y) * kSide * channels];

  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file || !WriteRows(file.get(), alpha, rows.data())) throw std::runtime_error("cannot write " + path.string());
}

// The file's rows as stored, no transforms, into one buffer. Every libpng error longjmps back into this frame, so it
// holds nothing with a destructor.
bool DecodeRows(FILE* file, std::unique_ptr<png_byte[]>& pixels, std::unique_ptr<png_bytep[]>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.reset(new png_byte[rowBytes * height]);
  rows.reset(new png_bytep[height]);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.get() + rowBytes * y;
  png_read_image(png, rows.get());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void PlainDecode(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::unique_ptr<png_byte[]> pixels;
  std::unique_ptr<png_bytep[]> rows;
  if (!file || !DecodeRows(file.get(), pixels, rows)) throw std::runtime_error("cannot read " + path);
  benchmark::DoNotOptimize(pixels[0]);
}

void BM_PlainDecode(benchmark::State& state, const std::string& path) {
  for (auto _ : state) PlainDecode(path);
}

// The loader's decode alone, its transforms included, into its own buffer.
void BM_ReadPngFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) ReadPngFile(path);
}

void BM_LoadPngBitmap(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    TBitmap target;
    LoadPngBitmap(path, target);
    benchmark::DoNotOptimize(target.ScanLine(0)[0]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const fs::path dir = fs::temp_directory_path() / "png_bench";
  fs::create_directories(dir);
  for (const bool alpha : {true, false}) {
    const fs::path path = dir / (alpha ? "rgba_4000.png" : "rgb_4000.png");
    if (!fs::exists(path)) {
      WriteBenchPicture(fs::path(path) += ".part", alpha);
      fs::rename(fs::path(path) += ".part", path);
    }
    const std::string name = alpha ? "Rgba4000" : "Rgb4000";
    benchmark::RegisterBenchmark(("PlainDecode/" + name).c_str(), BM_PlainDecode, path.string())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ReadPngFile/" + name).c_str(), BM_ReadPngFile, path.string())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LoadPngBitmap/" + name).c_str(), BM_LoadPngBitmap, path.string())
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
