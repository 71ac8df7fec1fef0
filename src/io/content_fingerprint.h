// A 64-bit fingerprint of a file's content, to tell whether the file still
// holds what was read without keeping a copy of it. It is no protection
// against someone who makes two contents agree on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lunarcal {

// The fingerprint of content that arrives piece by piece: the same, however
// the content is cut into pieces.
struct FingerprintState {
  std::uint64_t lanes[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                            0x082EFA98EC4E6C89ULL};
  std::uint64_t length = 0;
  unsigned char pending[32] = {};  // the start of a block not yet complete
  std::size_t pending_size = 0;
};

void add_to_fingerprint(FingerprintState& state, std::string_view bytes);
std::uint64_t fingerprint_value(const FingerprintState& state);

std::uint64_t content_fingerprint(std::string_view content);

}  // namespace lunarcal
