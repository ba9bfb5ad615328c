#include "LabelWidget.h"

#include <QFontMetrics>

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
