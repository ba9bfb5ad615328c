// The picture loads at the window's real sizes and at large ones, each against the plain decode of its library into
// one buffer from the same allocator (for BMP, a plain read of the file's pixel rows), and the peak memory of a load
// against the bitmap it gives. Every figure is a median of repetitions after a warm-up; each ratio is printed against
// its goal. Measure a Release build: picture_bench [repetitions, at least 15]
#include <malloc.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>  // after cstdio, which declares the FILE it needs

#include "GIFImage.h"
#include "JPEGImage.h"
#include "PictureFile.h"
#include "PictureWriter.h"
#include "PngUnit.h"

namespace fs = std::filesystem;

namespace {

// The baselines' buffers come from the bitmaps' allocator, so that both sides pay the same for memory.
struct PixelBuffer {
  explicit PixelBuffer(size_t n) : size(n), data(PixelAllocator().allocate(n)) {}
  ~PixelBuffer() { PixelAllocator().deallocate(data, size); }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  size_t size;
  uint8_t* data;
};

volatile uint8_t Sink;

// A photograph-like picture: smooth shading with fine noise, so that it compresses as real pictures do. The alpha,
// when asked for, runs through every value, so that every pixel takes the blend.
std::vector<uint8_t> Photo(int width, int height, int channels) {
  std::vector<uint8_t> pixels(size_t(width) * height * channels);
  unsigned seed = 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
      const double shade = 0.5 + 0.25 * std::sin(x * 40.0 / width) + 0.25 * std::cos(y * 30.0 / height);
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1103515245 + 12345;
        const int noise = int(seed >> 29) - 4;
        p[c] = static_cast<uint8_t>(std::clamp(int(shade * (180 + 30 * c)) + noise, 0, 255));
      }
      if (channels == 4) p[3] = static_cast<uint8_t>((x + y) * 255 / std::max(width + height - 2, 1));
    }
  return pixels;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const fs::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode), &std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return file;
}

// The pictures are written by the tests' writer, from the photograph-like pixels.
void WritePhotoPng(const fs::path& path, int width, int height, bool alpha) {
  const int channels = alpha ? 4 : 3;
  const std::vector<uint8_t> pixels = Photo(width, height, channels);
  std::vector<const uint8_t*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = &pixels[size_t(y) * width * channels];
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  WritePngRows(path, picture, rows);
}

void WritePhotoJpeg(const fs::path& path, int width, int height) {
  const std::vector<uint8_t> pixels = Photo(width, height, 3);
  WriteJpeg(path, width, height, JpegColours::Rgb,
            [&](int x, int y, uint8_t* s) { std::copy_n(&pixels[(size_t(y) * width + x) * 3], 3, s); },
            {.quality = 90});
}

// 24 bits, bottom-up rows, as most programs write them.
void WritePhotoBmp(const fs::path& path, int width, int height) {
  const std::vector<uint8_t> pixels = Photo(width, height, 3);
  const std::string rows = BmpRows(width, height, 24, [&](int x, int y, uint8_t* s) {
    for (int c = 0; c < 3; ++c) s[c] = pixels[(size_t(y) * width + x) * 3 + 2 - c];
  });
  WriteBmp(path, {width, height, 24, rows});
}

// A colour map of 256 entries, the photograph's red channel as the index.
void WritePhotoGif(const fs::path& path, int width, int height) {
  std::vector<GifColour> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
  const std::vector<uint8_t> pixels = Photo(width, height, 3);
  GifFrame frame{0, 0, width, height, std::vector<uint8_t>(size_t(width) * height)};
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = pixels[i * 3];
  WriteGif(path, width, height, {frame}, colours);
}

