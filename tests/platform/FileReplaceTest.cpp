// Saving and copying over an existing file: they land where a direct write would, keep what the replaced file was,
// and a copy streams, stops when the program ends, and leaves nothing behind when it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>

#include "Application.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Runs what in a child process and hands back the text it returned, or the message of what it raised; status, when
// given, gets how the child ended.
std::string InChild(const std::function<std::string()>& what, int* status = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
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
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(fds[0]);
  int ended = 0;
  ::waitpid(pid, &ended, 0);
  if (status) *status = ended;
  return out;
}

// Runs what as the ordinary user 65534; root ignores the permissions that these tests are about.
std::string AsOrdinaryUser(const std::function<std::string()>& what) {
  return InChild([&]() -> std::string {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return "cannot become an ordinary user";
    return what();
  });
}

void Put(const std::string& path, const std::string& bytes, uid_t owner, mode_t mode) {
  WriteFile(path, bytes);
  if (::chown(path.c_str(), owner, owner) != 0 || ::chmod(path.c_str(), mode) != 0) ADD_FAILURE() << path;
}

struct stat Stat(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

// Names of the folder's entries, temporaries included.
size_t EntryCount(const std::string& folder) {
  return std::distance(fs::directory_iterator(folder), {});
}

}  // namespace

TEST(ReplacingAFile, SaveAndCopyWriteWhereADirectWriteWouldAndKeepWhatTheyReplace) {
  if (::geteuid() != 0) GTEST_SKIP() << "these cases need root to set up files of other owners";
  enum class Op { Save, Copy };
  const struct {
    const char* name;
    Op op;
    const char* path;  // the file written, in the case's folder, which the ordinary user owns
    std::function<void(const std::string& dir)> make;
    bool fails;
    const char* lands;  // the file that holds the new bytes afterwards (or still the old ones)
    mode_t mode;
    uid_t owner;
  } cases[] = {
      {"a write-protected file of the user", Op::Save, "f.pub",
       [](const std::string& d) { Put(d + "/f.pub", "old", kNobody, 0444); }, true, "f.pub", 0444, kNobody},
      {"a write-protected canonical copy", Op::Copy, "Quest.zip",
       [](const std::string& d) { Put(d + "/Quest.zip", "old", kNobody, 0444); }, true, "Quest.zip", 0444, kNobody},
      {"another owner's file that the user may not write", Op::Save, "f.rel",
       [](const std::string& d) { Put(d + "/f.rel", "old", 0, 0644); }, true, "f.rel", 0644, 0},
      {"another owner's file that the user may write", Op::Save, "f.pub",
       [](const std::string& d) { Put(d + "/f.pub", "old", 0, 0666); }, false, "f.pub", 0666, 0},
      {"another owner's canonical copy that the user may write", Op::Copy, "Quest.zip",
       [](const std::string& d) { Put(d + "/Quest.zip", "old", 0, 0666); }, false, "Quest.zip", 0666, 0},
      {"the user's file with its own permission bits", Op::Save, "f.pub",
       [](const std::string& d) { Put(d + "/f.pub", "old", kNobody, 0640); }, false, "f.pub", 0640, kNobody},
      {"a symbolic link", Op::Save, "f.pub",
       [](const std::string& d) {
         Put(d + "/real.pub", "old", kNobody, 0600);
         fs::create_symlink("real.pub", d + "/f.pub");
       },
       false, "real.pub", 0600, kNobody},
      {"a symbolic link as the canonical copy", Op::Copy, "Quest.zip",
       [](const std::string& d) {
         Put(d + "/real.zip", "old", kNobody, 0640);
         fs::create_symlink(d + "/real.zip", d + "/Quest.zip");
       },
       false, "real.zip", 0640, kNobody},
      {"a symbolic link to a file not made yet", Op::Save, "f.pub",
       [](const std::string& d) { fs::create_symlink("novo.pub", d + "/f.pub"); }, false, "novo.pub", 0644, kNobody},
      {"a file with a second name", Op::Save, "f.pub",
       [](const std::string& d) {
         Put(d + "/f.pub", "old", kNobody, 0644);
         fs::create_hard_link(d + "/f.pub", d + "/second.pub");
       },
       false, "second.pub", 0644, kNobody},
      {"the user's file in a folder the user may not write", Op::Save, "ro/f.pub",
       [](const std::string& d) {
         MakeDir(d + "/ro");
         Put(d + "/ro/f.pub", "old", kNobody, 0644);
       },
       false, "ro/f.pub", 0644, kNobody},
  };
  TempDir top;
  ::chmod(top.Path().c_str(), 0755);
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = top / ("case" + std::to_string(index++));
    MakeDir(dir);
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    Put(dir + "/meujogo.zip", "new", kNobody, 0644);
    c.make(dir);
    const std::string path = dir + "/" + c.path;
    const bool link = fs::is_symlink(path);
    const std::string lands = dir + "/" + c.lands;
    // No temporary stays behind; only a file that a link named and that did not exist yet is new.
    const size_t entries = EntryCount(dir) + (fs::exists(lands) ? 0 : 1);

    const std::string outcome = AsOrdinaryUser([&] {
      if (c.op == Op::Save)
        WriteFileBytes(path, "new");
      else
        CopyFileOverwrite(dir + "/meujogo.zip", path);
      return std::string("done");
    });
    if (outcome == "cannot become an ordinary user") GTEST_SKIP() << outcome;

    const std::string failure =
        c.op == Op::Save ? "Cannot create file " + path : "Cannot copy file " + dir + "/meujogo.zip to " + path;
    EXPECT_EQ(outcome, c.fails ? failure : "done");
    EXPECT_EQ(ReadFile(lands), c.fails ? "old" : "new");
    EXPECT_EQ(Stat(lands).st_mode & 07777, c.mode);
    EXPECT_EQ(Stat(lands).st_uid, c.owner);
    EXPECT_EQ(fs::is_symlink(path), link);
    EXPECT_EQ(EntryCount(dir), entries);
  }
}

