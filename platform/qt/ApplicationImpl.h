#pragma once
// The application object's toolkit side: the toolkit's application, made unless one exists already (a test's), and
// the signals that ask the program to end.
#include <QApplication>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Descriptor.h"
#include "../SysUtils.h"

// While it lives, SIGTERM, SIGHUP and SIGINT no longer end the process where it stands: each calls endRequested on
// the toolkit's thread the next time it handles its events. The handler only writes a byte to a pipe, which is all
// that is safe inside it. The earlier handling comes back when it goes.
class EndSignals {
 public:
  explicit EndSignals(std::function<void()> endRequested);
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void Drain();

  std::function<void()> endRequested_;
  Descriptor readEnd_, writeEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
  struct Previous;
  std::unique_ptr<Previous> previous_;
};

struct ApplicationImpl {
  ApplicationImpl(int& argc, char** argv, const AnsiString& title, std::function<void()> endRequested);
  // Dispatches events until the last window closes or Quit.
  void Exec();
  void Quit();

  // The toolkit keeps its arguments for the whole run: the program's, and the platform chosen for it.
  std::vector<std::string> arguments;
  std::vector<char*> argumentPointers;
  int argumentCount = 0;
  std::unique_ptr<QApplication> owned;
  // Made once the toolkit's application is there to watch its pipe.
  std::unique_ptr<EndSignals> endSignals;
};
