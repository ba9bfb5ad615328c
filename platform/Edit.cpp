/*
 * Builds a one-line edit box on a Qt line edit, converting its text between AnsiString and the
 * widget's Unicode text at each get and set.
 */
#include "Edit.h"

#include "AnsiText.h"
#include "qt/ControlImpl.h"
#include "qt/EditWidget.h"
#include "qt/QtBridge.h"

namespace {

QLineEdit* Widget(const TEdit& edit) {
  return static_cast<QLineEdit*>(edit.Impl().widget.data());
}

}  // namespace

TEdit::TEdit(TWinControl* parent, const AnsiString& name)
    : TWinControl(std::make_unique<ControlImpl>(new EditWidget(this)), name) {
  Widget(*this)->setFrame(false);
  Widget(*this)->setTextMargins(1, 0, 1, 0);
  SetParent(parent);
  SetColor(clWindow);
  SetFont(Font());
}

AnsiString TEdit::Text() const {
  return ToAnsi(Widget(*this)->text());
}
void TEdit::SetText(const AnsiString& text) {
  Widget(*this)->setText(FromAnsi(AnsiString(TextBeforeNul(text))));
}
void TEdit::SetMaxLength(int length) {
  // A length of zero or less becomes 32767, the line edit's own default maximum.
  Widget(*this)->setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SetPasswordChar(char c) {
  Widget(*this)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
  // The style sheet draws the chosen character, mapped from its Ansi code to Unicode, in place of
  // each typed one.
  if (c)
    Widget(*this)->setStyleSheet(
        QString("lineedit-password-character: %1").arg(int(AnsiCharToUnicode(static_cast<unsigned char>(c)))));
}

void TEdit::ColorChanged() {
  TControl::ColorChanged();
  // Without auto-fill the widget would not paint the background colour just set.
  Widget(*this)->setAutoFillBackground(true);
}
