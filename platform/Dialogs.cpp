#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "qt/QtBridge.h"

namespace {
TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}
}  // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
  Hook() = std::move(hook);
}

void ShowExceptionMessage(const AnsiString& text) {
  if (Hook()) return Hook()(text);
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), FromAnsi(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}
