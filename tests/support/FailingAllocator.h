// The global allocator of a test program that fails one allocation on purpose, to show that what was under way gives
// back all it held. A program that links failingallocator replaces operator new and delete, every form of them.
#pragma once

#include <cstddef>

namespace failing_allocator {

// Fails the n-th allocation made on the calling thread from now on, counting from 1. Other threads (a stand-in
// service's, say) are never failed.
void Arm(long n);
// Fails no allocation from now on; what Failed and FailedSize say stays.
void Disarm();
// Whether the armed allocation has been reached, and the size it asked for.
bool Failed();
std::size_t FailedSize();

}  // namespace failing_allocator
