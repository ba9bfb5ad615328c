// Copying a large zip to its canonical name and uploading it, against cp + fsync and curl -F on the same machine.
// Each measured case runs in a child process of its own, so its peak memory is its own; the program's cases run with
// the application object and a shown window, as in the program. Every case starts alike: the copies removed, the
// source flushed and its pages dropped from the page cache (only this benchmark's own file: the rest of the machine's
// cache stays); and the side that goes first alternates between rounds. It exits with 1 when a case fails or a goal
// is not met.
//
//   copy_upload_bench [--size-mib N] [--rounds N] [--cold]
//
// The test file lives in a private folder under $TMPDIR (or /tmp) and is removed at the end.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Application.h"
#include "Form.h"
#include "IdHTTP.h"
#include "IdMultiPartFormDataStream.h"
#include "SysUtils.h"

extern char** environ;

namespace {

constexpr double kCopyTimeGoal = 1.5;       // times cp + fsync
constexpr double kUploadTimeGoal = 1.05;    // times curl -F
constexpr long kMemoryGoalKiB = 16 * 1024;  // peak growth, for the copy and for the upload

struct Outcome {
  double seconds = 0;
  double wallSeconds = 0;   // the whole helper process, start-up included, where seconds leaves it out
  long peakGrowthKiB = -1;  // -1: not measured (another program did the work)
  bool ok = false;
  char note[200] = {};
};

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
  return -1;
}

// Sets the peak back to the present size, so that what follows is measured from here.
long ResetPeakKiB() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKiB("VmHWM");
}

