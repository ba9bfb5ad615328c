#include "PngUnit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "pnglib.h"

namespace {

// Far beyond any picture the window shows, yet they bound what a hostile file can make the decode allocate. The
// picture's own size is held to the platform's picture budget.
constexpr png_uint_32 kMaxCachedChunks = 1000;
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

// The one picture held while a load runs. The pixels are on the bitmaps' allocator, so that a large picture gets huge
// pages, a small one reuses a block whose pages are in already, and a bitmap can take the block over.
std::vector<png_byte, PixelAllocator> PixelData;
std::unique_ptr<png_bytep[]> RowPointers;
int32_t PngWidth = 0;
int32_t PngHeight = 0;
int32_t PngBitDepth = 0;
int32_t PngColorType = 0;
int32_t BytesPerPixel = 0;
size_t RowStride = 0;  // from one decoded row to the next

// A fresh vector, not an assignment of {}, which would keep the block.
void ReleasePixelBuffers() {
  PixelData = std::vector<png_byte, PixelAllocator>();
  RowPointers.reset();
}

// Leaves both buffers empty when the picture's size does not fit the 32-bit count or the heap is exhausted. A row of
// three or four bytes a pixel takes at least a bitmap's row, so that the bitmap's rows can be composed within the
// buffer, each onto a place no further on than its own (ComposeOverWhite).
void AllocPixelBuffers() {
  ReleasePixelBuffers();
  RowStride = size_t(PngWidth) * BytesPerPixel;
  if (BytesPerPixel >= 3) RowStride = std::max<size_t>(RowStride, TBitmap::RowBytesFor(PngWidth));
  const int64_t size = int64_t{PngHeight} * static_cast<int64_t>(RowStride);
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) return;
  try {
    PixelData.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return;
  }
  RowPointers.reset(new (std::nothrow) png_bytep[PngHeight]);
  if (!RowPointers) return ReleasePixelBuffers();
  for (int32_t i = 0; i < PngHeight; ++i) RowPointers[i] = PixelData.data() + RowStride * i;
}

struct FileCloser {
  void operator()(FILE* file) const { png_close_file(file); }
};
using PngFile = std::unique_ptr<FILE, FileCloser>;

// The read structure with its info structure, destroyed together.
class PngReadStructs {
 public:
  PngReadStructs() : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {}
  ~PngReadStructs() {
    if (png) png_destroy_read_struct(&png, &info, nullptr);
  }
  PngReadStructs(const PngReadStructs&) = delete;
  PngReadStructs& operator=(const PngReadStructs&) = delete;

  png_structp png = nullptr;
  png_infop info = nullptr;
};

void ReadHeader(png_structp png, png_infop info) {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  // The user limits keep both sides far below 2^31.
  PngWidth = static_cast<int32_t>(width);
  PngHeight = static_cast<int32_t>(height);
  PngBitDepth = bitDepth;
  PngColorType = colorType;
}

void SetTransforms(png_structp png, png_infop info) {
  png_set_invert_alpha(png);
  if (PngColorType == PNG_COLOR_TYPE_PALETTE && PngBitDepth <= 8) png_set_expand(png);
  if (PngColorType == PNG_COLOR_TYPE_GRAY && PngBitDepth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS) == PNG_INFO_tRNS) png_set_expand(png);
  if (PngBitDepth < 8) png_set_packing(png);
  // Each 16-bit sample to the nearest 8-bit value as the rows are decoded, so that the picture is held at one byte a
  // sample, not two.
  if (PngBitDepth == 16) png_set_scale_16(png);
  // Without it libpng warns on every interlaced picture; the rows come out the same.
  png_set_interlace_handling(png);
}

// Every libpng error longjmps back into this frame, so it holds nothing with a destructor. False on any failure.
bool DecodeImage(png_structp png, png_infop& info, FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  info = png_create_info_struct(png);
  if (!info) return false;
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  // The loader uses no ancillary chunk but tRNS. This libpng only warns of a chunk beyond the size limit and then
  // reads it whole into memory, so every other ancillary chunk is skipped unread.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_init_io(png, file);
  png_set_read_status_fn(png, nullptr);
  png_read_info(png, info);
  ReadHeader(png, info);
  if (!WithinPictureBudget(PngWidth, PngHeight)) return false;
  SetTransforms(png, info);
  png_read_update_info(png, info);
  ReadHeader(png, info);
  BytesPerPixel = static_cast<int32_t>(png_get_rowbytes(png, info) / PngWidth);
  AllocPixelBuffers();
  if (PixelData.empty() || !RowPointers) return false;
  png_read_image(png, RowPointers.get());
  return true;
}