// The file's rows as stored, no transforms. Every libpng error longjmps back into this frame, so it holds nothing
// with a destructor.
bool DecodePngRows(FILE* file, std::unique_ptr<PixelBuffer>& pixels, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels = std::make_unique<PixelBuffer>(rowBytes * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels->data + rowBytes * y;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void PlainPng(const fs::path& path) {
  std::unique_ptr<PixelBuffer> pixels;
  std::vector<png_bytep> rows;
  if (!DecodePngRows(Open(path, "rb").get(), pixels, rows)) throw std::runtime_error("cannot read " + path.string());
  Sink = pixels->data[0];
}

// libjpeg-turbo's decode of the file into one buffer of red, green, blue rows.
void PlainJpeg(const fs::path& path) {
  File file = Open(path, "rb");
  jpeg_decompress_struct d{};
  jpeg_error_mgr error{};
  d.err = jpeg_std_error(&error);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, file.get());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  const size_t rowBytes = size_t(d.output_width) * 3;
  PixelBuffer pixels(rowBytes * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = pixels.data + rowBytes * d.output_scanline;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  Sink = pixels.data[0];
}

uint32_t Little(const uint8_t* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

// Reads n bytes at an offset, as one read where the system allows.
void ReadAt(int fd, uint8_t* buffer, size_t n, off_t at, const fs::path& path) {
  for (size_t done = 0; done < n;) {
    const ssize_t got = ::pread(fd, buffer + done, n - done, at + static_cast<off_t>(done));
    if (got <= 0) throw std::runtime_error("cannot read " + path.string());
    done += static_cast<size_t>(got);
  }
}

// The least any BMP load does: the file's pixel rows, as stored, read into one buffer; no conversion, no reordering.
void PlainBmp(const fs::path& path) {
  const File file = Open(path, "rb");
  const int fd = ::fileno(file.get());
  uint8_t head[54];
  ReadAt(fd, head, sizeof head, 0, path);
  const uint32_t offset = Little(head + 10, 4), width = Little(head + 18, 4), bits = Little(head + 28, 2);
  const uint32_t height = static_cast<uint32_t>(std::abs(static_cast<int32_t>(Little(head + 22, 4))));
  const size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
  PixelBuffer pixels(rowBytes * height);
  ReadAt(fd, pixels.data, pixels.size, offset, path);
  Sink = pixels.data[0];
}

// The loads as the picture display makes them: into a fresh bitmap, then given to the picture shown.
void LoadPng(const fs::path& path) {
  TBitmap shown, bitmap;
  LoadPngBitmap(path.string(), bitmap);
  shown = std::move(bitmap);
  Sink = shown.ScanLine(0)[0];
}

void LoadJpeg(const fs::path& path) {
  TBitmap shown;
  TJPEGImage jpeg;
  jpeg.LoadFromFile(path.string());
  shown = std::move(jpeg).Bitmap();
  Sink = shown.ScanLine(0)[0];
}

void LoadGif(const fs::path& path) {
  TBitmap shown;
  TGIFImage gif;
  gif.LoadFromFile(path.string());
  shown = std::move(gif).Bitmap();
  Sink = shown.ScanLine(0)[0];
}

void LoadBmp(const fs::path& path) {
  TBitmap shown;
  shown = LoadGraphicFile(path.string());
  Sink = shown.ScanLine(0)[0];
}

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct SpeedCase {
  std::string name;
  fs::path file;
  std::function<void(const fs::path&)> baseline, load;
  double goal;
};

// Every timed run starts from the same memory: no pixel blocks kept by the allocator and no freed heap pages still in
// place, so that neither side takes over the blocks the other has just faulted in, which a user's load after a pause
// would not find either. The files stay in the page cache for both sides.
void SameMemoryState() {
  ReleaseKeptPixelBlocks();
  ::malloc_trim(0);
}

double TimedRun(const std::function<void(const fs::path&)>& run, const fs::path& file) {
  SameMemoryState();
  return Milliseconds([&] { run(file); });
}

// Warm-up, then the two sides in turn, the first side changing every repetition, so that neither always runs right
// after the other and a change of the machine's load falls on both.
void RunSpeed(const SpeedCase& c, int repetitions) {
  for (int i = 0; i < 3; ++i) TimedRun(c.baseline, c.file), TimedRun(c.load, c.file);
  std::vector<double> base, load;
  for (int i = 0; i < repetitions; ++i) {
    if (i % 2 == 0) {
      base.push_back(TimedRun(c.baseline, c.file));
      load.push_back(TimedRun(c.load, c.file));
    } else {
      load.push_back(TimedRun(c.load, c.file));
      base.push_back(TimedRun(c.baseline, c.file));
    }
  }
  const double b = Median(base), l = Median(load), ratio = l / b;
  std::printf("%-24s %10.3f %10.3f %7.2fx %6.2fx  %s\n", c.name.c_str(), b, l, ratio, c.goal,
              ratio <= c.goal ? "ok" : "OVER");
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// The rise of the resident set while one load runs, in a fresh child process after a load of a tiny picture of the
// same kind has brought in the libraries' own memory; the peak counter is reset just before the load.
double PeakMegabytes(const std::function<void()>& warmUp, const std::function<void()>& load) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    warmUp();
    const long before = StatusKilobytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    load();
    const double peak = (StatusKilobytes("VmHWM:") - before) / 1024.0;
    (void)!::write(pipe[1], &peak, sizeof peak);
    ::_exit(0);
  }
  double peak = -1;
  (void)!::read(pipe[0], &peak, sizeof peak);
  ::waitpid(child, nullptr, 0);
  ::close(pipe[0]);
  ::close(pipe[1]);
  return peak;
}

struct MemoryCase {
  std::string name;
  fs::path file, tiny;
  std::function<void(const fs::path&)> load;
  int width, height;
};

// The load keeps its bitmap until the peak is read.
void RunMemory(const MemoryCase& c) {
  const double bitmap = double((c.width * 3 + 3) & ~3) * c.height / (1 << 20);
  const double peak = PeakMegabytes([&] { c.load(c.tiny); }, [&] { c.load(c.file); });
  const double ratio = peak / bitmap;
  std::printf("%-24s %10.1f %10.1f %7.2fx %6.2fx  %s\n", c.name.c_str(), bitmap, peak, ratio, 2.0,
              ratio <= 2.0 ? "ok" : "OVER");
}

// A folder of this run's own, made fresh and removed at the end.
struct PrivateFolder {
  PrivateFolder() {
    std::random_device random;
    do path = fs::temp_directory_path() / ("picture-bench-" + std::to_string(random()));
    while (!fs::create_directory(path));
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  }
  ~PrivateFolder() { fs::remove_all(path); }
  fs::path path;
};

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(std::atoi(argv[1]), 15) : 21;
  PrivateFolder folder;
  const fs::path& dir = folder.path;
  const struct {
    int width, height;
    double pngGoal;
  } pngSizes[] = {{300, 400, 1.2}, {200, 100, 1.2}, {4000, 4000, 1.1}};
  std::vector<SpeedCase> speed;
  for (const auto& s : pngSizes)
    for (bool alpha : {false, true}) {
      const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
      const fs::path file = dir / ((alpha ? "rgba-" : "rgb-") + size + ".png");
      WritePhotoPng(file, s.width, s.height, alpha);
      speed.push_back({std::string("PNG ") + (alpha ? "RGBA " : "RGB ") + size, file, PlainPng, LoadPng, s.pngGoal});
    }
  for (auto [width, height, goal] : {std::tuple{300, 400, 1.5}, {4000, 3000, 1.1}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    WritePhotoJpeg(dir / (size + ".jpg"), width, height);
    speed.push_back({"JPEG " + size, dir / (size + ".jpg"), PlainJpeg, LoadJpeg, goal});
  }
  for (auto [width, height] : {std::pair{300, 400}, {200, 100}, {4000, 3000}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    WritePhotoBmp(dir / (size + ".bmp"), width, height);
    speed.push_back({"BMP 24-bit " + size, dir / (size + ".bmp"), PlainBmp, LoadBmp, 1.2});
  }
  WritePhotoJpeg(dir / "tiny.jpg", 2, 2);
  WritePhotoGif(dir / "tiny.gif", 2, 2);
  WritePhotoGif(dir / "4000x3000.gif", 4000, 3000);
  WritePhotoGif(dir / "300x400.gif", 300, 400);
  WritePhotoBmp(dir / "tiny.bmp", 2, 2);
  WritePhotoPng(dir / "tiny-rgb.png", 2, 2, false);
  WritePhotoPng(dir / "tiny-rgba.png", 2, 2, true);

  std::printf("Memory: peak rise of the resident set during one load, against the bitmap's size (MB)\n");
  std::printf("%-24s %10s %10s %8s %7s\n", "picture", "bitmap", "peak", "ratio", "goal");
  const MemoryCase memory[] = {
      {"JPEG 4000x3000", dir / "4000x3000.jpg", dir / "tiny.jpg", LoadJpeg, 4000, 3000},
      {"JPEG 300x400", dir / "300x400.jpg", dir / "tiny.jpg", LoadJpeg, 300, 400},
      {"GIF 4000x3000", dir / "4000x3000.gif", dir / "tiny.gif", LoadGif, 4000, 3000},
      {"GIF 300x400", dir / "300x400.gif", dir / "tiny.gif", LoadGif, 300, 400},
      {"BMP 24-bit 4000x3000", dir / "4000x3000.bmp", dir / "tiny.bmp", LoadBmp, 4000, 3000},
      {"BMP 24-bit 300x400", dir / "300x400.bmp", dir / "tiny.bmp", LoadBmp, 300, 400},
      {"PNG RGB 4000x4000", dir / "rgb-4000x4000.png", dir / "tiny-rgb.png", LoadPng, 4000, 4000},
      {"PNG RGBA 4000x4000", dir / "rgba-4000x4000.png", dir / "tiny-rgba.png", LoadPng, 4000, 4000},
  };
  for (const MemoryCase& c : memory) RunMemory(c);

  std::printf(
      "\nSpeed: medians of %d loads after a warm-up, each from the same memory state, the side going first "
      "alternating (ms); baseline: plain libpng, plain libjpeg-turbo into a buffer, a plain read of the BMP's pixel "
      "rows\n",
      repetitions);
  std::printf("%-24s %10s %10s %8s %7s\n", "picture", "baseline", "load", "ratio", "goal");
  for (const SpeedCase& c : speed) RunSpeed(c, repetitions);
}
