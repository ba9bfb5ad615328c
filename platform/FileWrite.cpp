// Writing and copying a whole file the way a direct write would land, without ever leaving it half written where that
// can be avoided.
#include <fcntl.h>
#include <limits.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include "Busy.h"
#include "Descriptor.h"
#include "SysUtils.h"

namespace {

// Large enough that the kernel copies at full speed, small enough that the window paints between pieces. On a slow
// disk (a memory stick) a piece's flush takes longer, so the piece shrinks until one takes a twentieth of a second.
constexpr size_t kCopyPiece = 8u << 20;
constexpr size_t kSmallestCopyPiece = 64u << 10;
constexpr size_t kBufferedPiece = 1u << 20;
constexpr std::chrono::milliseconds kPieceTime{50};

size_t NextCopyPiece(size_t piece, std::chrono::steady_clock::duration took) {
  if (took > kPieceTime) return std::max(piece / 2, kSmallestCopyPiece);
  if (took < kPieceTime / 4) return std::min(piece * 2, kCopyPiece);
  return piece;
}

// The file that a write to path reaches: a symbolic link is followed to the file it names, which may not exist yet.
std::string WriteTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0) return path;
    link.resize(n);
    if (link[0] != '/') link = path.substr(0, path.rfind('/') + 1) + link;
    path = std::move(link);
  }
  return path;  // a loop of links: opening it fails as a direct write would
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= n;
  }
  return true;
}

// The permission bits of a new file: those asked for, less what the user's file-creation mask takes away.
mode_t NewFileMode(mode_t asked) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return asked & ~mask;
}

// Whether a symbolic link at the name written is followed to the file it names or replaced by the new file.
enum class LinkAtName { Follow, Replace };

// The name of a new temporary file beside target, for mkstemp: the target's name and a random ending, the name cut
// short where the whole would not fit the folder's longest name.
std::string TemporaryTemplate(const std::string& target) {
  constexpr std::string_view ending = ".XXXXXX";
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = target.substr(folder.size());
  long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  if (name.size() + ending.size() > static_cast<size_t>(longest)) name.resize(longest - ending.size());
  return folder + name + std::string(ending);
}

// The new contents of one file while they are written. Commit puts them in place; without it the old file stays as
// it was. Where the bytes must go into the file itself, the space for them is reserved first, so that a full disk
// or a quota refuses the write before any old byte changes.
class FileReplacement {
 public:
  // False when a direct write would fail, the target is not a regular file, or the new contents (size bytes) could
  // not be written without harm to the old file. A new file gets the permission bits asked for (less the user's
  // file-creation mask); an existing one keeps its own.
  bool Open(const std::string& path, off_t size, LinkAtName link, mode_t newFileMode = 0666) {
    target_ = link == LinkAtName::Follow ? WriteTarget(path) : path;
    const int noFollow = link == LinkAtName::Replace ? O_NOFOLLOW : 0;
    struct stat old;
    const bool found = ::lstat(target_.c_str(), &old) == 0;
    // A link still there after following is a loop, which a direct write would not open either.
    if (found && S_ISLNK(old.st_mode) && link == LinkAtName::Follow) return false;
    const bool exists = found && !S_ISLNK(old.st_mode);
    if (exists) {
      if (!S_ISREG(old.st_mode)) return false;
      // Whatever forbids a direct write forbids this one: permissions, a read-only file system, a busy program file.
      if (!Descriptor(::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | noFollow)).Valid()) return false;
    }
    // A rename would part the file from its other names.
    if (!exists || old.st_nlink == 1) {
      switch (OpenTemporary(exists ? &old : nullptr, newFileMode)) {
        case Temporary::Opened:
          return true;
        case Temporary::Failed:
          return false;
        case Temporary::KeepTheFile:
          break;
      }
      if (!exists) return false;
    }
    fd_ = OpenRegularFile(target_, O_WRONLY | noFollow);
    return fd_.Valid() && (size == 0 || ::fallocate(fd_.Get(), FALLOC_FL_KEEP_SIZE, 0, size) == 0);
  }

  int Fd() const { return fd_.Get(); }

  bool Commit() {
    bool ok = true;
    if (temp_.empty()) {
      // Written in place: what followed the new contents goes.
      const off_t end = ::lseek(fd_.Get(), 0, SEEK_CUR);
      ok = end >= 0 && ::ftruncate(fd_.Get(), end) == 0;
    }
    ok = ::fsync(fd_.Get()) == 0 && ok;
    ok = fd_.Close() && ok;
    if (ok && !temp_.empty()) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (ok) temp_.clear();
    return ok;
  }

  ~FileReplacement() {
    fd_.Reset();
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }

 private:
  enum class Temporary { Opened, KeepTheFile, Failed };

  // KeepTheFile where the bytes can go only into the file itself: the folder refuses new files, or a new file could
  // not keep the old one's owner (a rename would make someone else's file ours).
  Temporary OpenTemporary(const struct stat* old, mode_t newFileMode) {
    std::string temp = TemporaryTemplate(target_);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno == EACCES || errno == EPERM ? Temporary::KeepTheFile : Temporary::Failed;
    fd_.Reset(fd);
    temp_ = std::move(temp);
    // The owner first: changing it clears the set-id bits that the mode then puts back.
    if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0) {
      fd_.Reset();
      ::unlink(temp_.c_str());
      temp_.clear();
      return Temporary::KeepTheFile;
    }
    ::fchmod(fd, old ? old->st_mode & 07777 : NewFileMode(newFileMode));
    return Temporary::Opened;
  }

  std::string target_;
  std::string temp_;  // empty once renamed, or when the bytes go straight into the target
  Descriptor fd_;
};