// t is the inverted alpha: 0 shows the picture, 255 the background. The quotient is truncated; the shifts give
// x / 255 exactly for every x up to 255 * 255, without a division.
inline uint8_t Blend(unsigned t, unsigned background, unsigned picture) {
  const unsigned x = t * background + (255 - t) * picture;
  return static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
}

// Blend for four pixels of red, green, blue and inverted alpha at once, in vectors of 16-bit lanes, one sample to a
// lane: no lane's products or sums pass 65535, so none carries into the next. Only lane-wise operations, which every
// x86-64 processor has, so the compiler needs no shuffles; several times faster than a pixel at a time.
using Words = uint16_t __attribute__((vector_size(16)));
using Quads = uint32_t __attribute__((vector_size(16)));

// Four pixels of blue, green, red in the low three bytes of each 32-bit value, from or to 12 bytes of a bitmap's row.
inline Quads ReadFourBgr(const uint8_t* row) {
  uint64_t first;
  uint32_t last;
  std::memcpy(&first, row, 8);
  std::memcpy(&last, row + 8, 4);
  return Quads{uint32_t(first & 0xFFFFFF), uint32_t(first >> 24 & 0xFFFFFF),
               uint32_t(first >> 48 | uint64_t{last & 0xFF} << 16), last >> 8};
}

inline void WriteFourBgr(Quads pixels, uint8_t* row) {
  const uint64_t first = pixels[0] | uint64_t{pixels[1]} << 24 | uint64_t{pixels[2]} << 48;
  const uint32_t last = pixels[2] >> 16 | pixels[3] << 8;
  std::memcpy(row, &first, 8);
  std::memcpy(row + 8, &last, 4);
}

// All 16 bytes are read before the 12 are written, so the bitmap's row may lie in the same block (ComposeRow).
template <bool OverWhite>
inline void ComposeFourRgba(const png_byte* src, uint8_t* dst) {
  Quads rgba;
  std::memcpy(&rgba, src, sizeof rgba);
  // Red and blue in one pair of lanes, green (and the alpha, unused) in the other; t in both lanes of a pixel.
  const Words redBlue = Words(rgba & 0x00FF00FF);
  const Words green = Words(rgba >> 8 & 0x00FF00FF);
  const Words t = Words(rgba >> 24 | (rgba & 0xFF000000) >> 8);
  Words backRedBlue = Words{} + 255, backGreen = Words{} + 255;
  if constexpr (!OverWhite) {
    const Quads bgr = ReadFourBgr(dst);
    backRedBlue = Words((bgr >> 16 & 0xFF) | (bgr & 0xFF) << 16);
    backGreen = Words(bgr >> 8 & 0xFF);
  }
  // The blend gives the picture's colour exactly at t = 0 and the background at t = 255, so every pixel takes it.
  const auto blend = [&t](Words background, Words picture) {
    const Words x = t * background + (255 - t) * picture;
    return Quads((x + 1 + (x >> 8)) >> 8);
  };
  const Quads rb = blend(backRedBlue, redBlue), g = blend(backGreen, green);
  WriteFourBgr(rb >> 16 | (g & 0xFF) << 8 | (rb & 0xFF) << 16, dst);
}

// One row of count pixels onto the bitmap's row. OverWhite: the row's bytes are not read but taken as white, the
// content of a bitmap just sized, and every pixel is written. Each pixel is read whole before it is written, so the
// bitmap's row may start where the picture's row does, or before it, in the same block.
template <int Channels, bool OverWhite>
void ComposeRow(const png_byte* src, uint8_t* dst, int64_t count) {
  int64_t i = 0;
  if constexpr (Channels == 4)
    for (; i + 4 <= count; i += 4) ComposeFourRgba<OverWhite>(src + i * 4, dst + i * 3);
  for (; i < count; ++i) {
    const png_byte* s = src + i * Channels;
    uint8_t* d = dst + i * 3;
    const unsigned red = s[0];
    const unsigned green = Channels >= 3 ? s[1] : red;
    const unsigned blue = Channels >= 3 ? s[2] : red;
    const unsigned t = Channels % 2 == 0 ? s[Channels - 1] : 0;
    if (t == 0) {
      // Opaque and fully transparent pixels, the most of most pictures, skip the blend.
      d[0] = static_cast<uint8_t>(blue);
      d[1] = static_cast<uint8_t>(green);
      d[2] = static_cast<uint8_t>(red);
    } else if (OverWhite) {
      d[0] = Blend(t, 255, blue);
      d[1] = Blend(t, 255, green);
      d[2] = Blend(t, 255, red);
    } else if (t != 255) {
      d[0] = Blend(t, d[0], blue);
      d[1] = Blend(t, d[1], green);
      d[2] = Blend(t, d[2], red);
    }
  }
}

