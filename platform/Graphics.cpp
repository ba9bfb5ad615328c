#include "Graphics.h"

#include <algorithm>
#include <cstring>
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
  ReleaseUnusedPixelPages(pixels_.data(), pixels_.size(), pixels_.capacity());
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
