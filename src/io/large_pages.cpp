#include "io/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace lunarcal {
namespace {

constexpr std::uintptr_t LARGE_PAGE = 2 << 20;

// The advice for a whole mapping of our own: given to all of it, it keeps
// the mapping one piece, which mremap() needs.
void ask_for_large_pages_in_mapping(void* block, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  madvise(block, bytes, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace

void ask_for_large_pages(void* data, std::size_t bytes) {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  const std::uintptr_t last = (begin + bytes) & ~(LARGE_PAGE - 1);
  if (first < last) ask_for_large_pages_in_mapping(reinterpret_cast<void*>(first), last - first);
}

void* map_large_block(std::size_t bytes) {
  void* const block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  ask_for_large_pages_in_mapping(block, bytes);
  return block;
}

void* grow_large_block(void* block, std::size_t bytes, std::size_t new_bytes) {
#if defined(MREMAP_MAYMOVE)
  // The pages move as they are, without a copy.
  void* const grown = mremap(block, bytes, new_bytes, MREMAP_MAYMOVE);
  return grown == MAP_FAILED ? nullptr : grown;
#else
  void* const grown = map_large_block(new_bytes);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, block, bytes);
  unmap_large_block(block, bytes);
  return grown;
#endif
}

void unmap_large_block(void* block, std::size_t bytes) { munmap(block, bytes); }

}  // namespace lunarcal
