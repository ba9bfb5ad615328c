#pragma once
// The application object's toolkit side: the toolkit's application, made unless one exists already (a test's).
#include <QApplication>
#include <memory>

#include "../SysUtils.h"

struct ApplicationImpl {
  ApplicationImpl(int& argc, char** argv, const AnsiString& title);
  // Dispatches events until the last window closes or Quit.
  void Exec();
  void Quit();

  std::unique_ptr<QApplication> owned;
};
