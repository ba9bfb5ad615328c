/*
 * Helpers shared by the test programs: a recorder of message box texts, a reader of the lines a
 * memo wraps on screen, and a named pipe whose watchdog thread releases a stuck reader. There is
 * also a runner that calls a function in a forked child and returns its output, plus file helpers
 * and a scoped limit on file size. The recorder keeps texts in one static vector that Take
 * empties. The pipe's thread shares its stop flag with the destructor under one mutex.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "Dialogs.h"
#include "Memo.h"
#include "qt/ControlImpl.h"
#include "qt/QtBridge.h"

namespace {
std::vector<AnsiString>& Shown() {
  // As a function-local static, the vector exists before the hook first fires.
  static std::vector<AnsiString> shown;
  return shown;
}
}  // namespace

void InstallMessageBoxRecorder() {
  SetMessageBoxHook([](const AnsiString& text) { Shown().push_back(text); });
}

std::vector<AnsiString> MessageBoxRecorder::Take() {
  std::vector<AnsiString> taken;
  // The swap hands over every recorded text and leaves the store empty for the next test.
  taken.swap(Shown());
  return taken;
}

// Returns one entry per paragraph, each holding the text of every line as the widget wraps it at
// its current width.
std::vector<std::vector<AnsiString>> ScreenLines(TMemo* memo) {
  const auto* box = static_cast<QPlainTextEdit*>(memo->Impl().widget.data());
  std::vector<std::vector<AnsiString>> paragraphs;
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    box->document()->documentLayout()->blockBoundingRect(block);  // lays the paragraph out
    std::vector<AnsiString>& lines = paragraphs.emplace_back();
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      lines.push_back(ToAnsi(block.text().mid(line.textStart(), line.textLength())));
    }
  }
  return paragraphs;
}

NamedPipe::NamedPipe(std::string path, bool idleReader) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("cannot make the pipe " + path_);
  if (idleReader) reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // The watchdog waits up to 5 seconds for a stop. After that, every 20 ms it drains the idle
  // reader and opens and closes a write end, setting released_.
  watchdog_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; })) return;
    // A write end opens without waiting only while a reader has the pipe open; opened and closed, it lets that
    // reader go on to the end of an empty pipe.
    while (!stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; })) {
      char bytes[4096];
      while (reader_ >= 0 && ::read(reader_, bytes, sizeof bytes) > 0) released_ = true;
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      released_ = true;
      ::close(fd);
    }
  });
}

NamedPipe::~NamedPipe() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watchdog_.join();
  if (reader_ >= 0) ::close(reader_);
  struct stat st;
  // The path is unlinked only while it is still a FIFO, so anything else found there is left in
  // place.
  if (::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) ::unlink(path_.c_str());
}

// The child's result, or the what() of an exception it throws, returns through a pipe. _exit skips
// the child's copies of destructors. Failed setup returns "no pipe" or "no child", and status
// receives the raw waitpid value.
std::string InChild(const std::function<std::string()>& what, int* status) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return "no child";
  }
  if (pid == 0) {
    ::close(fds[0]);
    std::string out;
    try {
      out = what();
    } catch (const std::exception& e) {
      out = e.what();
    }
    if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[512];
  // Reading stops at end of file, which comes once the child exits and its write end closes.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(fds[0]);
  int ended = 0;
  ::waitpid(pid, &ended, 0);
  if (status) *status = ended;
  return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void MakeDir(const std::string& path) {
  std::filesystem::create_directories(path);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  std::signal(SIGXFSZ, SIG_IGN);  // the failed write returns an error instead of ending the process
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is changed; the saved value is restored by the destructor.
  old_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = old_;
  setrlimit(RLIMIT_FSIZE, &limit);
}
