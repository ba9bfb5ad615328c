/*
 * Reads "--rounds N" and "--sizes" pairs over the caller's defaults, and builds a private product
 * folder holding one game, "Alfa", with one-byte files.
 */
#include "WindowBench.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Reads comma-separated integers and stops at the first non-comma, so "1,128x" gives {1, 128}.
std::vector<long> ParseSizes(const char* list) {
  std::vector<long> sizes;
  for (char* p = const_cast<char*>(list); *p;) {
    sizes.push_back(std::strtol(p, &p, 10));
    if (*p != ',') break;
    ++p;
  }
  return sizes;
}

}  // namespace

WindowBenchOptions ParseWindowBenchOptions(int argc, char** argv, WindowBenchOptions options) {
  // Arguments are taken in pairs, so a last option without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) options.rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--sizes") == 0) options.sizesKiB = ParseSizes(argv[i + 1]);
  }
  return options;
}

std::filesystem::path MakeProductWithOneGame(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
  // mkdtemp fills in the XXXXXX in place; on failure the empty path tells the caller to quit.
  if (!::mkdtemp(folder.data())) return {};
  const std::filesystem::path product = folder;
  std::filesystem::create_directory(product / "Alfa");
  for (const char* ext : {".ini", ".rgs", ".obx", ".obz"})
    std::ofstream(product / "Alfa" / (std::string("Alfa") + ext), std::ios::binary) << "x";
  return product;
}
