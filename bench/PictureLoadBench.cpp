// The picture loads at the window's real sizes and at large ones, each against the plain decode of its library into
// one buffer from the same allocator (for BMP, a plain read of the file's pixel rows), and the peak memory of a load
// against the bitmap it gives, each measured in a process of its own. Each ratio is printed against its goal, and the
// program exits with 1 when one is over. Measure a Release build: picture_bench [rounds, at least 9]
#include <malloc.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

extern char** environ;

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

// 16 bits a sample, red, green, blue and alpha: the photograph's values in the high bytes, fine noise in the low ones.
void WritePhotoPng16(const fs::path& path, int width, int height) {
  const std::vector<uint8_t> pixels = Photo(width, height, 4);
  std::vector<uint8_t> wide(pixels.size() * 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    wide[i * 2] = pixels[i];
    wide[i * 2 + 1] = static_cast<uint8_t>(i * 37 >> 3);
  }
  std::vector<const uint8_t*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = &wide[size_t(y) * width * 8];
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  picture.bitDepth = 16;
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

// 8 bits, a palette of 256 colours with the photograph's red channel as the index; 32 bits, blue, green, red and an
// unused byte. Both go through the toolkit's reader.
void WritePhotoBmp(const fs::path& path, int width, int height, int bits) {
  const std::vector<uint8_t> pixels = Photo(width, height, 3);
  const std::string rows = BmpRows(width, height, bits, [&](int x, int y, uint8_t* s) {
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
    if (bits == 8) {
      s[0] = p[0];
    } else {
      for (int c = 0; c < 3; ++c) s[c] = p[2 - c];
      s[3] = 0;
    }
  });
  BmpPicture picture{width, height, bits, rows};
  if (bits == 8)
    for (uint32_t i = 0; i < 256; ++i) picture.palette.push_back(i << 16 | (255 - i) << 8 | i / 2);
  WriteBmp(path, picture);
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

// The whole file in memory, as the JPEG load reads it: one read of the file's size.
std::string FileBytes(const fs::path& path) {
  const File file = Open(path, "rb");
  std::string bytes(static_cast<size_t>(fs::file_size(path)), '\0');
  ReadAt(::fileno(file.get()), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), 0, path);
  return bytes;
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

// libjpeg-turbo's decode of the file, read into memory first as the program's load does, into one buffer of red,
// green, blue rows.
void PlainJpeg(const fs::path& path) {
  const std::string bytes = FileBytes(path);
  jpeg_decompress_struct d{};
  jpeg_error_mgr error{};
  d.err = jpeg_std_error(&error);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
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

const char* Verdict(double ratio, double goal) {
  return ratio <= goal ? "ok" : "OVER";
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

// A round of a row takes about this long, however small its picture: a small picture's round holds many pairs of
// runs, so that its ratio rests on as many runs as a large one's and the page faults' jitter evens out.
constexpr double kRoundMilliseconds = 80;
constexpr int kMostPairs = 400;

struct SpeedRow {
  const SpeedCase* c;
  int pairs = 1;  // pairs of runs, one of each side, in a round
  std::vector<double> base{}, load{}, ratios{};
};

// The two sides of a row in turn, the first side changing from one pair to the next; the round's ratio is that of the
// medians of its pairs.
void RunRound(SpeedRow& row, int round) {
  std::vector<double> base, load;
  for (int i = 0; i < row.pairs; ++i) {
    if ((round + i) % 2 == 0) {
      base.push_back(TimedRun(row.c->baseline, row.c->file));
      load.push_back(TimedRun(row.c->load, row.c->file));
    } else {
      load.push_back(TimedRun(row.c->load, row.c->file));
      base.push_back(TimedRun(row.c->baseline, row.c->file));
    }
  }
  row.ratios.push_back(Median(load) / Median(base));
  row.base.insert(row.base.end(), base.begin(), base.end());
  row.load.insert(row.load.end(), load.begin(), load.end());
}

// The range that holds the median of the rounds' ratios with a confidence of at least 95%, whatever their
// distribution: the k-th lowest and the k-th highest ratio, k the most for which fewer than k of n rounds fall below
// the median with a chance of at most 2.5%.
std::pair<double, double> MedianRange(std::vector<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  const int n = static_cast<int>(ratios.size());
  double below = 0, term = std::pow(0.5, n);  // the chance of exactly i rounds below the median, i from 0
  int k = 0;
  while (k < n / 2 && below + term <= 0.025) {
    below += term;
    term = term * (n - k) / (k + 1);
    ++k;
  }
  if (k == 0) return {ratios.front(), ratios.back()};
  return {ratios[k - 1], ratios[n - k]};
}

// A row's verdict is settled when its goal lies outside the range of its median.
bool Settled(const SpeedRow& row) {
  const auto [low, high] = MedianRange(row.ratios);
  return row.c->goal < low || row.c->goal > high;
}

// The rows take their rounds in turn, each round starting at another row, so that a change of the machine's load in
// the middle of the run falls on every row alike instead of on the rows measured then. After the rounds asked for,
// the rows whose verdict is not settled take further rounds, up to three times as many in all. A row's ratio is the
// median of its rounds' ratios. False when a row is over its goal.
bool RunSpeed(const std::vector<SpeedCase>& cases, int rounds) {
  std::vector<SpeedRow> rows;
  for (const SpeedCase& c : cases) {
    SpeedRow row{&c};
    for (int i = 0; i < 3; ++i) TimedRun(c.baseline, c.file), TimedRun(c.load, c.file);
    const double pair = TimedRun(c.baseline, c.file) + TimedRun(c.load, c.file);
    row.pairs = std::clamp(static_cast<int>(kRoundMilliseconds / pair), 1, kMostPairs);
    rows.push_back(row);
  }
  for (int round = 0; round < 3 * rounds; ++round) {
    std::vector<SpeedRow*> taking;
    for (SpeedRow& row : rows)
      if (round < rounds || !Settled(row)) taking.push_back(&row);
    if (taking.empty()) break;
    for (size_t i = 0; i < taking.size(); ++i) RunRound(*taking[(i + round) % taking.size()], round);
  }
  bool met = true;
  for (const SpeedRow& row : rows) {
    const double ratio = Median(row.ratios);
    const auto [low, high] = MedianRange(row.ratios);
    std::printf("%-24s %6d %6d %10.3f %10.3f %7.2fx  %5.2f-%4.2f %6.2fx  %s\n", row.c->name.c_str(),
                static_cast<int>(row.ratios.size()), static_cast<int>(row.base.size()), Median(row.base),
                Median(row.load), ratio, low, high, row.c->goal, Verdict(ratio, row.c->goal));
    met = met && ratio <= row.c->goal;
  }
  return met;
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

using Load = void (*)(const fs::path&);

Load LoadOfKind(const std::string& kind) {
  if (kind == "png") return LoadPng;
  if (kind == "jpeg") return LoadJpeg;
  if (kind == "gif") return LoadGif;
  if (kind == "bmp") return LoadBmp;
  throw std::runtime_error("no picture kind " + kind);
}

// picture_bench --peak KIND TINY FILE, in a process of its own: the rise of the resident set, in kB, while FILE loads,
// after a load of the tiny picture TINY of the same kind has brought in the libraries' own memory. A fresh process
// holds no pages that an earlier load has faulted in, which a forked one would take over from its parent.
int MeasurePeak(const std::string& kind, const fs::path& tiny, const fs::path& file) {
  const Load load = LoadOfKind(kind);
  load(tiny);
  const long before = StatusKilobytes("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  load(file);
  std::printf("%ld\n", StatusKilobytes("VmHWM:") - before);
  return 0;
}

// Runs this program again with --peak and reads the figure it prints; -1 when it fails.
double PeakMegabytes(const std::string& kind, const fs::path& tiny, const fs::path& file) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, "--peak", kind, tiny.string(), file.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  const bool started = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (!started || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(text.c_str()) / 1024;
}

struct MemoryCase {
  std::string name, kind;
  fs::path file, tiny;
  int width, height;
};

// False when the load's peak is over twice its bitmap or cannot be measured.
bool RunMemory(const MemoryCase& c) {
  const double bitmap = double((c.width * 3 + 3) & ~3) * c.height / (1 << 20);
  const double peak = PeakMegabytes(c.kind, c.tiny, c.file);
  const double ratio = peak < 0 ? INFINITY : peak / bitmap;
  std::printf("%-24s %10.1f %10.1f %7.2fx %6.2fx  %s\n", c.name.c_str(), bitmap, peak, ratio, 2.0, Verdict(ratio, 2.0));
  return ratio <= 2.0;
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

std::string SizeName(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--peak") == 0) return MeasurePeak(argv[2], argv[3], argv[4]);
  const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 9) : 15;
  PrivateFolder folder;
  const fs::path& dir = folder.path;
  const struct {
    int width, height;
    double pngGoal;
  } pngSizes[] = {{300, 400, 1.2}, {200, 100, 1.2}, {4000, 4000, 1.1}};
  std::vector<SpeedCase> speed;
  for (const auto& s : pngSizes)
    for (bool alpha : {false, true}) {
      const std::string size = SizeName(s.width, s.height);
      const fs::path file = dir / ((alpha ? "rgba-" : "rgb-") + size + ".png");
      WritePhotoPng(file, s.width, s.height, alpha);
      speed.push_back({std::string("PNG ") + (alpha ? "RGBA " : "RGB ") + size, file, PlainPng, LoadPng, s.pngGoal});
    }
  for (auto [width, height, goal] : {std::tuple{300, 400, 1.5}, {4000, 3000, 1.1}}) {
    const std::string size = SizeName(width, height);
    WritePhotoJpeg(dir / (size + ".jpg"), width, height);
    speed.push_back({"JPEG " + size, dir / (size + ".jpg"), PlainJpeg, LoadJpeg, goal});
  }
  for (auto [width, height] : {std::pair{300, 400}, {200, 100}, {4000, 3000}}) {
    const std::string size = SizeName(width, height);
    WritePhotoBmp(dir / (size + ".bmp"), width, height);
    speed.push_back({"BMP 24-bit " + size, dir / (size + ".bmp"), PlainBmp, LoadBmp, 1.2});
  }
  std::vector<MemoryCase> memory;
  WritePhotoJpeg(dir / "tiny.jpg", 2, 2);
  WritePhotoGif(dir / "tiny.gif", 2, 2);
  WritePhotoBmp(dir / "tiny.bmp", 2, 2);
  WritePhotoBmp(dir / "tiny-8.bmp", 2, 2, 8);
  WritePhotoBmp(dir / "tiny-32.bmp", 2, 2, 32);
  WritePhotoPng(dir / "tiny-rgb.png", 2, 2, false);
  WritePhotoPng(dir / "tiny-rgba.png", 2, 2, true);
  WritePhotoPng16(dir / "tiny-rgba16.png", 2, 2);
  for (auto [width, height] : {std::pair{4000, 3000}, {300, 400}}) {
    const std::string size = SizeName(width, height);
    WritePhotoGif(dir / (size + ".gif"), width, height);
    WritePhotoBmp(dir / (size + "-8.bmp"), width, height, 8);
    WritePhotoBmp(dir / (size + "-32.bmp"), width, height, 32);
    WritePhotoPng16(dir / ("rgba16-" + size + ".png"), width, height);
    memory.push_back({"JPEG " + size, "jpeg", dir / (size + ".jpg"), dir / "tiny.jpg", width, height});
    memory.push_back({"GIF " + size, "gif", dir / (size + ".gif"), dir / "tiny.gif", width, height});
    memory.push_back({"BMP 24-bit " + size, "bmp", dir / (size + ".bmp"), dir / "tiny.bmp", width, height});
    memory.push_back({"BMP 8-bit " + size, "bmp", dir / (size + "-8.bmp"), dir / "tiny-8.bmp", width, height});
    memory.push_back({"BMP 32-bit " + size, "bmp", dir / (size + "-32.bmp"), dir / "tiny-32.bmp", width, height});
    memory.push_back(
        {"PNG RGBA 16-bit " + size, "png", dir / ("rgba16-" + size + ".png"), dir / "tiny-rgba16.png", width, height});
  }
  memory.push_back({"PNG RGB 4000x4000", "png", dir / "rgb-4000x4000.png", dir / "tiny-rgb.png", 4000, 4000});
  memory.push_back({"PNG RGBA 4000x4000", "png", dir / "rgba-4000x4000.png", dir / "tiny-rgba.png", 4000, 4000});

  std::printf(
      "Memory: peak rise of the resident set during one load in a fresh process, against the bitmap's size "
      "(MB)\n");
  std::printf("%-24s %10s %10s %8s %7s\n", "picture", "bitmap", "peak", "ratio", "goal");
  bool met = true;
  for (const MemoryCase& c : memory) met = RunMemory(c) && met;

  std::printf(
      "\nSpeed: at least %d rounds, the rows in turn, more for a row whose verdict is not settled; in each round a "
      "row's two sides alternate, every run from the same memory state (ms, medians of all runs); the ratio is the "
      "median of the rounds' ratios, low-high the range that holds it with 95%% confidence; baseline: plain libpng, "
      "plain libjpeg-turbo from the file read into memory, a plain read of the BMP's pixel rows\n",
      rounds);
  std::printf("%-24s %6s %6s %10s %10s %8s %10s %7s\n", "picture", "rounds", "runs", "baseline", "load", "ratio",
              "low-high", "goal");
  met = RunSpeed(speed, rounds) && met;
  return met ? 0 : 1;
}
