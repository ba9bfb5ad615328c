#pragma once
// What the window benchmarks share: their options and the product folder with one game that they open the window on.
#include <filesystem>
#include <vector>

struct WindowBenchOptions {
  int rounds;
  std::vector<long> sizesKiB;
};

// --rounds N and --sizes KiB,KiB,...; what is not given keeps its default.
WindowBenchOptions ParseWindowBenchOptions(int argc, char** argv, WindowBenchOptions defaults);

// A private product folder under $TMPDIR (or /tmp) holding the game "Alfa"; empty when it cannot be made.
std::filesystem::path MakeProductWithOneGame(const char* name);