// Where the composed pixels go: rows of three bytes per pixel, blue, green, red, each row stride bytes after the last.
struct BitmapRows {
  uint8_t* first;
  size_t stride;
  int width, height;
};

BitmapRows RowsOf(TBitmap& bitmap) {
  return {bitmap.Empty() ? nullptr : bitmap.ScanLine(0), size_t(bitmap.RowBytes()), bitmap.Width(), bitmap.Height()};
}

// Walks the pixel buffer row by row and composes each pixel onto the bitmap's pixel at (left + x, top + y); what
// falls outside the bitmap is passed over. Channels is 1 (grey), 2 (grey, transparency), 3 (red, green, blue) or 4
// (red, green, blue, transparency). Over white, a row's padding is white too. False when no pixel lands on the bitmap.
template <int Channels, bool OverWhite>
bool ComposeLayout(const BitmapRows& out, int left, int top) {
  const int64_t firstX = std::max<int64_t>(0, -int64_t{left});
  const int64_t endX = std::min<int64_t>(PngWidth, int64_t{out.width} - left);
  const int64_t firstY = std::max<int64_t>(0, -int64_t{top});
  const int64_t endY = std::min<int64_t>(PngHeight, int64_t{out.height} - top);
  if (firstX >= endX || firstY >= endY) return false;
  const size_t pixelsEnd = size_t(out.width) * 3;
  for (int64_t y = firstY; y < endY; ++y) {
    const png_byte* src = PixelData.data() + RowStride * y + firstX * Channels;
    uint8_t* row = out.first + out.stride * (top + y);
    ComposeRow<Channels, OverWhite>(src, row + (left + firstX) * 3, endX - firstX);
    if constexpr (OverWhite) std::memset(row + pixelsEnd, 0xFF, out.stride - pixelsEnd);
  }
  return true;
}

template <bool OverWhite>
bool ComposePixels(const BitmapRows& out, int left, int top) {
  if (PixelData.empty()) return false;
  switch (BytesPerPixel) {
    case 1:
      return ComposeLayout<1, OverWhite>(out, left, top);
    case 2:
      return ComposeLayout<2, OverWhite>(out, left, top);
    case 3:
      return ComposeLayout<3, OverWhite>(out, left, top);
    case 4:
      return ComposeLayout<4, OverWhite>(out, left, top);
  }
  return false;
}

// A bitmap without pixels would be sized to white, every pixel of which the picture then covers: the white is taken as
// read instead of written first and read back. Where a decoded row takes at least a bitmap's row, each pixel is
// composed within the pixel buffer, onto a place no further on than its own, and the bitmap takes the buffer over:
// the load then needs one block of the picture's size instead of two.
void ComposeOverWhite(TBitmap& target) {
  const int rowBytes = TBitmap::RowBytesFor(PngWidth);
  if (RowStride >= size_t(rowBytes)) {
    ComposePixels<true>({PixelData.data(), size_t(rowBytes), PngWidth, PngHeight}, 0, 0);
    target.TakePixels(PngWidth, PngHeight, std::move(PixelData));
    return;
  }
  target.SetSizeForOverwrite(PngWidth, PngHeight);
  if (ComposePixels<true>(RowsOf(target), 0, 0)) target.Changed();
}

}  // namespace

void ReadPngFile(const AnsiString& path) {
  PngFile file(png_open_file(path.c_str(), "rb"));
  if (!file) throw Exception("Error Opening File " + path + "!");
  bool decoded = true;
  {
    PngReadStructs read;
    // Without a read structure nothing is decoded and the picture stays 0 x 0.
    if (!read.png) return;
    decoded = DecodeImage(read.png, read.info, file.get());
  }
  // The structures are gone before the error is raised and the file is closed after.
  if (!decoded) throw Exception("Error Reading File!");
}

// Composes straight onto the canvas's own rows: a work bitmap with copies in and out would give the same pixels at the
// cost of two more passes over a picture-sized block.
void DrawPngPixels(TCanvas& canvas, const TRect& rect) {
  TBitmap& out = canvas.Bitmap();
  if (ComposePixels<false>(RowsOf(out), rect.Left, rect.Top)) out.Changed();
}

void LoadPngBitmap(const AnsiString& path, TBitmap& target) {
  ReleasePixelBuffers();
  PngWidth = PngHeight = 0;
  // The buffers go on every path out, the exceptional ones included.
  struct ReleaseOnExit {
    ~ReleaseOnExit() { ReleasePixelBuffers(); }
  } release;
  ReadPngFile(path);
  if (target.Empty()) return ComposeOverWhite(target);
  target.SetWidth(PngWidth);
  target.SetHeight(PngHeight);
  DrawPngPixels(*target.Canvas(), Rect(0, 0, target.Width(), target.Height()));
}
