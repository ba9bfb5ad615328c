#include "pnglib.h"

FILE* png_open_file(const char* name, const char* mode) {
  return std::fopen(name, mode);
}

void png_close_file(FILE* file) {
  std::fclose(file);
}
