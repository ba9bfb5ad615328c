#include "QtBridge.h"

#include <array>
#include <utility>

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
  QFont f(FromAnsi(font.Name));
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
