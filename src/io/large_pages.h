// Large blocks of memory that a long reading fills, such as the records and
// texts of an agenda, faulted in 2 MiB at a time where the system allows it:
// a block of 4 KiB pages costs a fault, and the kernel's work behind it,
// every 4 KiB.
#pragma once

#include <cstddef>

namespace lunarcal {

// Blocks of at least this many bytes hold a whole large page, wherever they lie.
constexpr std::size_t LARGE_BLOCK_BYTES = 4 << 20;

// Asks the system to back the whole large pages within `bytes` bytes from
// `data` with large pages; a smaller block, or a system without them, keeps
// its small pages. Only advice: the memory reads and writes as before.
void ask_for_large_pages(void* data, std::size_t bytes);

// A block of `bytes` bytes, a mapping of its own with large pages asked
// for; null where the system has no memory left.
void* map_large_block(std::size_t bytes);

// The block of map_large_block() grown from `bytes` to `new_bytes`: its
// contents come along, and may move. Null where the system has no memory
// left; the block is then as it was.
void* grow_large_block(void* block, std::size_t bytes, std::size_t new_bytes);

// Gives back a block of map_large_block() or grow_large_block().
void unmap_large_block(void* block, std::size_t bytes);

}  // namespace lunarcal
