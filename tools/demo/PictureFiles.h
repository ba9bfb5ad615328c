#pragma once

#include <filesystem>

#include "Canvas.h"

// Writers for the three picture formats the demo games carry. Each throws std::runtime_error naming the file when
// the file cannot be written.
void writeJpeg(const std::filesystem::path& path, const Canvas& canvas, int quality = 90);
// An opaque picture is written as RGB; with keepAlpha the canvas's alpha goes into an RGBA picture.
void writePng(const std::filesystem::path& path, const Canvas& canvas, bool keepAlpha);
// GIF has a 256-colour palette: the picture is reduced to a fixed 8-8-4 level palette with ordered dithering, which
// keeps gradients smooth and the output the same on every run.
void writeGif(const std::filesystem::path& path, const Canvas& canvas);
