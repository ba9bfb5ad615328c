#include "PictureFile.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "Descriptor.h"
#include "GIFImage.h"
#include "JPEGImage.h"
#include "qt/ToolkitDecode.h"

namespace {

constexpr std::array<std::pair<const char*, TGraphicKind>, 7> kRegisteredKinds = {{
    {"bmp", TGraphicKind::Bitmap},
    {"ico", TGraphicKind::Icon},
    {"wmf", TGraphicKind::Metafile},
    {"emf", TGraphicKind::Metafile},
    {"jpg", TGraphicKind::JPEG},
    {"jpeg", TGraphicKind::JPEG},
    {"gif", TGraphicKind::GIF},
}};

AnsiString LowerAscii(AnsiString text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

AnsiString ExtensionOf(const AnsiString& path) {
  const size_t dot = path.rfind('.');
  const size_t delim = path.rfind(PathDelim);
  if (dot == AnsiString::npos || (delim != AnsiString::npos && dot < delim)) return AnsiString();
  return path.substr(dot);
}

uint32_t Little16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t Little32(const std::string& b, size_t at) {
  return Little16(b, at) | Little16(b, at + 2) << 16;
}

// What a BMP file's headers say; the toolkit's reader decides about everything else.
struct BmpHeader {
  int64_t width = 0, height = 0;  // height below 0: the rows run from the top down
  uint32_t infoSize = 0, planes = 0, bitCount = 0, compression = 0, imageSize = 0, dataOffset = 0;
};

constexpr uint32_t kFileHeaderSize = 14, kCoreHeaderSize = 12;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

bool ReadBmpHeader(const std::string& bytes, BmpHeader& h) {
  if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  h.dataOffset = Little32(bytes, 10);
  h.infoSize = Little32(bytes, 14);
  if (h.infoSize == kCoreHeaderSize) {
    if (bytes.size() < kFileHeaderSize + kCoreHeaderSize) return false;
    h.width = Little16(bytes, 18);
    h.height = Little16(bytes, 20);
    h.planes = Little16(bytes, 22);
    h.bitCount = Little16(bytes, 24);
    return true;
  }
  if (h.infoSize < 40 || bytes.size() < kFileHeaderSize + 40) return false;
  h.width = static_cast<int32_t>(Little32(bytes, 18));
  h.height = static_cast<int32_t>(Little32(bytes, 22));
  h.planes = Little16(bytes, 26);
  h.bitCount = Little16(bytes, 28);
  h.compression = Little32(bytes, 30);
  h.imageSize = Little32(bytes, 34);
  return true;
}

// False for a header over the picture budget, or one whose pixel data the file does not hold whole.
bool PlausibleBmp(uint64_t fileSize, const BmpHeader& h) {
  if (!WithinPictureBudget(std::abs(h.width), std::abs(h.height))) return false;
  const uint64_t start = std::max<uint64_t>(h.dataOffset, kFileHeaderSize + h.infoSize);
  uint64_t data = 0;
  if (h.compression == kRgb || h.compression == kBitFields || h.compression == kAlphaBitFields)
    data = (static_cast<uint64_t>(std::abs(h.width)) * h.bitCount + 31) / 32 * 4 *
           static_cast<uint64_t>(std::abs(h.height));
  else if (h.compression == kRle8 || h.compression == kRle4)
    data = h.imageSize;
  return fileSize >= start + data;
}

// The common kind, 24 bits uncompressed, read straight into the bitmap: its rows are the file's rows, in the same
// blue, green, red order and the same four-byte padding.
bool IsPlainBmp24(const BmpHeader& h) {
  return (h.infoSize == 40 || h.infoSize == 108 || h.infoSize == 124) && h.planes == 1 && h.bitCount == 24 &&
         h.compression == kRgb && h.width > 0 && h.height != 0 && h.dataOffset >= kFileHeaderSize + h.infoSize;
}

// The file open for reading; closed with its owner.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const AnsiString& path) : fd_(OpenRegularFile(FileSystemName(path), 0, 0, &size_)) {
    if (!fd_.Valid()) RaiseOpenFileError(path);
  }

