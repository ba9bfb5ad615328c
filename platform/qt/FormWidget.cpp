#include "FormWidget.h"

#include <QCloseEvent>

#include "../Application.h"

void FormWidget::closeEvent(QCloseEvent* e) {
  // The toolkit closes every window as the program ends; that close is the end itself, and goes through.
  if (Application && Application->Terminated()) return e->accept();
  // What becomes of the window is Close's to decide, not the toolkit's.
  e->ignore();
  form_->Close();
}
