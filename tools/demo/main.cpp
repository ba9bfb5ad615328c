/*
 * Writes the demo folder to the one path given; exit code 2 means wrong usage, 1 a thrown error.
 */
#include <exception>
#include <iostream>

#include "DemoFolder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo <folder>\n";
    return 2;
  }
  try {
    writeDemoFolder(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "make_demo: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
