// Saving and copying over an existing file: they land where a direct write would, keep what the replaced file was,
// and a copy streams, stops when the program ends, and leaves nothing behind when it fails, a full disk included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "Application.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
// 254 bytes, one short of the longest name: the temporary's usual name beside it would be too long.
const std::string kLongName = std::string(250, 'n') + ".pub";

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

// A tmpfs of its own for one case, mounted over a fresh folder that all may use and unmounted at the end; Path is
// empty and Refusal says why when the system refuses the mount (no root).
class SmallFileSystem {
 public:
  SmallFileSystem() : path_(top_ / "fs") {
    ::chmod(top_.Path().c_str(), 0755);
    MakeDir(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=1m,nr_inodes=256,mode=0777") != 0) {
      refusal_ = std::strerror(errno);
      path_.clear();
    }
  }
  ~SmallFileSystem() {
    if (!path_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
  }
  const std::string& Path() const { return path_; }
  const std::string& Refusal() const { return refusal_; }
  // Beside the file system, for what is copied into it.
  std::string Outside(const std::string& name) const { return top_ / name; }

  // Takes every free block: a file that needs one more fails.
  void FillBlocks() {
    const int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string piece(64 << 10, 'f');
    for (size_t size = piece.size(); size > 0; size /= 2)
      while (::write(fd, piece.data(), size) > 0) {
      }
    ::close(fd);
  }
  // Takes every free inode: a new file fails.
  void FillInodes() {
    for (int i = 0; i < 100000; ++i) {
      const int fd = ::open((path_ + "/i" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) return;
      ::close(fd);
    }
  }

 private:
  TempDir top_;
  std::string path_;
  std::string refusal_;
};

// From here on in this process, a file created only if it does not exist yet (O_EXCL, the way a temporary file is
// made) fails with the given error, as a quota that is reached makes it fail.
bool FailNewExclusiveFiles(int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_EXCL, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

TEST(ReplacingAFile, SaveAndCopyWriteWhereADirectWriteWouldAndKeepWhatTheyReplace) {
  if (::geteuid() != 0) GTEST_SKIP() << "these cases need root to set up files of other owners";
  enum class Op { Save, Copy };
  const struct {
    const char* name;
    Op op;
    std::string path;  // the file written, in the case's folder, which the ordinary user owns
    std::function<void(const std::string& dir)> make;
    bool fails;
    std::string lands;  // the file that holds the new bytes afterwards (or still the old ones)
    mode_t mode;
    uid_t owner;
    const char* untouched = nullptr;  // a file that keeps its old bytes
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
      // A copy is the program's own file: a link planted at its name is replaced, and what it named stays.
      {"a symbolic link as the canonical copy", Op::Copy, "Quest.zip",
       [](const std::string& d) {
         Put(d + "/real.zip", "old", kNobody, 0640);
         fs::create_symlink(d + "/real.zip", d + "/Quest.zip");
       },
       false, "Quest.zip", 0644, kNobody, "real.zip"},
      {"a symbolic link to nothing yet as the canonical copy", Op::Copy, "Quest.zip",
       [](const std::string& d) { fs::create_symlink(d + "/fora/novo.zip", d + "/Quest.zip"); }, false, "Quest.zip",
       0644, kNobody},
      {"a symbolic link to a file not made yet", Op::Save, "f.pub",
       [](const std::string& d) { fs::create_symlink("novo.pub", d + "/f.pub"); }, false, "novo.pub", 0644, kNobody},
      {"a file with a second name", Op::Save, "f.pub",
       [](const std::string& d) {
         Put(d + "/f.pub", "old", kNobody, 0644);
         fs::create_hard_link(d + "/f.pub", d + "/second.pub");
       },
       false, "second.pub", 0644, kNobody},
      {"a canonical copy with a second name", Op::Copy, "Quest.zip",
       [](const std::string& d) {
         Put(d + "/Quest.zip", "old", kNobody, 0640);
         fs::create_hard_link(d + "/Quest.zip", d + "/snapshot.zip");
       },
       false, "snapshot.zip", 0640, kNobody},
      // The temporary's name is cut to fit beside a name of 254 bytes.
      {"a name too long for a temporary's ending", Op::Save, kLongName,
       [](const std::string& d) { Put(d + "/" + kLongName, "old", kNobody, 0600); }, false, kLongName, 0600, kNobody},
      {"a canonical copy's name too long for a temporary's ending", Op::Copy, kLongName,
       [](const std::string& d) { Put(d + "/" + kLongName, "old", kNobody, 0600); }, false, kLongName, 0600, kNobody},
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
    const size_t entries = EntryCount(dir) + (fs::exists(fs::symlink_status(lands)) ? 0 : 1);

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
    EXPECT_EQ(fs::is_symlink(path), link && c.op == Op::Save);
    EXPECT_EQ(EntryCount(dir), entries);
    if (c.untouched) {
      EXPECT_EQ(ReadFile(dir + "/" + c.untouched), "old");
    }
  }
  EXPECT_FALSE(fs::exists(top / "fora"));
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

  // One file under two names: nothing to copy, and nothing is written. A link to it is no second name: the copy
  // takes its place, and the file it named stays as it was.
  fs::create_hard_link(dir / "meujogo.zip", dir / "second.zip");
  fs::create_symlink("meujogo.zip", dir / "link.zip");
  const auto written = fs::last_write_time(dir / "meujogo.zip");
  for (const char* other : {"meujogo.zip", "second.zip", "link.zip"}) {
    CopyFileOverwrite(dir / "meujogo.zip", dir / other);
    EXPECT_EQ(fs::last_write_time(dir / "meujogo.zip"), written) << other;
    EXPECT_EQ(fs::hard_link_count(dir / "meujogo.zip"), 2u) << other;
  }
  EXPECT_FALSE(fs::is_symlink(dir / "link.zip"));
  EXPECT_TRUE(ReadFile(dir / "link.zip") == bytes);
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

// A copy made anew is as open to others as its source, no more, and always writable by its owner, so that the next
// copy can replace it; a copy over an existing file keeps that file's bits.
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
      {"a read-only source", 0444, 0, 022, 0644},
      {"a private read-only source", 0400, 0, 077, 0600},
      {"a read-only executable source", 0555, 0, 022, 0755},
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

// On a full disk, or where the space is short in another way, a save or copy fails and leaves the old file as it was,
// whichever way its new bytes had to go; no temporary file stays behind.
TEST(ReplacingAFile, WhereThereIsNoRoomASaveOrCopyFailsAndLeavesTheOldFileAsItWas) {
  enum class Full { Blocks, BlocksAndInodes };
  const struct {
    const char* name;
    std::string path;  // the file written, in the file system
    std::function<void(const std::string& fs)> make;
    Full full;
    int temporaryFails;  // an error that making a temporary file meets, besides a full disk
    const char* secondName;
  } cases[] = {
      {"no free inode for a temporary", "f.pub", [](const std::string&) {}, Full::BlocksAndInodes, 0, nullptr},
      {"a quota that allows no new file", "f.pub", [](const std::string&) {}, Full::Blocks, EDQUOT, nullptr},
      {"a name too long for a temporary's ending", kLongName, [](const std::string&) {}, Full::Blocks, 0, nullptr},
      {"a second name, as a snapshot of the folder gives", "f.pub",
       [](const std::string& fs) {
         MakeDir(fs + "/snapshot");
         fs::create_hard_link(fs + "/f.pub", fs + "/snapshot/f.pub");
       },
       Full::BlocksAndInodes, 0, "snapshot/f.pub"},
      {"a folder that refuses new files", "pasta/f.pub",
       [](const std::string& fs) {
         MakeDir(fs + "/pasta");
         ::chmod((fs + "/pasta").c_str(), 0755);  // root's
       },
       Full::BlocksAndInodes, 0, nullptr},
  };
  std::string old;
  for (int line = 0; old.size() < 5000; ++line) old += "linha " + std::to_string(line) + "\r\n";
  const std::string bytes(10000, 'n');  // more than the old file's blocks hold
  enum class Op { Save, Copy };
  for (const auto& c : cases) {
    for (const Op op : {Op::Save, Op::Copy}) {
      SCOPED_TRACE(std::string(c.name) + (op == Op::Save ? ", a save" : ", a copy"));
      SmallFileSystem small;
      if (small.Path().empty()) GTEST_SKIP() << "no file system of the test's own: " << small.Refusal();
      const std::string path = small.Path() + "/" + c.path;
      const std::string source = small.Outside("meujogo.zip");
      WriteFile(source, bytes);
      ::chmod(source.c_str(), 0644);
      MakeDir(fs::path(path).parent_path());
      Put(path, old, kNobody, 0644);
      c.make(small.Path());
      small.FillBlocks();
      if (c.full == Full::BlocksAndInodes) small.FillInodes();
      const std::string folder = fs::path(path).parent_path();
      const size_t entries = EntryCount(folder);

      const std::string outcome = AsOrdinaryUser([&] {
        if (c.temporaryFails && !FailNewExclusiveFiles(c.temporaryFails)) return std::string("no system-call filter");
        if (op == Op::Save)
          WriteFileBytes(path, bytes);
        else
          CopyFileOverwrite(source, path);
        return std::string("done");
      });
      if (outcome == "cannot become an ordinary user") GTEST_SKIP() << outcome;

      EXPECT_EQ(outcome, op == Op::Save ? "Cannot create file " + path : "Cannot copy file " + source + " to " + path);
      EXPECT_TRUE(ReadFile(path) == old);
      if (c.secondName) {
        EXPECT_TRUE(ReadFile(small.Path() + "/" + c.secondName) == old);
      }
      EXPECT_EQ(EntryCount(folder), entries);
    }
  }
}

// For an ordinary user, a read-only picture or zip once made the read-only copy that the next publication could not
// replace.
TEST(ReplacingAFile, AReadOnlySourceCopiedTwiceInARowAsAnOrdinaryUser) {
  TempDir top;
  ::chmod(top.Path().c_str(), 0755);
  const std::string dir = top / "jogo";
  MakeDir(dir);
  ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
  Put(dir + "/capa.jpg", "JPEG", kNobody, 0444);
  const std::string outcome = AsOrdinaryUser([&] {
    const mode_t before = ::umask(022);
    CopyFileOverwrite(dir + "/capa.jpg", dir + "/Quest0.jpg");
    const mode_t first = Stat(dir + "/Quest0.jpg").st_mode & 07777;
    CopyFileOverwrite(dir + "/capa.jpg", dir + "/Quest0.jpg");
    ::umask(before);
    return "copied twice, first as " + std::to_string(first);
  });
  if (outcome == "cannot become an ordinary user") GTEST_SKIP() << outcome;
  EXPECT_EQ(outcome, "copied twice, first as " + std::to_string(0644));
  EXPECT_EQ(ReadFile(dir + "/Quest0.jpg"), "JPEG");
  EXPECT_EQ(Stat(dir + "/Quest0.jpg").st_mode & 07777, 0644u);
  EXPECT_EQ(EntryCount(dir), 2u);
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
