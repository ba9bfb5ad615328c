#include "Graphics.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

TColor ColorToRGB(TColor color) {
  if ((static_cast<uint32_t>(color) & 0xFF000000u) != 0xFF000000u) return color & 0xFFFFFF;
  switch (color) {
    case clWindow:
      return clWhite;
    case clBtnFace:
      return RGB(240, 240, 240);
    default:
      return clBlack;
  }
}

namespace {

// Under AddressSanitizer no freed block is kept, so that a use after free meets a freed block and shows.
#ifdef __has_feature
#if __has_feature(address_sanitizer)
#define PIXEL_BLOCKS_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PIXEL_BLOCKS_CHECKED)
constexpr bool kKeepFreedBlocks = false;
#else
constexpr bool kKeepFreedBlocks = true;
#endif

constexpr size_t kHugePage = size_t{2} << 20;
// Blocks from here up are picture-sized: glibc maps them fresh and unmaps them when freed, so each load would fault
// every page in again. With no block kept, the range of kept sizes is empty.
constexpr size_t kKeptBlockMin = kKeepFreedBlocks ? size_t{64} << 10 : kHugePage;

size_t KeptCapacity(size_t n) {
  return (n + kKeptBlockMin - 1) & ~(kKeptBlockMin - 1);
}

// Freed blocks between kKeptBlockMin and kHugePage, kept for the next picture: a handful covers the window's five
// pictures and a load's work buffers, at most a few megabytes.
class KeptBlocks {
 public:
  uint8_t* Take(size_t n) {
    std::lock_guard lock(mutex_);
    Block* best = nullptr;
    for (Block& b : blocks_)
      if (b.data && b.capacity >= n && (!best || b.capacity < best->capacity)) best = &b;
    if (!best) return nullptr;
    return std::exchange(best->data, nullptr);
  }
  // False when there is no room; the caller then frees the block.
  bool Keep(uint8_t* p, size_t capacity) {
    std::lock_guard lock(mutex_);
    Block* smallest = nullptr;
    for (Block& b : blocks_) {
      if (!b.data) {
        b = {p, capacity};
        return true;
      }
      if (!smallest || b.capacity < smallest->capacity) smallest = &b;
    }
    if (smallest->capacity >= capacity) return false;
    ::operator delete(smallest->data);
    *smallest = {p, capacity};
    return true;
  }

 private:
  struct Block {
    uint8_t* data = nullptr;
    size_t capacity = 0;
  };
  std::mutex mutex_;
  Block blocks_[6];
};

// Never destroyed, so that a bitmap freed during the program's exit still finds it.
KeptBlocks& Kept() {
  static KeptBlocks* const kept = new KeptBlocks;
  return *kept;
}

// The whole pages of a picture-sized block past the bytes in use go back to the system, the block keeping its size;
// they come back, zeroed, when written again. A smaller block keeps its pages, for the next picture that takes it.
void ReleaseUnusedEnd(uint8_t* block, size_t used, size_t capacity) {
  if (capacity < kHugePage) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t from = (start + used + page - 1) & ~(page - 1), to = (start + capacity) & ~(page - 1);
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace

uint8_t* PixelAllocator::allocate(size_t n) {
  if (n < kKeptBlockMin) return static_cast<uint8_t*>(::operator new(n));
  if (n < kHugePage) {
    if (uint8_t* p = Kept().Take(n)) return p;
    return static_cast<uint8_t*>(::operator new(KeptCapacity(n)));
  }
  const size_t rounded = (n + kHugePage - 1) & ~(kHugePage - 1);
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
  ::madvise(p, rounded, MADV_HUGEPAGE);  // only advice: without huge pages the block works the same
  return static_cast<uint8_t*>(p);
}

// A kept block may be larger than n asked for; it is kept again as KeptCapacity(n), which it holds at least.
void PixelAllocator::deallocate(uint8_t* p, size_t n) noexcept {
  if (n >= kHugePage)
    std::free(p);
  else if (n < kKeptBlockMin || !Kept().Keep(p, KeptCapacity(n)))
    ::operator delete(p);
}

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(const TBitmap& other)
    : width_(other.width_),
      height_(other.height_),
      rowBytes_(other.rowBytes_),
      pixels_(other.pixels_),
      canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    rowBytes_ = other.rowBytes_;
    pixels_ = other.pixels_;
    Changed();
  }
  return *this;
}

