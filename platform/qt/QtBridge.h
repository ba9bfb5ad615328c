#pragma once
// The one place where the system's types meet Qt's: text, colours, fonts, cursors and bitmaps.
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QString>

#include "../Controls.h"
#include "../Graphics.h"

QString FromAnsi(const AnsiString& text);
AnsiString ToAnsi(const QString& text);
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
Qt::CursorShape ToQtCursor(TCursor cursor);
// A view of the bitmap's own pixels; valid until the bitmap is resized.
QImage WrapBitmap(TBitmap& bitmap);
QImage WrapBitmap(const TBitmap& bitmap);
