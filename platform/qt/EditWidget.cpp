#include "EditWidget.h"

#include "../Edit.h"
#include "KeyPress.h"

EditWidget::EditWidget(TEdit* edit) : edit_(edit) {
  connect(this, &QLineEdit::textChanged, [this] {
    if (edit_->OnChange) RunGuarded([this] { edit_->OnChange(edit_); });
  });
}

void EditWidget::keyPressEvent(QKeyEvent* e) {
  if (FireKeyPress(edit_, edit_->OnKeyPress, e)) return;
  QLineEdit::keyPressEvent(e);
}
