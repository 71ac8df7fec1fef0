#include "text/line_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/utf8.h"

namespace lunarcal {
namespace {

constexpr std::size_t BLOCK = 64;
// Lines shorter than this need no count of their characters.
constexpr int PLAIN_COUNT_FROM = 79;

// The set bits of `bits`, without a call where the processor has no count.
int bit_count(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

// One bit a byte of a block of 64, for the kinds of byte the scan looks for.
struct BlockBits {
  std::uint64_t continuation = 0;  // 10xxxxxx
  std::uint64_t lead_2 = 0;        // 11xxxxxx: a continuation byte must follow
  std::uint64_t lead_3 = 0;        // 111xxxxx: and a second one
  std::uint64_t lead_4 = 0;        // 1111xxxx: and a third one
  std::uint64_t invalid = 0;       // C0, C1 and F5 to FF, which lead nothing
};

#if defined(__SSE2__)
// Signed, the bytes from 0x80 on are negative: 0x80-0xBF lie below -64, and
// the bytes from E0, F0 and F5 on lie above -33, -17 and -12.
BlockBits block_bits(const unsigned char* block) {
  std::uint64_t high = 0, continuation = 0, from_e0 = 0, from_f0 = 0, invalid = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    const auto bits = [i](__m128i flags) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(flags))) << (16 * i);
    };
    high |= bits(bytes);
    continuation |= bits(_mm_cmplt_epi8(bytes, _mm_set1_epi8(-64)));
    from_e0 |= bits(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-33)));
    from_f0 |= bits(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-17)));
    const __m128i c0_c1 = _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xFE))),
                                         _mm_set1_epi8(static_cast<char>(0xC0)));
    invalid |= bits(_mm_or_si128(c0_c1, _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-12))));
  }
  // The signed comparisons above also hold for ASCII bytes: only high ones count.
  return BlockBits{continuation, high & ~continuation, from_e0 & high, from_f0 & high, invalid & high};
}
#else
BlockBits block_bits(const unsigned char* block) {
  BlockBits bits;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    const unsigned char b = block[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((b & 0xC0) == 0x80) bits.continuation |= bit;
    if ((b & 0xC0) == 0xC0) bits.lead_2 |= bit;
    if ((b & 0xE0) == 0xE0) bits.lead_3 |= bit;
    if ((b & 0xF0) == 0xF0) bits.lead_4 |= bit;
    if (b == 0xC0 || b == 0xC1 || b >= 0xF5) bits.invalid |= bit;
  }
  return bits;
}
#endif

}  // namespace

LineScan scan_line(std::string_view text, std::size_t start, std::size_t reach) {
  const auto* const first = reinterpret_cast<const unsigned char*>(text.data() + start);
  LineScan scan;
  scan.length = line_length(text.data() + start, reach);
  scan.line_ends = scan.length < reach;
  if (scan.length < static_cast<std::size_t>(PLAIN_COUNT_FROM)) {  // short lines need no count
    scan.characters = -1;
    return scan;
  }
  bool plain = true;
  int characters = 0;
  // The continuation bytes that leads near the end of the last block call for.
  std::uint64_t wanted_carry = 0;
  for (std::size_t at = 0; at < scan.length; at += BLOCK) {
    const std::size_t size = std::min(scan.length - at, BLOCK);
    unsigned char tail[BLOCK];
    const unsigned char* block = first + at;
    if (start + at + BLOCK > text.size()) {  // never read past the text; bytes past the line are masked
      std::memset(tail, 0, BLOCK);
      std::memcpy(tail, block, size);
      block = tail;
    }
    const BlockBits bits = block_bits(block);
    const std::uint64_t inside = size == BLOCK ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
    // A continuation byte stands exactly where a lead of the line calls for one.
    const std::uint64_t lead_2 = bits.lead_2 & inside, lead_3 = bits.lead_3 & inside, lead_4 = bits.lead_4 & inside;
    const std::uint64_t wanted = lead_2 << 1 | lead_3 << 2 | lead_4 << 3 | wanted_carry;
    wanted_carry = lead_2 >> 63 | lead_3 >> 62 | lead_4 >> 61;
    if ((bits.invalid & inside) != 0 || ((bits.continuation ^ wanted) & inside) != 0 || (wanted & ~inside) != 0) {
      plain = false;  // only a walk can tell
      break;
    }
    characters += bit_count(inside & ~bits.continuation);
  }
  if (wanted_carry != 0) plain = false;  // a sequence runs on past the line
  scan.characters = plain ? characters : -1;
  return scan;
}

}  // namespace lunarcal
