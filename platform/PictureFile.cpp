#include "PictureFile.h"

#include <QImage>
#include <QPainter>
#include <array>
#include <utility>

#include "GIFImage.h"
#include "JPEGImage.h"
#include "qt/QtBridge.h"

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

// Bitmaps and icons through the toolkit's readers, told the format so that other data named so is refused.
TBitmap DecodeWithToolkit(const AnsiString& path, const char* format, const char* invalid) {
  const std::string bytes = ReadFileBytes(path);
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), format))
    throw EInvalidGraphic(invalid);
  TBitmap bitmap;
  bitmap.SetSize(image.width(), image.height());
  if (!bitmap.Empty()) {
    QImage view = WrapBitmap(bitmap);
    QPainter painter(&view);
    painter.drawImage(0, 0, image);
  }
  return bitmap;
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
      return DecodeWithToolkit(path, "BMP", "Bitmap image is not valid");
    case TGraphicKind::Icon:
      return DecodeWithToolkit(path, "ICO", "Icon image is not valid");
    case TGraphicKind::Metafile:
      throw EInvalidGraphic("Metafile is not valid");
    case TGraphicKind::JPEG: {
      TJPEGImage jpeg;
      jpeg.LoadFromFile(path);
      return jpeg.Bitmap();
    }
    case TGraphicKind::GIF: {
      TGIFImage gif;
      gif.LoadFromFile(path);
      return gif.Bitmap();
    }
    case TGraphicKind::None:
      break;
  }
  throw EInvalidGraphic("Unknown picture file extension (" + ExtensionOf(path) + ")");
}
