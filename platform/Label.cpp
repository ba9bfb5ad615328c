/*
 * Keeps the caption in the LabelWidget itself and the layout flags in fields; each setter stores
 * its flag, passes it to the widget and, where the text's size can change, calls AdjustBounds,
 * which resizes the control only while autoSize_ is set.
 */
#include "Label.h"

#include <algorithm>

#include "qt/ControlImpl.h"
#include "qt/LabelWidget.h"
#include "qt/QtBridge.h"

namespace {
LabelWidget* Widget(const ControlImpl& impl) {
  return static_cast<LabelWidget*>(impl.widget.data());
}
}  // namespace

TLabel::TLabel(TWinControl* parent, const AnsiString& name)
    : TControl(std::make_unique<ControlImpl>(new LabelWidget), name) {
  new MouseEvents(this, impl_->widget);
  SetParent(parent);
  // Turns the widget's background fill on, so a new label is opaque.
  SetTransparent(false);
  // Sizes the new label, still without text, to the current font.
  FontChanged();
}

AnsiString TLabel::Caption() const {
  return ToAnsi(Widget(*impl_)->text());
}

void TLabel::SetCaption(const AnsiString& caption) {
  Widget(*impl_)->setText(FromAnsi(caption));
  AdjustBounds();
}

AnsiString TLabel::ShownPart(const AnsiString& text) const {
  // Only a fixed-size, word-wrapped label clips its text, so every other label takes the text
  // unchanged.
  if (autoSize_ || !wordWrap_) return text;
  return ToAnsi(Widget(*impl_)->ShownText(FromAnsi(text)));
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
  Widget(*impl_)->SetAlignment(alignment);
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
  // Applies the opaque or transparent fill again after the base class has handled the colour
  // change.
  Widget(*impl_)->setAutoFillBackground(!transparent_);
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  const LabelWidget* w = Widget(*impl_);
  if (wordWrap_) {
    // A wrapped label keeps its width and gets only the height of the wrapped text; std::max keeps
    // a zero width from reaching WrappedHeight.
    SetBounds(Left(), Top(), Width(), w->WrappedHeight(std::max(Width(), 1)));
    return;
  }
  const int width = w->LineWidth();
  // A right-aligned label keeps its right edge: with Left 100, Width 50 and a new line width of
  // 80, left becomes 100 + 50 - 80 = 70.
  const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - width : Left();
  SetBounds(left, Top(), width, w->LineHeight());
}