TBitmap::TBitmap(TBitmap&& other)
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      rowBytes_(std::exchange(other.rowBytes_, 0)),
      pixels_(std::move(other.pixels_)),
      canvas_(std::make_unique<TCanvas>(*this)) {
  other.pixels_.clear();
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    rowBytes_ = std::exchange(other.rowBytes_, 0);
    pixels_ = std::move(other.pixels_);
    other.pixels_.clear();
    Changed();
  }
  return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  const int rowBytes = RowBytesFor(width);
  std::vector<uint8_t, PixelAllocator> pixels(static_cast<size_t>(rowBytes) * height, 0xFF);
  const int keepRows = std::min(height, height_), keepBytes = std::min(width, width_) * 3;
  for (int y = 0; y < keepRows; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * rowBytes], &pixels_[static_cast<size_t>(y) * rowBytes_], keepBytes);
  pixels_.swap(pixels);
  width_ = width;
  height_ = height;
  rowBytes_ = rowBytes;
  Changed();
}

void TBitmap::SetSizeForOverwrite(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int rowBytes = RowBytesFor(width);
  const size_t size = static_cast<size_t>(rowBytes) * height;
  if (size != pixels_.size()) {
    // A fresh block rather than a resize, which would copy the old content.
    pixels_ = std::vector<uint8_t, PixelAllocator>();
    pixels_.resize(size);
  }
  width_ = width;
  height_ = height;
  rowBytes_ = rowBytes;
  Changed();
}

void TBitmap::TakePixels(int width, int height, std::vector<uint8_t, PixelAllocator>&& block) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  rowBytes_ = RowBytesFor(width_);
  pixels_ = std::move(block);
  pixels_.resize(static_cast<size_t>(rowBytes_) * height_);
  ReleaseUnusedEnd(pixels_.data(), pixels_.size(), pixels_.capacity());
  Changed();
}

uint8_t* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_) throw Exception("Scan line index out of range");
  // By address, not by element: a bitmap of no width has rows but no pixels.
  return pixels_.data() + static_cast<size_t>(row) * rowBytes_;
}

const uint8_t* TBitmap::ScanLine(int row) const {
  return const_cast<TBitmap*>(this)->ScanLine(row);
}

void BitBlt(TCanvas& dest, int x, int y, int w, int h, const TCanvas& src, int sx, int sy) {
  TBitmap& d = dest.Bitmap();
  const TBitmap& s = src.Bitmap();
  // Clip to both bitmaps.
  if (x < 0) w += x, sx -= x, x = 0;
  if (y < 0) h += y, sy -= y, y = 0;
  if (sx < 0) w += sx, x -= sx, sx = 0;
  if (sy < 0) h += sy, y -= sy, sy = 0;
  w = std::min({w, d.Width() - x, s.Width() - sx});
  h = std::min({h, d.Height() - y, s.Height() - sy});
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row)
    std::memmove(d.ScanLine(y + row) + x * 3, s.ScanLine(sy + row) + sx * 3, static_cast<size_t>(w) * 3);
  d.Changed();
}

TColor TCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return -1;
  const uint8_t* p = bitmap_.ScanLine(y) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return;
  color = ColorToRGB(color);
  uint8_t* p = bitmap_.ScanLine(y) + x * 3;
  p[0] = static_cast<uint8_t>(GetBValue(color));
  p[1] = static_cast<uint8_t>(GetGValue(color));
  p[2] = static_cast<uint8_t>(GetRValue(color));
  bitmap_.Changed();
}
