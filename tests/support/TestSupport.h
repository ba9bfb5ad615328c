#pragma once
// Helpers shared by the test programs.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"
#include "TempDir.h"

// Texts that the default exception handler showed since the last Take.
class MessageBoxRecorder {
 public:
  static std::vector<AnsiString> Take();
};

// UTF-8 text for the file system and Qt; plain literals in the tests are Windows-1252.
inline std::string U8(const char8_t* s) {
  return reinterpret_cast<const char*>(s);
}

// While it lives, files this process writes may not grow past the given size, so a write fails part way, even for
// root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();

 private:
  unsigned long old_;
};

// A named pipe that no program writes, made at path and removed with its owner. A reader that still waits on it after
// a few seconds is let go (it reads an empty pipe) and Released says so: a test that would block for good fails
// instead. With an idle reader the pipe is held open for reading and never read, so a writer fills it and waits;
// after those few seconds what was written is read away, and Released says so too.
class NamedPipe {
 public:
  explicit NamedPipe(std::string path, bool idleReader = false);
  ~NamedPipe();
  bool Released() const { return released_; }

 private:
  std::string path_;
  int reader_ = -1;
  std::atomic<bool> released_{false};
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watchdog_;
};

// Runs what in a child process, a fork of this one, and hands back the text it returned, or the message of what it
// raised; status, when given, gets how the child ended, as waitpid tells it.
std::string InChild(const std::function<std::string()>& what, int* status = nullptr);

class TMemo;

// The screen lines of each of the memo's paragraphs, as laid out for its width.
std::vector<std::vector<AnsiString>> ScreenLines(TMemo* memo);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
void MakeDir(const std::string& path);

// A bitmap's pixel as a colour.
inline TColor PixelAt(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + x * 3;
  return RGB(p[2], p[1], p[0]);
}
