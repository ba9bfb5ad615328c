#include "TestSupport.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Dialogs.h"

namespace {
std::vector<AnsiString>& Shown() {
  static std::vector<AnsiString> shown;
  return shown;
}
}  // namespace

void InstallMessageBoxRecorder() {
  SetMessageBoxHook([](const AnsiString& text) { Shown().push_back(text); });
}

std::vector<AnsiString> MessageBoxRecorder::Take() {
  std::vector<AnsiString> taken;
  taken.swap(Shown());
  return taken;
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
