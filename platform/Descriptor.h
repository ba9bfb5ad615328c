#pragma once
// An open file descriptor of the platform's own file access, closed when its owner goes, so that an exception between
// the open and the close cannot leak it.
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

 private:
  int fd_;
};
