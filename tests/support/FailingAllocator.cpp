#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long failAt = 0;
thread_local long allocations = 0;
thread_local bool failed = false;
thread_local std::size_t failedSize = 0;

// Null when this allocation is the one that fails or there is no memory.
void* TryAllocate(std::size_t size) noexcept {
  if (failAt > 0 && ++allocations == failAt) {
    failed = true;
    failedSize = size;
    return nullptr;
  }
  return std::malloc(size ? size : 1);
}

void* Allocate(std::size_t size) {
  if (void* p = TryAllocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace failing_allocator {

void Arm(long n) {
  allocations = 0;
  failed = false;
  failedSize = 0;
  failAt = n;
}

void Disarm() {
  failAt = 0;
}

bool Failed() {
  return failed;
}

std::size_t FailedSize() {
  return failedSize;
}

}  // namespace failing_allocator

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
// The forms that return null (std::stable_sort's buffer, for one) fail too, and their blocks are freed by the same
// delete as the others.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