// Runs one case in a child and reads back what it measured.
Outcome InChild(const std::function<Outcome()>& measure) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Outcome o;
    try {
      o = measure();
    } catch (const std::exception& e) {
      std::snprintf(o.note, sizeof o.note, "%s", e.what());
      o.ok = false;
    }
    if (::write(fds[1], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  Outcome o;
  std::snprintf(o.note, sizeof o.note, "the case's process died");
  if (::read(fds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) o.ok = false;
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return o;
}

// Runs a program and waits for it; what it writes on its standard output goes to *output when given, else nowhere.
int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, fds[0]);
  ::posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid;
  const bool started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    if (output) output->append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  if (!started) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Fsync(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void MakeSourceFile(const std::string& path, size_t bytes) {
  std::vector<char> block(1 << 20);
  std::mt19937_64 random(42);
  for (size_t i = 0; i < block.size(); i += 8) {
    const uint64_t v = random();
    std::memcpy(&block[i], &v, 8);
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  for (size_t done = 0; done < bytes;) {
    block[0] = static_cast<char>(done >> 20);  // no two blocks alike
    const size_t n = std::min(block.size(), bytes - done);
    if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) std::abort();
    done += n;
  }
  ::fsync(fd);
  ::close(fd);
}

// A local sink: reads each request whole, throws the body away, and answers "Ok" when the body had the announced
// length. Answers "100 Continue" to a client that waits for it.
pid_t StartSink(int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();
  port = ntohs(address.sin_port);
  const pid_t pid = ::fork();
  if (pid != 0) {
    ::close(listener);
    return pid;
  }
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const int c = ::accept(listener, nullptr, nullptr);
    if (c < 0) continue;
    std::string head;
    ssize_t n = 0;
    while (head.find("\r\n\r\n") == std::string::npos && (n = ::read(c, buffer.data(), 4096)) > 0)
      head.append(buffer.data(), n);
    const size_t end = head.find("\r\n\r\n");
    if (end == std::string::npos) {
      ::close(c);
      continue;
    }
    std::string lower = head.substr(0, end);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    const size_t at = lower.find("content-length:");
    const long long announced = at == std::string::npos ? 0 : std::atoll(lower.c_str() + at + 15);
    if (lower.find("expect: 100-continue") != std::string::npos) {
      const char* go = "HTTP/1.1 100 Continue\r\n\r\n";
      if (::write(c, go, std::strlen(go)) < 0) {
      }
    }
    long long received = static_cast<long long>(head.size() - end - 4);
    while (received < announced && (n = ::read(c, buffer.data(), buffer.size())) > 0) received += n;
    const std::string body = received == announced ? "Ok" : "Short";
    const std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    if (::write(c, reply.data(), reply.size()) < 0) {
    }
    ::shutdown(c, SHUT_WR);
    while (::read(c, buffer.data(), buffer.size()) > 0) {
    }
    ::close(c);
  }
}

// The program's side of a case: the application object and a shown window, as in the program; prepare runs before
// the clock starts.
Outcome AsTheProgram(
    const std::function<bool(std::string&)>& work, const std::function<void()>& prepare = [] {}) {
  int argc = 1;
  char name[] = "copy_upload_bench";
  char* argv[] = {name, nullptr};
  TApplication app(argc, argv);
  TForm window;
  window.SetClientSize(870, 520);
  window.Show();
  ProcessPendingMessages();
  prepare();
  Outcome o;
  const long before = ResetPeakKiB();
  const double start = Now();
  std::string note;
  o.ok = work(note);
  o.seconds = Now() - start;
  o.peakGrowthKiB = StatusKiB("VmHWM") - before;
  std::snprintf(o.note, sizeof o.note, "%s", note.c_str());
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

const char* Verdict(bool met) {
  return met ? "met" : "NOT MET";
}

// Flushes the file and drops its pages from the page cache; other files' pages stay.
void DropFromPageCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Reads the whole file, which leaves it in the page cache.
void ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(1 << 20);
  while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

// The start every case shares: no copy left from the case before (each side's copy ends on the disk, so nothing of it
// is still being written back), the source's pages dropped, then the source read into the cache, as a zip just made
// is (cold: left on the disk, for both sides to read from there). The helper programs are run once, so that neither
// side's clock pays for loading them from the disk.
void SettleBeforeCase(const std::vector<std::string>& outputs, const std::string& source, bool cold) {
  for (const std::string& path : outputs) std::remove(path.c_str());
  // The removals reach the disk now rather than in the middle of the case.
  Fsync(std::filesystem::path(source).parent_path().string());
  DropFromPageCache(source);
  if (!cold) ReadWhole(source);
  Run({"cp", "--version"});
  Run({"curl", "--version"});
}

}  // namespace

int main(int argc, char** argv) {
  size_t sizeMiB = 1024;
  int rounds = 7;  // the disk's write-back makes single rounds vary by a third
  bool cold = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cold") == 0)
      cold = true;
    else if (std::strcmp(argv[i], "--size-mib") == 0 && i + 1 < argc)
      sizeMiB = std::strtoul(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::signal(SIGPIPE, SIG_IGN);

  const char* tmp = std::getenv("TMPDIR");
  std::string folderTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/copy_upload_bench.XXXXXX";
  if (!::mkdtemp(folderTemplate.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = folderTemplate;
  const std::string source = folder + "/meujogo.zip";
  const std::string copied = folder + "/Quest.zip";
  const std::string copiedByCp = folder + "/Quest-cp.zip";
  std::printf("file: %zu MiB in %s\n", sizeMiB, folder.c_str());
  MakeSourceFile(source, sizeMiB << 20);

  int port = 0;
  const pid_t sink = StartSink(port);
  const std::string url =
      "http://127.0.0.1:" + std::to_string(port) + "/marobel/dravn/putarq.php?Pfx=Quest&Arq=Quest.zip";
  std::printf("before each case: copies removed, the source's pages dropped from the page cache, %s\n",
              cold ? "the source left on the disk" : "the source read into the cache");

  const auto cp = [&] {
    Outcome o;
    const double start = Now();
    o.ok = Run({"cp", source, copiedByCp}) == 0 && Fsync(copiedByCp);
    o.seconds = Now() - start;
    return o;
  };
  const auto copy = [&] {
    return AsTheProgram([&](std::string&) {
      CopyFileOverwrite(source, copied);
      return std::filesystem::file_size(copied) == std::filesystem::file_size(source);
    });
  };
  // curl's own count of the transfer, from the request's start to the reply's end: its process start-up and exit
  // (tens of milliseconds, which the program, already running, does not pay) stay out.
  const auto curl = [&] {
    Outcome o;
    std::string timing;
    const double start = Now();
    o.ok = Run({"curl", "-s", "-f", "-o", "/dev/null", "-w", "%{time_total}", "-F",
                "Img=@" + source + ";type=image/jpg", url},
               &timing) == 0;
    o.wallSeconds = Now() - start;
    o.seconds = std::atof(timing.c_str());
    o.ok = o.ok && o.seconds > 0;
    return o;
  };
  // The client's library is set up before the clock starts, as in the program, whose account requests came first.
  const auto upload = [&] {
    return AsTheProgram(
        [&](std::string& note) {
          TIdHTTP http;
          TIdMultiPartFormDataStream body;
          body.AddFile("Img", source, "image/jpg");
          note = http.Post(url, body);
          return note == "Ok";
        },
        [] { const TIdHTTP first; });
  };

  std::vector<double> cpTimes, copyTimes, curlTimes, curlStartUps, uploadTimes;
  long copyGrowth = 0, uploadGrowth = 0;
  bool allOk = true;
  for (int round = 0; round < rounds; ++round) {
    const bool referenceFirst = round % 2 == 0;
    // The two sides of a comparison, in this round's order, each from the same start.
    const auto pair = [&](const std::function<Outcome()>& reference, const std::function<Outcome()>& program,
                          Outcome& referenceOutcome, Outcome& programOutcome) {
      for (int side = 0; side < 2; ++side) {
        SettleBeforeCase({copied, copiedByCp}, source, cold);
        if ((side == 0) == referenceFirst)
          referenceOutcome = InChild(reference);
        else
          programOutcome = InChild(program);
      }
    };
    Outcome cpOutcome, copyOutcome, curlOutcome, uploadOutcome;
    pair(cp, copy, cpOutcome, copyOutcome);
    pair(curl, upload, curlOutcome, uploadOutcome);
    for (const Outcome* o : {&cpOutcome, &copyOutcome, &curlOutcome, &uploadOutcome})
      if (!o->ok) {
        std::printf("round %d: a case failed: %s\n", round + 1, o->note);
        allOk = false;
      }
    cpTimes.push_back(cpOutcome.seconds);
    copyTimes.push_back(copyOutcome.seconds);
    curlTimes.push_back(curlOutcome.seconds);
    curlStartUps.push_back(curlOutcome.wallSeconds - curlOutcome.seconds);
    uploadTimes.push_back(uploadOutcome.seconds);
    copyGrowth = std::max(copyGrowth, copyOutcome.peakGrowthKiB);
    uploadGrowth = std::max(uploadGrowth, uploadOutcome.peakGrowthKiB);
    std::printf(
        "round %d (%s first): cp+fsync %.3f s, copy %.3f s, curl -F %.3f s (%.3f s with its start-up), upload "
        "%.3f s\n",
        round + 1, referenceFirst ? "cp, curl" : "program", cpOutcome.seconds, copyOutcome.seconds, curlOutcome.seconds,
        curlOutcome.wallSeconds, uploadOutcome.seconds);
  }

  ::kill(sink, SIGTERM);
  ::waitpid(sink, nullptr, 0);
  std::filesystem::remove_all(folder);

  const double copyRatio = Median(copyTimes) / Median(cpTimes);
  const double uploadRatio = Median(uploadTimes) / Median(curlTimes);
  std::printf("\nmedians of %d rounds, %zu MiB:\n", rounds, sizeMiB);
  std::printf("copy:   program %.3f s, cp + fsync %.3f s, ratio %.2f (goal <= %.2f: %s)\n", Median(copyTimes),
              Median(cpTimes), copyRatio, kCopyTimeGoal, Verdict(copyRatio <= kCopyTimeGoal));
  std::printf("        peak memory growth %.1f MiB (goal <= %.0f MiB: %s)\n", copyGrowth / 1024.0,
              kMemoryGoalKiB / 1024.0, Verdict(copyGrowth <= kMemoryGoalKiB));
  std::printf("upload: program %.3f s, curl -F %.3f s, ratio %.2f (goal <= %.2f: %s)\n", Median(uploadTimes),
              Median(curlTimes), uploadRatio, kUploadTimeGoal, Verdict(uploadRatio <= kUploadTimeGoal));
  std::printf("        curl's time is its own time_total; its start-up and exit, %.3f s, left out\n",
              Median(curlStartUps));
  std::printf("        peak memory growth %.1f MiB (goal flat, <= %.0f MiB: %s)\n", uploadGrowth / 1024.0,
              kMemoryGoalKiB / 1024.0, Verdict(uploadGrowth <= kMemoryGoalKiB));
  const bool met = copyRatio <= kCopyTimeGoal && copyGrowth <= kMemoryGoalKiB && uploadRatio <= kUploadTimeGoal &&
                   uploadGrowth <= kMemoryGoalKiB;
  return allOk && met ? 0 : 1;
}
