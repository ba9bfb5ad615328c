#pragma once
// The application object's toolkit side: the toolkit's application, made unless one exists already (a test's).
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "../SysUtils.h"

struct ApplicationImpl {
  ApplicationImpl(int& argc, char** argv, const AnsiString& title);
  // Dispatches events until the last window closes or Quit.
  void Exec();
  void Quit();

  // The toolkit keeps its arguments for the whole run: the program's, and the platform chosen for it.
  std::vector<std::string> arguments;
  std::vector<char*> argumentPointers;
  int argumentCount = 0;
  std::unique_ptr<QApplication> owned;
};