// Copies from one open file to another until the end of the source, in the kernel where it can, painting the window
// between pieces. False when a read or a write fails.
bool CopyBytes(int in, int out) {
  enum class Way { CopyRange, SendFile, Buffered } way = Way::CopyRange;
  std::unique_ptr<char[]> buffer;
  off_t written = 0, flushed = 0;
  size_t piece = kCopyPiece;
  for (;;) {
    KeepPainting();
    const auto start = std::chrono::steady_clock::now();
    ssize_t n = -1;
    switch (way) {
      case Way::CopyRange:
        n = ::copy_file_range(in, nullptr, out, nullptr, piece, 0);
        break;
      case Way::SendFile:
        n = ::sendfile(out, in, nullptr, piece);
        break;
      case Way::Buffered:
        if (!buffer) buffer = std::make_unique<char[]>(kBufferedPiece);
        n = ::read(in, buffer.get(), std::min(piece, kBufferedPiece));
        if (n > 0 && !WriteAll(out, buffer.get(), n)) return false;
        break;
    }
    if (n == 0) return true;
    if (n > 0) {
      // Each piece goes to the disk while the next one is copied, so the closing flush is short and the window
      // paints during all of it; the flush at the end still makes sure of every byte.
      ::sync_file_range(out, written, n, SYNC_FILE_RANGE_WRITE);
      if (written > flushed)
        ::sync_file_range(out, flushed, written - flushed,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
      flushed = written;
      written += n;
      piece = NextCopyPiece(piece, std::chrono::steady_clock::now() - start);
      continue;
    }
    if (errno == EINTR) continue;
    // A file system or kernel that cannot copy between these two files this way says so; the next way goes on from
    // where this one stopped.
    const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    if (!unsupported || way == Way::Buffered) return false;
    way = way == Way::CopyRange ? Way::SendFile : Way::Buffered;
  }
}

}  // namespace

void WriteFileBytes(const AnsiString& path, std::string_view bytes) {
  FileReplacement file;
  // The author's own files: a link there is the author's arrangement, and the write goes where it leads.
  if (!file.Open(FileSystemName(path), static_cast<off_t>(bytes.size()), LinkAtName::Follow) ||
      !WriteAll(file.Fd(), bytes.data(), bytes.size()) || !file.Commit())
    RaiseCreateFileError(path);
}

void CopyFileOverwrite(const AnsiString& from, const AnsiString& to) {
  const TBusyWindow busy;
  const Descriptor in = OpenRegularFile(FileSystemName(from));
  struct stat source, target;
  if (!in.Valid() || ::fstat(in.Get(), &source) != 0) RaiseCopyFileError(from, to);
  if (::lstat(FileSystemName(to).c_str(), &target) == 0 && target.st_dev == source.st_dev &&
      target.st_ino == source.st_ino)
    return;  // two names of one file
  FileReplacement file;
  // A copy is the program's own file: a link planted at its name is replaced, never written through, and a new copy
  // is no more open to others than its source, without the set-id bits, but always writable by its owner, so that
  // the next copy can replace it.
  const mode_t mode = (source.st_mode & 0777) | S_IWUSR;
  if (!file.Open(FileSystemName(to), source.st_size, LinkAtName::Replace, mode) || !CopyBytes(in.Get(), file.Fd()) ||
      !file.Commit())
    RaiseCopyFileError(from, to);
}
