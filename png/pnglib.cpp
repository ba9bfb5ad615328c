/*
 * Opens and closes the loader's picture files through OpenFileStream and std::fclose.
 */
#include "pnglib.h"

#include "SysUtils.h"

FILE* png_open_file(const char* name, const char* mode) {
  return OpenFileStream(name, mode);
}

void png_close_file(FILE* file) {
  std::fclose(file);
}
