/*
 * Mixes content into four lanes in blocks of 32 bytes, keeping an incomplete block in the state
 * until the next piece fills it. The final value folds in the length, the lanes and those leftover
 * bytes without changing the state.
 */
#include "io/content_fingerprint.h"

#include <algorithm>
#include <cstring>

namespace lunarcal {
namespace {

constexpr std::uint64_t PRIME_1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t PRIME_2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::size_t BLOCK = 32;

constexpr std::uint64_t rotated(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// Four lanes of eight bytes each, independent so that they run side by side.
void add_block(FingerprintState& state, const unsigned char* block) {
  for (int lane = 0; lane < 4; ++lane) {
    std::uint64_t word;
    // Copied because a block may start at any address; the word takes the machine's byte order,
    // and so does the fingerprint.
    std::memcpy(&word, block + 8 * lane, sizeof word);
    state.lanes[lane] = rotated(state.lanes[lane] + word * PRIME_2, 31) * PRIME_1;
  }
}

std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 33;
  x *= PRIME_2;
  x ^= x >> 29;
  x *= PRIME_1;
  return x ^ (x >> 32);
}

}  // namespace

void add_to_fingerprint(FingerprintState& state, std::string_view bytes) {
  auto data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  state.length += size;
  if (state.pending_size != 0) {
    // With 20 bytes pending, a piece of 50 gives 12 to complete that block, 32 go through as the
    // next, and 6 stay pending.
    const std::size_t taken = std::min(size, BLOCK - state.pending_size);
    std::memcpy(state.pending + state.pending_size, data, taken);
    state.pending_size += taken;
    data += taken;
    size -= taken;
    if (state.pending_size < BLOCK) return;
    add_block(state, state.pending);
    state.pending_size = 0;
  }
  for (; size >= BLOCK; data += BLOCK, size -= BLOCK) add_block(state, data);
  std::memcpy(state.pending, data, size);
  state.pending_size = size;
}

std::uint64_t fingerprint_value(const FingerprintState& state) {
  std::uint64_t value = state.length * PRIME_1;
  for (const std::uint64_t lane : state.lanes) value = mixed(value ^ lane) + rotated(lane, 17);
  // The position sits above the byte's eight bits: 0x41 enters as 0x141 in first place, as 0x241
  // in second. Bytes past pending_size may be left from an earlier block and stay out.
  for (std::size_t i = 0; i < state.pending_size; ++i) value = mixed(value ^ (state.pending[i] + 0x100 * (i + 1)));
  return mixed(value);
}

std::uint64_t content_fingerprint(std::string_view content) {
  FingerprintState state;
  add_to_fingerprint(state, content);
  return fingerprint_value(state);
}

}  // namespace lunarcal
