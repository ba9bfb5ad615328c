#pragma once
// An open file descriptor of the platform's own file access, closed when its owner goes, so that an exception between
// the open and the close cannot leak it.
#include <cstdint>
#include <string>
#include <utility>

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Descriptor() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and says whether the close succeeded: a write the kernel delayed can fail only here.
  bool Close();
  void Reset(int fd = -1);
  // Hands the descriptor to an owner of another kind, a C stream, which closes it from then on.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opens a file of the file system (a UTF-8 name), and only a regular file: a named pipe or a device would hold the
// open, the reads or the writes until another program acted, or never end. Flags and mode are open()'s, reading when
// none are given; the descriptor stays non-blocking, which a regular file's reads and writes ignore. Invalid when the
// file cannot be opened or is not a regular file. The file's size goes to *size when given, from the same look at the
// file that checks its kind.
Descriptor OpenRegularFile(const std::string& fileSystemName, int flags = 0, unsigned mode = 0,
                           uint64_t* size = nullptr);
