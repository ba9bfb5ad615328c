#pragma once
// The picture classes read files by name, so each input is written to a file in a folder of this run's own.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "Graphics.h"

// Removed when the run ends by itself (its time or its runs are over, or the inputs given were replayed); a run that
// stops on a finding leaves it, with the input in it.
class FuzzFolderOwner {
 public:
  FuzzFolderOwner()
      : path_(std::filesystem::temp_directory_path() / ("picture-fuzz-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path_);
  }
  ~FuzzFolderOwner() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzFolderOwner(const FuzzFolderOwner&) = delete;
  FuzzFolderOwner& operator=(const FuzzFolderOwner&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& FuzzFolder() {
  static const FuzzFolderOwner folder;
  return folder.Path();
}

// Writes the input under the given name and gives the file's path.
inline std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = FuzzFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  return path.string();
}

// Pictures within the budget but of more than 2^22 pixels take long to decode, slowing the search; the budget bounds
// their memory. Those over the budget still run, since they are refused before anything is allocated.
inline bool TooSlowToDecode(uint64_t width, uint64_t height) {
  return width * height > (uint64_t{1} << 22) &&
         WithinPictureBudget(static_cast<int64_t>(width), static_cast<int64_t>(height));
}
