#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of its scope. It needs
// neither gtest nor the toolkit, so that every test program can take it.
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a separator at the end.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
