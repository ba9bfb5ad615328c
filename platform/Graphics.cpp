#include "Graphics.h"

#include <sys/mman.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "qt/QtBridge.h"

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
constexpr size_t kHugePage = size_t{2} << 20;
}

uint8_t* PixelAllocator::allocate(size_t n) {
  if (n < kHugePage) return static_cast<uint8_t*>(::operator new(n));
  const size_t rounded = (n + kHugePage - 1) & ~(kHugePage - 1);
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
  ::madvise(p, rounded, MADV_HUGEPAGE);  // only advice: without huge pages the block works the same
  return static_cast<uint8_t*>(p);
}

void PixelAllocator::deallocate(uint8_t* p, size_t n) noexcept {
  if (n < kHugePage)
    ::operator delete(p);
  else
    std::free(p);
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

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  const int rowBytes = (width * 3 + 3) & ~3;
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

uint8_t* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_) throw Exception("Scan line index out of range");
  return &pixels_[static_cast<size_t>(row) * rowBytes_];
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

void TCanvas::FillRect(const TRect& r) {
  if (bitmap_.Empty()) return;
  {
    QImage image = WrapBitmap(bitmap_);
    QPainter p(&image);
    p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
  }
  bitmap_.Changed();
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
  if (bitmap_.Empty()) return;
  {
    QImage image = WrapBitmap(bitmap_);
    QPainter p(&image);
    if (Brush.Style == TBrushStyle::bsSolid) p.fillRect(QRect(l, t, r - l, b - t), ToQColor(Brush.Color));
    if (Pen.Width > 0) {
      const int pw = Pen.Width;
      const QColor pen = ToQColor(Pen.Color);
      p.fillRect(QRect(l, t, r - l, pw), pen);
      p.fillRect(QRect(l, b - pw, r - l, pw), pen);
      p.fillRect(QRect(l, t, pw, b - t), pen);
      p.fillRect(QRect(r - pw, t, pw, b - t), pen);
    }
  }
  bitmap_.Changed();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  if (bitmap_.Empty()) return;
  {
    QImage image = WrapBitmap(bitmap_);
    QPainter p(&image);
    const QFont font = ToQFont(Font);
    p.setFont(font);
    const QFontMetrics fm(font);
    const QString s = FromAnsi(text);
    if (Brush.Style == TBrushStyle::bsSolid)
      p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(Brush.Color));
    p.setPen(ToQColor(Font.Color));
    p.drawText(x, y + fm.ascent(), s);
  }
  bitmap_.Changed();
}

int TCanvas::TextWidth(const AnsiString& text) const {
  return QFontMetrics(ToQFont(Font)).horizontalAdvance(FromAnsi(text));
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
