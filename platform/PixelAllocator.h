#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// Whether freed picture-sized blocks are kept for the next picture, asked by the allocator and by the tests alike.
// Under AddressSanitizer none is, so that a use after free meets a freed block and shows. GCC says the sanitizer is on
// with __SANITIZE_ADDRESS__, clang (the fuzz targets) with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PIXEL_BLOCKS_KEPT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIXEL_BLOCKS_KEPT 0
#endif
#endif
#ifndef PIXEL_BLOCKS_KEPT
#define PIXEL_BLOCKS_KEPT 1
#endif

// Memory for pixels: a large block asks the system for huge pages, so that a fresh picture of many megabytes does not
// pay a page fault for every four kilobytes; a few freed blocks of picture size below that are kept for the next
// picture, whose pages are then faulted in already. Elements are left uninitialised unless a value is given.
struct PixelAllocator {
  using value_type = uint8_t;
  template <class U>
  struct rebind {
    static_assert(std::is_same_v<U, uint8_t>);
    using other = PixelAllocator;
  };
  PixelAllocator() = default;
  uint8_t* allocate(size_t n);
  void deallocate(uint8_t* p, size_t n) noexcept;
  void construct(uint8_t* p) noexcept { ::new (static_cast<void*>(p)) uint8_t; }
  void construct(uint8_t* p, uint8_t value) noexcept { *p = value; }
  bool operator==(const PixelAllocator&) const = default;
};

// Gives the whole pages of a picture-sized block past the bytes in use back to the system, the block keeping its
// size; they come back, zeroed, when written again. A smaller block keeps its pages, for the next picture that takes
// it.
void ReleaseUnusedPixelPages(uint8_t* block, size_t used, size_t capacity);

// Frees the blocks kept for the next picture, so that a measurement can start without them. The program never calls
// it.
void ReleaseKeptPixelBlocks();