TEST(ReplacingAFile, ACopyStreamsEveryByteAndTwoNamesOfOneFileStayAsTheyAre) {
  TempDir dir;
  std::mt19937 random(3);
  std::string bytes((20 << 20) + 12345, '\0');  // several of the copy's pieces and a part of one
  for (char& c : bytes) c = static_cast<char>(random());
  WriteFile(dir / "meujogo.zip", bytes);
  WriteFile(dir / "Quest.zip", "an older zip, longer than nothing");
  CopyFileOverwrite(dir / "meujogo.zip", dir / "Quest.zip");
  EXPECT_TRUE(ReadFile(dir / "Quest.zip") == bytes);
  EXPECT_EQ(EntryCount(dir.Path()), 2u);

  // One file under two names: nothing to copy, and nothing is written.
  fs::create_hard_link(dir / "meujogo.zip", dir / "second.zip");
  fs::create_symlink("meujogo.zip", dir / "link.zip");
  const auto written = fs::last_write_time(dir / "meujogo.zip");
  for (const char* other : {"meujogo.zip", "second.zip", "link.zip"}) {
    CopyFileOverwrite(dir / "meujogo.zip", dir / other);
    EXPECT_EQ(fs::last_write_time(dir / "meujogo.zip"), written) << other;
    EXPECT_EQ(fs::hard_link_count(dir / "meujogo.zip"), 2u) << other;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link.zip"));
}

TEST(ReplacingAFile, ACopyThatCannotBeMadeNamesBothFilesAndLeavesTheTargetWhole) {
  TempDir dir;
  WriteFile(dir / "big.zip", std::string(64 * 1024, 'z'));
  MakeDir(dir / "pasta");
  const struct {
    const char* name;
    const char* from;
    unsigned long sizeLimit;
  } cases[] = {
      {"a missing source", "gone.zip", 0},
      {"a folder as source", "pasta", 0},
      {"a target cut short by a file-size limit", "big.zip", 16 * 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / "Quest.zip", "old");
    const size_t entries = EntryCount(dir.Path());
    try {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.sizeLimit) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
      CopyFileOverwrite(dir / c.from, dir / "Quest.zip");
      ADD_FAILURE() << "no error";
    } catch (const EFCopyError& e) {
      EXPECT_EQ(e.Message, "Cannot copy file " + (dir / c.from) + " to " + (dir / "Quest.zip"));
    }
    EXPECT_EQ(ReadFile(dir / "Quest.zip"), "old");
    EXPECT_EQ(EntryCount(dir.Path()), entries);
  }
}

