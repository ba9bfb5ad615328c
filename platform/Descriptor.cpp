#include "Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool Descriptor::Close() {
  if (fd_ < 0) return false;
  return ::close(std::exchange(fd_, -1)) == 0;
}

void Descriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

Descriptor OpenRegularFile(const std::string& fileSystemName, int flags, unsigned mode, uint64_t* size) {
  // Without blocking, the open of a named pipe returns at once instead of waiting for the other end.
  Descriptor fd(::open(fileSystemName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode)));
  struct stat info;
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return Descriptor();
  if (size) *size = static_cast<uint64_t>(info.st_size);
  // The flag stays: it changes nothing in the reads and writes of a regular file, and clearing it would cost every
  // open, a small picture's load among them, two more system calls.
  return fd;
}
