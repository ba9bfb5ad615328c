#include "Label.h"

#include <QLabel>

#include "qt/ControlImpl.h"
#include "qt/QtBridge.h"

namespace {
QLabel* Widget(const ControlImpl& impl) {
  return static_cast<QLabel*>(impl.widget.data());
}
}  // namespace

TLabel::TLabel(TWinControl* parent, const AnsiString& name)
    : TControl(std::make_unique<ControlImpl>(new QLabel), name) {
  QLabel* w = Widget(*impl_);
  w->setTextFormat(Qt::PlainText);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  w->setMargin(0);
  w->setIndent(0);
  new MouseEvents(this, w);
  SetParent(parent);
  SetTransparent(false);
  FontChanged();
}

AnsiString TLabel::Caption() const {
  return ToAnsi(Widget(*impl_)->text());
}

void TLabel::SetCaption(const AnsiString& caption) {
  Widget(*impl_)->setText(FromAnsi(caption));
  AdjustBounds();
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  Widget(*impl_)->setWordWrap(wordWrap);
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  const Qt::Alignment h = alignment == TAlignment::taRightJustify ? Qt::AlignRight
                          : alignment == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
  Widget(*impl_)->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Widget(*impl_)->setAutoFillBackground(!transparent);
  Widget(*impl_)->update();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustBounds();
}

void TLabel::ColorChanged() {
  TControl::ColorChanged();
  Widget(*impl_)->setAutoFillBackground(!transparent_);
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  QLabel* w = Widget(*impl_);
  const QFontMetrics fm(w->font());
  if (wordWrap_) {
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(Width(), 1), 100000), Qt::TextWordWrap, w->text());
    SetBounds(Left(), Top(), Width(), r.height());
    return;
  }
  const int width = fm.horizontalAdvance(w->text());
  const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - width : Left();
  SetBounds(left, Top(), width, fm.height());
}