// The close button's click ends the program while a copy runs: the copy stops at once, without a message.
TEST(ReplacingAFile, ACopyStopsWhenTheProgramIsEnding) {
  TempDir dir;
  WriteFile(dir / "meujogo.zip", std::string(1 << 20, 'z'));
  WriteFile(dir / "Quest.zip", "old");
  int argc = 0;
  TApplication app(argc, nullptr);
  app.Terminate();
  EXPECT_THROW(CopyFileOverwrite(dir / "meujogo.zip", dir / "Quest.zip"), EAbort);
  EXPECT_EQ(ReadFile(dir / "Quest.zip"), "old");
  EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

// A copy made anew is as open to others as its source, no more; a copy over an existing file keeps that file's bits.
TEST(ReplacingAFile, ANewCopyTakesTheSourcesPermissionBitsAndAnExistingOneKeepsItsOwn) {
  const struct {
    const char* name;
    mode_t source;
    mode_t existing;  // 0: no target yet
    mode_t umask;
    mode_t copy;
  } cases[] = {
      {"a private source", 0600, 0, 022, 0600},
      {"a source only the group may read", 0640, 0, 022, 0640},
      {"an executable source", 0755, 0, 022, 0755},
      {"a source all may write, under the user's mask", 0666, 0, 022, 0644},
      {"a set-user-id source", 04755, 0, 022, 0755},
      {"a private source over an open target", 0600, 0644, 022, 0644},
      {"an open source over a private target", 0644, 0600, 022, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "faixa3.gif", "GIF");
    ASSERT_EQ(::chmod((dir / "faixa3.gif").c_str(), c.source), 0);
    if (c.existing) {
      WriteFile(dir / "Quest3.gif", "old");
      ASSERT_EQ(::chmod((dir / "Quest3.gif").c_str(), c.existing), 0);
    }
    const mode_t before = ::umask(c.umask);
    CopyFileOverwrite(dir / "faixa3.gif", dir / "Quest3.gif");
    ::umask(before);
    EXPECT_EQ(ReadFile(dir / "Quest3.gif"), "GIF");
    EXPECT_EQ(Stat(dir / "Quest3.gif").st_mode & 07777, c.copy);
  }
}

// The program's start-up makes a file-size limit a failed write: without it the limit's signal ends the program in
// the middle of the copy and leaves its temporary file behind.
TEST(ReplacingAFile, AfterTheProgramsStartUpAFileSizeLimitFailsTheCopyInsteadOfEndingTheProgram) {
  TempDir dir;
  WriteFile(dir / "meujogo.zip", std::string(64 * 1024, 'z'));
  WriteFile(dir / "Quest.zip", "old");
  int status = 0;
  const std::string out = InChild(
      [&]() -> std::string {
        std::signal(SIGXFSZ, SIG_DFL);  // as a program starts, whatever this test process did before
        int argc = 0;
        new TApplication(argc, nullptr);  // never torn down: the child ends with _exit
        const rlimit limit{16 * 1024, 16 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
        CopyFileOverwrite(dir / "meujogo.zip", dir / "Quest.zip");
        return "copied";
      },
      &status);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(out, "Cannot copy file " + (dir / "meujogo.zip") + " to " + (dir / "Quest.zip"));
  EXPECT_EQ(ReadFile(dir / "Quest.zip"), "old");
  EXPECT_EQ(EntryCount(dir.Path()), 2u);
}
