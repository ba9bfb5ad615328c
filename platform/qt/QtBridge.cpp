#include "QtBridge.h"

#include <array>
#include <string_view>
#include <utility>

#include <QStringList>

#include "../AnsiText.h"

namespace {

constexpr std::array<std::pair<TCursor, Qt::CursorShape>, 8> kCursors = {{
    {TCursor::crDefault, Qt::ArrowCursor},
    {TCursor::crArrow, Qt::ArrowCursor},
    {TCursor::crDrag, Qt::DragMoveCursor},
    {TCursor::crMultiDrag, Qt::SizeAllCursor},
    {TCursor::crHandPoint, Qt::PointingHandCursor},
    {TCursor::crIBeam, Qt::IBeamCursor},
    {TCursor::crHourGlass, Qt::WaitCursor},
    {TCursor::crCross, Qt::CrossCursor},
}};

// The window names Windows faces. Where the machine lacks one, the face of fonts-liberation (which
// scripts/install-deps.sh installs) of the same kind stands in, rather than whatever the machine's fontconfig makes of
// an unknown name: on a machine with no other sans-serif face that is a monospace one, and the whole window would be
// drawn in it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kStandInFaces = {{
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
}};

// The face named first, then its stand-in.
QStringList FontFamilies(const AnsiString& name) {
  QStringList families{FromAnsi(name)};
  for (const auto& [face, standIn] : kStandInFaces)
    if (face == name) families.append(QString::fromLatin1(standIn.data(), static_cast<qsizetype>(standIn.size())));
  return families;
}

}  // namespace

QString FromAnsi(const AnsiString& text) {
  QString s;
  s.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char c : text) s.append(QChar(static_cast<char16_t>(AnsiCharToUnicode(c))));
  return s;
}

AnsiString ToAnsi(const QString& text) {
  AnsiString s;
  s.reserve(text.size());
  for (QChar c : text) {
    int a = UnicodeToAnsiChar(c.unicode());
    s += a < 0 ? '?' : static_cast<char>(a);
  }
  return s;
}

QColor ToQColor(TColor color) {
  const TColor c = ColorToRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont ToQFont(const TFont& font) {
  QFont f;
  f.setFamilies(FontFamilies(font.Name));
  f.setPixelSize(font.Height > 0 ? font.Height : 1);
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  return f;
}

Qt::CursorShape ToQtCursor(TCursor cursor) {
  for (const auto& [ours, qt] : kCursors)
    if (ours == cursor) return qt;
  return Qt::ArrowCursor;
}

QImage WrapBitmap(TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bitmap.RowBytes(), QImage::Format_BGR888);
}

QImage WrapBitmap(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  return QImage(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bitmap.RowBytes(), QImage::Format_BGR888);
}
