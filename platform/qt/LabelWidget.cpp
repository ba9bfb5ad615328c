#include "LabelWidget.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace {

// The label paints its text wrapped at word boundaries, a word wider than the line left whole on a line of its own, and
// tabs at every eight widths of an x.
QTextOption PaintedOption(const QFontMetricsF& metrics) {
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WordWrap);
  option.setTabStopDistance(qRound(metrics.horizontalAdvance(QLatin1Char('x')) * 8));
  return option;
}

// The text with every piece that no line break may split and that reaches well past the right edge cut to a start
// that still does. Such a piece stands on a line of its own and shows only up to the edge. The piece's last character
// that is not a blank, and the blanks after it, stay, so that the text breaks after it as before.
QString ShortenOverflowingPieces(const QString& text, const QFont& font, const QPaintDevice* device, qreal width) {
  const QFontMetricsF metrics(font, device);
  const qreal enough = width + 2 * metrics.maxWidth();
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  QString shortened;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = breaks.toNextBoundary();
    if (end < 0) end = text.size();
    qsizetype kept = end - start;
    for (qsizetype n = 64; n < end - start; n *= 2) {
      if (metrics.horizontalAdvance(text.mid(start, n)) > enough) {
        kept = n;
        break;
      }
    }
    shortened += QStringView(text).mid(start, kept);
    if (kept < end - start) {
      qsizetype tail = end;
      while (tail > start + kept && text[tail - 1].isSpace()) --tail;
      tail = std::max(tail - 1, start + kept);
      shortened += QStringView(text).mid(tail, end - tail);
    }
    start = end;
  }
  return shortened;
}

// Where the first line that begins a whole line below the area starts, with the text laid out as the label paints it;
// -1 when the text ends before that line. Cutting the text there changes none of the lines above.
qsizetype StartOfHiddenLine(QString text, const QFont& font, const QPaintDevice* device, QSizeF area) {
  for (QChar& c : text) {
    if (c == QLatin1Char('\r')) c = QLatin1Char(' ');
    if (c == QLatin1Char('\n')) c = QChar::LineSeparator;
  }
  const QFontMetricsF metrics(font, device);
  QTextLayout layout(text, font, device);
  layout.setTextOption(PaintedOption(metrics));
  layout.beginLayout();
  qreal top = -metrics.leading();
  qsizetype start = -1;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(area.width());
    top += metrics.leading();
    if (top >= area.height() + metrics.lineSpacing()) {
      start = line.textStart();
      break;
    }
    top += line.height();
  }
  layout.endLayout();
  return start;
}

}  // namespace

LabelWidget::LabelWidget() {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
}

void LabelWidget::SetAlignment(TAlignment alignment) {
  const Qt::Alignment h = alignment == TAlignment::taRightJustify ? Qt::AlignRight
                          : alignment == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
  setAlignment(h | Qt::AlignTop);
}

int LabelWidget::WrappedHeight(int width) const {
  return QFontMetrics(font()).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text()).height();
}

int LabelWidget::LineWidth() const {
  return QFontMetrics(font()).horizontalAdvance(text());
}

int LabelWidget::LineHeight() const {
  return QFontMetrics(font()).height();
}

QString LabelWidget::ShownText(const QString& text) const {
  if (!wordWrap()) return text;
  const QRect area = contentsRect();
  const QString shortened = ShortenOverflowingPieces(text, font(), this, area.width());
  // Lays out ever longer starts of the text, so that the work stays near what shows.
  for (qsizetype length = 4096;; length *= 2) {
    const bool whole = length >= shortened.size();
    const qsizetype cut = StartOfHiddenLine(whole ? shortened : shortened.left(length), font(), this, area.size());
    if (cut >= 0) return shortened.left(cut);
    if (whole) return shortened;
  }
}
