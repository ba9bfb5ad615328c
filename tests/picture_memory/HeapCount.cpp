/*
 * Replaces malloc and its kin with wrappers that forward to glibc's internal entry points and
 * track bytes held and the highest total seen. Taken adds a block's usable size and raises the
 * peak; Given subtracts the same size. realloc settles the old block itself. The aligned variants
 * all go through __libc_memalign.
 */
#include "HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

// glibc's own allocator, under the names it keeps for a program that replaces malloc.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};

// Blocks are counted at their usable size, the same when taken and when given back.
void* Taken(void* p) {
  if (!p) return p;
  const size_t now = inUse.fetch_add(::malloc_usable_size(p)) + ::malloc_usable_size(p);
  // This raises peak to now unless another thread has already set it higher. A failed exchange
  // reloads seen, and the loop checks again.
  for (size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return p;
}

void Given(void* p) {
  if (p) inUse.fetch_sub(::malloc_usable_size(p));
}

}  // namespace

namespace heap_count {

size_t InUse() {
  return inUse.load();
}

size_t Peak() {
  return peak.load();
}

void ResetPeak() {
  peak.store(inUse.load());
}

}  // namespace heap_count

extern "C" {

void* malloc(size_t size) {
  return Taken(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) {
  return Taken(__libc_calloc(count, size));
}

void* realloc(void* p, size_t size) {
  // The old size is read before the call, because afterwards p may already be freed. With size 0,
  // glibc frees p and may return null, which Taken ignores.
  const size_t before = p ? ::malloc_usable_size(p) : 0;
  void* moved = __libc_realloc(p, size);
  if (!moved && size != 0) return nullptr;  // the old block stays, counted as it was
  inUse.fetch_sub(before);
  return Taken(moved);
}

void* reallocarray(void* p, size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(p, count * size);
}

void free(void* p) {
  Given(p);
  __libc_free(p);
}

void* memalign(size_t alignment, size_t size) {
  return Taken(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) {
  return Taken(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  // Alignment must be a power of two and a multiple of the pointer size. For example, 24 fails the
  // first test, and 4 fails the second on 64-bit.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = Taken(__libc_memalign(alignment, size));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t size) {
  return Taken(__libc_memalign(4096, size));
}

void* pvalloc(size_t size) {
  return Taken(__libc_memalign(4096, (size + 4095) & ~size_t{4095}));
}

}  // extern "C"
