#include "ToolkitDecode.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "QtBridge.h"

namespace {

// The toolkit's picture is converted a few rows at a time, so that no converted copy of the whole picture is held
// beside it and the bitmap.
constexpr int kStripPixels = 8 * 1024;

int StripRows(int width) {
  return std::max(1, kStripPixels / std::max(width, 1));
}

// Rows first to first + count of the toolkit's picture as a bitmap's rows: opaque pictures converted, pictures with
// transparency drawn over white.
QImage BitmapRowsOf(const QImage& image, int first, int count) {
  const QImage strip = image.copy(0, first, image.width(), count);
  if (!image.hasAlphaChannel()) return strip.convertToFormat(QImage::Format_BGR888);
  QImage rows(image.width(), count, QImage::Format_BGR888);
  rows.fill(Qt::white);
  QPainter painter(&rows);
  painter.drawImage(0, 0, strip);
  return rows;
}

void CopyRows(const QImage& rows, uint8_t* to, size_t stride) {
  for (int y = 0; y < rows.height(); ++y)
    std::memcpy(to + stride * y, rows.constScanLine(y), static_cast<size_t>(rows.width()) * 3);
}

// The toolkit's picture on a bitmap of its own.
TBitmap FromToolkitImage(const QImage& image) {
  TBitmap bitmap;
  if (image.hasAlphaChannel()) {
    // Drawn straight onto the bitmap's rows.
    bitmap.SetSize(image.width(), image.height());
    if (!bitmap.Empty()) {
      QImage view = WrapBitmap(bitmap);
      QPainter painter(&view);
      painter.drawImage(0, 0, image);
    }
    return bitmap;
  }
  bitmap.SetSizeForOverwrite(image.width(), image.height());
  for (int y = 0; y < image.height(); y += StripRows(image.width())) {
    const QImage rows = BitmapRowsOf(image, y, std::min(StripRows(image.width()), image.height() - y));
    CopyRows(rows, bitmap.ScanLine(y), static_cast<size_t>(bitmap.RowBytes()));
  }
  bitmap.Changed();
  return bitmap;
}

// A picture of four bytes a pixel, decoded into block, becomes the bitmap in the same block: each strip of rows is
// converted and then written where the bitmap's rows go, which lie before the picture's rows still to come, since a
// bitmap's row is at most four bytes a pixel. The load then holds one picture-sized block instead of two.
TBitmap InPlace(const QImage& image, std::vector<uint8_t, PixelAllocator>&& block) {
  const int width = image.width(), height = image.height();
  const size_t rowBytes = static_cast<size_t>(TBitmap::RowBytesFor(width));
  for (int y = 0; y < height; y += StripRows(width)) {
    const QImage rows = BitmapRowsOf(image, y, std::min(StripRows(width), height - y));
    CopyRows(rows, block.data() + rowBytes * y, rowBytes);
    for (int row = 0; row < rows.height(); ++row)
      std::memset(block.data() + rowBytes * (y + row) + size_t(width) * 3, 0xFF, rowBytes - size_t(width) * 3);
  }
  TBitmap bitmap;
  bitmap.TakePixels(width, height, std::move(block));
  return bitmap;
}

}  // namespace

TBitmap DecodeWithToolkit(int fd, const char* format, const char* invalid) {
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) throw EInvalidGraphic(invalid);
  QImageReader reader(&file, format);
  const QSize size = reader.size();
  if (size.isValid() && !WithinPictureBudget(size.width(), size.height())) throw EInvalidGraphic(invalid);
  // The reader decodes into the image it is given when that has the picture's size and format already: a picture of
  // four bytes a pixel goes into a block that the bitmap can take over.
  std::vector<uint8_t, PixelAllocator> block;
  QImage image;
  const QImage::Format decoded = reader.imageFormat();
  if (size.isValid() && !size.isEmpty() && (decoded == QImage::Format_RGB32 || decoded == QImage::Format_ARGB32)) {
    try {
      block.resize(static_cast<size_t>(size.width()) * 4 * static_cast<size_t>(size.height()));
      image = QImage(block.data(), size.width(), size.height(), size.width() * 4, decoded);
    } catch (const std::bad_alloc&) {
      block = {};  // the reader then asks for its own, and fails as it would
    }
  }
  if (!reader.read(&image)) throw EInvalidGraphic(invalid);
  if (!block.empty() && image.constBits() == block.data()) return InPlace(image, std::move(block));
  return FromToolkitImage(image);
}
