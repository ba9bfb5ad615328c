#include "ToolkitDecode.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cstring>

#include "QtBridge.h"

namespace {

// The toolkit's picture on a bitmap: opaque pictures converted row by row, pictures with transparency drawn over
// white.
TBitmap FromToolkitImage(const QImage& image) {
  TBitmap bitmap;
  if (!image.hasAlphaChannel()) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    bitmap.SetSizeForOverwrite(bgr.width(), bgr.height());
    for (int y = 0; y < bgr.height(); ++y)
      std::memcpy(bitmap.ScanLine(y), bgr.constScanLine(y), static_cast<size_t>(bgr.width()) * 3);
    return bitmap;
  }
  bitmap.SetSize(image.width(), image.height());
  if (!bitmap.Empty()) {
    QImage view = WrapBitmap(bitmap);
    QPainter painter(&view);
    painter.drawImage(0, 0, image);
  }
  return bitmap;
}

}  // namespace

TBitmap DecodeWithToolkit(const std::string& bytes, const char* format, const char* invalid) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QSize size = reader.size();
  if (size.isValid() && !WithinPictureBudget(size.width(), size.height())) throw EInvalidGraphic(invalid);
  QImage image;
  if (!reader.read(&image)) throw EInvalidGraphic(invalid);
  return FromToolkitImage(image);
}
