#include "ApplicationImpl.h"

#include "QtBridge.h"

ApplicationImpl::ApplicationImpl(int& argc, char** argv, const AnsiString& title) {
  if (!QApplication::instance()) owned = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(FromAnsi(title));
}

void ApplicationImpl::Exec() {
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
}

void ApplicationImpl::Quit() {
  QApplication::quit();
}
