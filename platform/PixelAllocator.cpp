#include "PixelAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace {

constexpr bool kKeepFreedBlocks = PIXEL_BLOCKS_KEPT;

constexpr size_t kHugePage = size_t{2} << 20;
// Blocks from here up are picture-sized: glibc maps them fresh and unmaps them when freed, so each load would fault
// every page in again. With no block kept, the range of kept sizes is empty.
constexpr size_t kKeptBlockMin = kKeepFreedBlocks ? size_t{64} << 10 : kHugePage;

size_t KeptCapacity(size_t n) {
  return (n + kKeptBlockMin - 1) & ~(kKeptBlockMin - 1);
}

// Freed blocks between kKeptBlockMin and kHugePage, kept for the next picture: a handful covers the window's five
// pictures and a load's work buffers, at most a few megabytes.
class KeptBlocks {
 public:
  uint8_t* Take(size_t n) {
    std::lock_guard lock(mutex_);
    Block* best = nullptr;
    for (Block& b : blocks_)
      if (b.data && b.capacity >= n && (!best || b.capacity < best->capacity)) best = &b;
    if (!best) return nullptr;
    return std::exchange(best->data, nullptr);
  }
  // False when there is no room; the caller then frees the block.
  bool Keep(uint8_t* p, size_t capacity) {
    std::lock_guard lock(mutex_);
    Block* smallest = nullptr;
    for (Block& b : blocks_) {
      if (!b.data) {
        b = {p, capacity};
        return true;
      }
      if (!smallest || b.capacity < smallest->capacity) smallest = &b;
    }
    if (smallest->capacity >= capacity) return false;
    ::operator delete(smallest->data);
    *smallest = {p, capacity};
    return true;
  }
  void ReleaseAll() {
    std::lock_guard lock(mutex_);
    for (Block& b : blocks_) ::operator delete(std::exchange(b, {}).data);
  }

 private:
  struct Block {
    uint8_t* data = nullptr;
    size_t capacity = 0;
  };
  std::mutex mutex_;
  Block blocks_[6];
};

// Never destroyed, so that a bitmap freed during the program's exit still finds it.
KeptBlocks& Kept() {
  static KeptBlocks* const kept = new KeptBlocks;
  return *kept;
}

}  // namespace

void ReleaseUnusedPixelPages(uint8_t* block, size_t used, size_t capacity) {
  if (capacity < kHugePage) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t from = (start + used + page - 1) & ~(page - 1), to = (start + capacity) & ~(page - 1);
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

uint8_t* PixelAllocator::allocate(size_t n) {
  if (n < kKeptBlockMin) return static_cast<uint8_t*>(::operator new(n));
  if (n < kHugePage) {
    if (uint8_t* p = Kept().Take(n)) return p;
    return static_cast<uint8_t*>(::operator new(KeptCapacity(n)));
  }
  const size_t rounded = (n + kHugePage - 1) & ~(kHugePage - 1);
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
  ::madvise(p, rounded, MADV_HUGEPAGE);  // only advice: without huge pages the block works the same
  return static_cast<uint8_t*>(p);
}

// A kept block may be larger than n asked for; it is kept again as KeptCapacity(n), which it holds at least.
void PixelAllocator::deallocate(uint8_t* p, size_t n) noexcept {
  if (n >= kHugePage)
    std::free(p);
  else if (n < kKeptBlockMin || !Kept().Keep(p, KeptCapacity(n)))
    ::operator delete(p);
}

void ReleaseKeptPixelBlocks() {
  Kept().ReleaseAll();
}
