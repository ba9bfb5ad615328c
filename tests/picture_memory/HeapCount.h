// The bytes a test program holds on the heap, and the most it has held, counted by its replacement of the C
// library's allocator: every allocation of the program and of the libraries it uses (libpng, the toolkit) goes through
// malloc and its kin.
#pragma once

#include <cstddef>

namespace heap_count {

std::size_t InUse();
// The most held since the last ResetPeak, which starts it from what is held now.
std::size_t Peak();
void ResetPeak();

}  // namespace heap_count
