#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The demo product folder: sample games as subfolders, each with its four marker files, a development report, pictures
// for its presentation and a zip package, and one subfolder that is not a game. The program itself is copied in by the
// script that runs the demo.
struct DemoGame {
  std::string folder;  // UTF-8, as the file system names it
  std::string title;   // Windows-1252, as the game product writes its files
};

const std::vector<DemoGame>& demoGames();
// A draft that lacks the last marker file, so the game search must pass it over.
std::string demoDraftFolder();
// Picture file names inside every game folder.
const std::vector<std::string>& demoPictures();
std::string demoZipName(const DemoGame& game);

// Writes (or overwrites) the demo's files under root, creating folders as needed. Throws on failure.
void writeDemoFolder(const std::filesystem::path& root);
