#pragma once
// Colours, fonts, the bitmap with 24-bit rows in blue, green, red order, and its canvas.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PixelAllocator.h"
#include "SysUtils.h"

// The platform's colour value: red in the lowest byte, then green, then blue. Values with the top byte set to FF
// name system colours.
using TColor = int32_t;

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr int GetRValue(TColor c) {
  return c & 0xFF;
}
constexpr int GetGValue(TColor c) {
  return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c) {
  return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

// Resolves system colours to plain ones.
TColor ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont {
 public:
  AnsiString Name = "MS Sans Serif";
  int Height = 11;  // character height in pixels
  TFontStyles Style = 0;
  TColor Color = clWindowText;

  // Points at the platform's 96 pixels per inch.
  void SetSize(int points) { Height = (points * 96 + 36) / 72; }
  bool operator==(const TFont&) const = default;
};

enum class TBrushStyle { bsSolid, bsClear };
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};
inline TRect Rect(int l, int t, int r, int b) {
  return TRect{l, t, r, b};
}

class TBitmap;

// What any picture file may ask for, checked from its header before a pixel is allocated: a file of a few bytes
// could otherwise claim gigabytes.
constexpr int kMaxPictureSide = 32767;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
constexpr bool WithinPictureBudget(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// A picture that cannot be read: data its kind does not decode, a kind this platform does not draw, or a size over the
// budget.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// Drawing on a bitmap.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  TFont Font;
  TBrush Brush;
  TPen Pen;

  TBitmap& Bitmap() const { return bitmap_; }
  void FillRect(const TRect& r);                       // with the brush
  void Rectangle(int l, int t, int r, int b);          // outline with the pen, inside with the brush
  void TextOut(int x, int y, const AnsiString& text);  // top left at x, y; background by the brush style
  int TextWidth(const AnsiString& text) const;
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

 private:
  TBitmap& bitmap_;
};

// A device-independent bitmap of 24 bits per pixel; rows are padded to four bytes.
class TBitmap {
 public:
  TBitmap();
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  // Takes the pixels and leaves other empty (0 x 0); the canvas and OnChange stay with their bitmap.
  TBitmap(TBitmap&& other);
  TBitmap& operator=(TBitmap&& other) noexcept;
  ~TBitmap();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Resizing keeps what lies in both sizes; new area is white.
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetSize(int width, int height);
  // For a decoder that writes every pixel: the new size with content left undefined, nothing kept or cleared.
  void SetSizeForOverwrite(int width, int height);
  int RowBytes() const { return rowBytes_; }
  static int RowBytesFor(int width) { return (std::max(width, 0) * 3 + 3) & ~3; }
  // For a decoder that composes in its own buffer: the bitmap takes the block over, whose start holds the rows of
  // width x height in this bitmap's layout. The memory of a large block's unused end goes back to the system.
  void TakePixels(int width, int height, std::vector<uint8_t, PixelAllocator>&& block);
  uint8_t* ScanLine(int row);
  const uint8_t* ScanLine(int row) const;
  TCanvas* Canvas() { return canvas_.get(); }

  // Called after every change, so a control that shows the bitmap repaints.
  std::function<void()> OnChange;
  void Changed() const {
    if (OnChange) OnChange();
  }

 private:
  int width_ = 0, height_ = 0, rowBytes_ = 0;
  std::vector<uint8_t, PixelAllocator> pixels_;
  std::unique_ptr<TCanvas> canvas_;
};
