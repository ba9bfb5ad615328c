// The canvas's drawing and text: the one part of the bitmap classes that the toolkit paints.
#include <QFontMetrics>
#include <QPainter>

#include "QtBridge.h"

void TCanvas::FillRect(const TRect& r) {
  // An empty bitmap has nothing to paint into, so the call does nothing and reports no change.
  if (bitmap_.Empty()) return;
  {
    // The inner scope ends the painter before Changed is called, so the change is reported only
    // after painting is finished.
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
    // The brush fills the whole rectangle, and the pen then overdraws a border Pen.Width pixels
    // wide along the inside edges. For example, Rectangle(0,0,10,10) with width 1 leaves an 8×8
    // fill.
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
    // drawText takes y as the baseline, so adding the ascent makes y the top of the text, matching
    // the brush box above.
    p.drawText(x, y + fm.ascent(), s);
  }
  bitmap_.Changed();
}

int TCanvas::TextWidth(const AnsiString& text) const {
  return QFontMetrics(ToQFont(Font)).horizontalAdvance(FromAnsi(text));
}
