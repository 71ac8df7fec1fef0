// Many short texts kept one after another in large blocks that never move,
// so that views of them stay good while more are added, and each costs its
// bytes and no allocation of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace lunarcal {

using TextBlocks = std::deque<std::string>;

// The block that the next text of at most `bytes` bytes goes into: the last
// one, or a new one where it would not fit. A text added to its end stays
// where it is. The first block is small, for the few texts of a person's
// file: it comes from the heap, where a large one is a mapping of its own.
inline std::string& block_with_room(TextBlocks& blocks, std::size_t bytes) {
  constexpr std::size_t FIRST_BLOCK_BYTES = 4 << 10, BLOCK_BYTES = 1 << 20;  // far more than a message holds
  if (blocks.empty() || blocks.back().size() + bytes > blocks.back().capacity()) {
    const std::size_t block_bytes = blocks.empty() ? FIRST_BLOCK_BYTES : BLOCK_BYTES;
    blocks.emplace_back();
    blocks.back().reserve(std::max(block_bytes, bytes));
  }
  return blocks.back();
}

// Asks early for every cache line of the `size` bytes at `data`, to be at
// hand when they are read. A step of a line at a time from the first byte
// may pass over the line of the last, which is asked for too. Always
// inline: GCC takes a function that only asks for memory early for one
// that does nothing, and may drop the call.
[[gnu::always_inline]] inline void ask_for_bytes(const void* data, std::size_t size) {
  constexpr std::size_t CACHE_LINE = 64;
  const char* const bytes = static_cast<const char*>(data);
  for (std::size_t at = 0; at < size; at += CACHE_LINE) __builtin_prefetch(bytes + at);
  if (size != 0) __builtin_prefetch(bytes + size - 1);
}

// Asks early for every cache line of `text`: a message of Chinese text
// spans three or four. Always inline, as ask_for_bytes() is.
[[gnu::always_inline]] inline void ask_for_text(std::string_view text) { ask_for_bytes(text.data(), text.size()); }

}  // namespace lunarcal