  int Get() const { return fd_.Get(); }
  uint64_t Size() const { return size_; }
  // Up to n bytes from offset at; fewer only at the end of the file.
  size_t ReadAt(void* buffer, size_t n, uint64_t at) const {
    size_t done = 0;
    while (done < n) {
      const ssize_t got =
          ::pread(fd_.Get(), static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(at + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }
  // Fills the count parts in turn from offset at; false when the file ends first.
  bool ReadAt(iovec* parts, size_t count, uint64_t at) const {
    size_t next = 0;
    while (next < count) {
      const ssize_t got = ::preadv(fd_.Get(), parts + next, static_cast<int>(count - next), static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += static_cast<uint64_t>(got);
      for (size_t left = static_cast<size_t>(got); left > 0;) {
        iovec& part = parts[next];
        const size_t taken = std::min(left, part.iov_len);
        part.iov_base = static_cast<char*>(part.iov_base) + taken;
        part.iov_len -= taken;
        left -= taken;
        if (part.iov_len == 0) ++next;
      }
    }
    return true;
  }

 private:
  uint64_t size_ = 0;
  Descriptor fd_;
};

// The pixel data is read straight into the bitmap, so no copy of the file is held beside it; each row of a bottom-up
// file lands in its place as it is read, so the pixels are touched once, as by a plain read.
TBitmap ReadPlainBmp24(const ReadOnlyFile& file, const BmpHeader& h) {
  constexpr int kRowsPerRead = 1024;  // the most parts one read takes
  TBitmap bitmap;
  const int width = static_cast<int>(h.width), height = static_cast<int>(std::abs(h.height));
  bitmap.SetSizeForOverwrite(width, height);
  const size_t rowBytes = static_cast<size_t>(bitmap.RowBytes());
  uint8_t* const pixels = bitmap.ScanLine(0);
  const bool bottomUp = h.height > 0;
  // On the stack: a small picture's load then asks the heap for the bitmap alone.
  std::array<iovec, kRowsPerRead> rows;
  for (int first = 0; first < height; first += kRowsPerRead) {
    size_t count = 0;
    for (int i = first; i < std::min(height, first + kRowsPerRead); ++i)
      rows[count++] = {pixels + rowBytes * (bottomUp ? height - 1 - i : i), rowBytes};
    if (!file.ReadAt(rows.data(), count, h.dataOffset + rowBytes * static_cast<uint64_t>(first)))
      throw EInvalidGraphic("Bitmap image is not valid");
  }
  return bitmap;
}

TBitmap LoadBmp(const AnsiString& path) {
  constexpr const char* invalid = "Bitmap image is not valid";
  BmpHeader header;
  const ReadOnlyFile file(path);
  const uint64_t size = file.Size();
  std::string head(static_cast<size_t>(std::min<uint64_t>(size, kFileHeaderSize + 40)), '\0');
  head.resize(file.ReadAt(head.data(), head.size(), 0));
  if (ReadBmpHeader(head, header)) {
    if (!PlausibleBmp(size, header)) throw EInvalidGraphic(invalid);
    if (IsPlainBmp24(header)) return ReadPlainBmp24(file, header);
  }
  return DecodeWithToolkit(file.Get(), "BMP", invalid);
}

}  // namespace

TGraphicKind GraphicKindOf(const AnsiString& path) {
  const AnsiString ext = ExtensionOf(path);
  if (ext.empty()) return TGraphicKind::None;
  const AnsiString name = LowerAscii(ext.substr(1));
  for (const auto& [registered, kind] : kRegisteredKinds)
    if (name == registered) return kind;
  return TGraphicKind::None;
}

TBitmap LoadGraphicFile(const AnsiString& path) {
  switch (GraphicKindOf(path)) {
    case TGraphicKind::Bitmap:
      return LoadBmp(path);
    case TGraphicKind::Icon:
      return DecodeWithToolkit(ReadOnlyFile(path).Get(), "ICO", "Icon image is not valid");
    case TGraphicKind::Metafile:
      throw EInvalidGraphic("Metafile is not valid");
    case TGraphicKind::JPEG: {
      TJPEGImage jpeg;
      jpeg.LoadFromFile(path);
      return std::move(jpeg).Bitmap();
    }
    case TGraphicKind::GIF: {
      TGIFImage gif;
      gif.LoadFromFile(path);
      return std::move(gif).Bitmap();
    }
    case TGraphicKind::None:
      break;
  }
  throw EInvalidGraphic("Unknown picture file extension (" + ExtensionOf(path) + ")");
}
