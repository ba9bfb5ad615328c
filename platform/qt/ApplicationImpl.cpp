/*
 * Sets up the toolkit's application unless one exists, and turns the end signals into an ordinary
 * event. The handler writes a byte to a non-blocking pipe, a socket notifier on the read end wakes
 * the event loop, and Drain empties the pipe before calling endRequested. signalPipe is the only
 * state the handler shares; it is set before the handlers are installed and reset only after they
 * are restored.
 */
#include "ApplicationImpl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "PlatformChoice.h"
#include "QtBridge.h"

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while no EndSignals lives.
volatile sig_atomic_t signalPipe = -1;

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request to end.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
  errno = saved;
}

}  // namespace

struct EndSignals::Previous {
  struct sigaction actions[std::size(kEndSignals)];
};

EndSignals::EndSignals(std::function<void()> endRequested)
    : endRequested_(std::move(endRequested)), previous_(std::make_unique<Previous>()) {
  int fds[2];
  // Without a pipe, no notifier is made and no handler is installed. The destructor sees the
  // missing notifier and restores nothing.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_.Reset(fds[0]);
  writeEnd_.Reset(fds[1]);
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_.Get(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
  signalPipe = writeEnd_.Get();
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Calls that the signal interrupts go on, as they would without it.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &action, &previous_->actions[i]);
}

EndSignals::~EndSignals() {
  if (!notifier_) return;
  for (size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &previous_->actions[i], nullptr);
  signalPipe = -1;
}

void EndSignals::Drain() {
  char bytes[64];
  bool asked = false;
  while (::read(readEnd_.Get(), bytes, sizeof bytes) > 0) asked = true;
  // Signals that arrive between two wake-ups collapse into one call, because the loop reads until
  // the non-blocking pipe is empty.
  if (asked) endRequested_();
}

ApplicationImpl::ApplicationImpl(int& argc, char** argv, const AnsiString& title, std::function<void()> endRequested) {
  if (!QApplication::instance()) {
    arguments = ToolkitArguments(argc, argv, ChoosePlatform(CurrentDisplayEnvironment(), InstalledPlatformPlugins()));
    // These pointers into the strings stay valid only because arguments is not changed after this
    // loop. The trailing null is not counted in argumentCount, as with argv.
    for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
    argumentCount = static_cast<int>(arguments.size());
    argumentPointers.push_back(nullptr);
    owned = std::make_unique<QApplication>(argumentCount, argumentPointers.data());
  }
  endSignals = std::make_unique<EndSignals>(std::move(endRequested));
  QApplication::setApplicationName(FromAnsi(title));
}

void ApplicationImpl::Exec() {
  QApplication::setQuitOnLastWindowClosed(true);
  QApplication::exec();
}

void ApplicationImpl::Quit() {
  QApplication::quit();
}
