/*
 * The MemoWidget keeps the paragraphs joined by a single LF. Text turns each LF into CR LF on the
 * way out, and SetText cuts the input at the first NUL and turns every line-end form into one LF
 * before passing it to the widget.
 */
#include "Memo.h"

#include "qt/ControlImpl.h"
#include "qt/MemoWidget.h"
#include "qt/QtBridge.h"

namespace {

MemoWidget* Widget(const TMemo& memo) {
  return static_cast<MemoWidget*>(memo.Impl().widget.data());
}

}  // namespace

TMemo::TMemo(TWinControl* parent, const AnsiString& name)
    : TWinControl(std::make_unique<ControlImpl>(new MemoWidget(this)), name) {
  MemoWidget* w = Widget(*this);
  // Both scroll bars are turned off and the frame is removed; Tab moves the focus instead of
  // typing a tab.
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setFrameShape(QFrame::NoFrame);
  w->setTabChangesFocus(true);
  SetParent(parent);
  SetColor(clWindow);
  SetFont(Font());
}

AnsiString TMemo::Text() const {
  const AnsiString text = ToAnsi(Widget(*this)->Paragraphs());
  AnsiString out;
  out.reserve(text.size());
  // Each LF becomes CR LF, so "a\nb" comes back as "a\r\nb".
  for (char c : text) {
    if (c == '\n')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

void TMemo::SetText(std::string_view text) {
  // Everything from the first NUL onward is dropped.
  text = TextBeforeNul(text);
  AnsiString plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      plain += '\n';
      // A CR followed by an LF counts as one line end: "a\r\nb\rc\nd" becomes "a\nb\nc\nd".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      plain += text[i];
    }
  }
  Widget(*this)->SetParagraphs(FromAnsi(plain));
}

int TMemo::ParagraphCount() const {
  return Widget(*this)->ParagraphCount();
}

AnsiString TMemo::Paragraph(int index) const {
  // The index is checked against the widget's count before it is used.
  if (index < 0 || index >= ParagraphCount()) RaiseListIndexError(index);
  return ToAnsi(Widget(*this)->Paragraph(index));
}

bool TMemo::WordWrap() const {
  return Widget(*this)->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool wrap) {
  Widget(*this)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetCtl3D(bool ctl3D) {
  Widget(*this)->setFrameShape(ctl3D ? QFrame::StyledPanel : QFrame::Box);
}

void TMemo::ColorChanged() {
  TControl::ColorChanged();
  // The text sits on the viewport, so the viewport needs its own fill for the new colour to show.
  Widget(*this)->viewport()->setAutoFillBackground(true);
}
