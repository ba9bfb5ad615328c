#pragma once
// The PNG library's interface as the loader uses it: libpng itself, plus the file open and close that the loader
// reads every picture through.
#include <png.h>

#include <cstdio>

// The loader decides its transforms by these values; they are fixed by the PNG format.
static_assert(PNG_COLOR_TYPE_GRAY == 0 && PNG_COLOR_TYPE_PALETTE == 3 && PNG_INFO_tRNS == 16);

// Opens the named file as a C stream in the given mode; nullptr when it cannot be opened.
FILE* png_open_file(const char* name, const char* mode);
// Closes a stream from png_open_file.
void png_close_file(FILE* file);
