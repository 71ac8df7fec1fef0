#include "text/line_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUNARCAL_WIDE_SCAN 1
#endif

namespace lunarcal {
namespace {

constexpr std::size_t BLOCK = 64;
// Lines shorter than a piece in bytes need no count of their characters.
constexpr int PLAIN_COUNT_FROM = LINE_PIECE_CHARS;

// The set bits of `bits`, without a call where the processor has no count.
int bit_count(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

// What a block of 64 bytes adds to the count of a line: its characters, or
// -1 where some byte would be walked as a character of its own, and the
// continuation bytes that its last leads call for in the next block.
struct BlockCount {
  std::uint64_t carry = 0;
  int characters = -1;
};

// The bits of the first `size` bytes of a block.
std::uint64_t first_bits(std::size_t size) { return size == BLOCK ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1; }

// Bits 7 to 4 of the bytes of a block, one bit a byte.
struct TopBits {
  std::uint64_t bit_7 = 0, bit_6 = 0, bit_5 = 0, bit_4 = 0;
};

// The count of the first `size` bytes of a block from the top bits of its
// bytes; `carry` are the continuation bytes (10xxxxxx) that the last block
// called for. A lead (11xxxxxx) calls for a continuation byte after it, one
// from E0 on for a second and one from F0 on for a third. C0, C1 and the
// bytes from F5 on lead nothing: two- and four-byte leads, which are rare,
// make `invalid` give their bits. Inline, so that each scan counts with its
// own processor's instructions.
template <bool HARDWARE_COUNT, class Invalid>
[[gnu::always_inline]] inline BlockCount count_block(const TopBits& top, const Invalid& invalid, std::size_t size,
                                                     std::uint64_t carry) {
  const std::uint64_t inside = first_bits(size);
  const std::uint64_t high = top.bit_7 & inside;
  const std::uint64_t continuation = high & ~top.bit_6, lead = high & top.bit_6;
  const std::uint64_t from_e0 = lead & top.bit_5, from_f0 = from_e0 & top.bit_4;
  const std::uint64_t wanted = lead << 1 | from_e0 << 2 | from_f0 << 3 | carry;
  BlockCount count;
  count.carry = lead >> 63 | from_e0 >> 62 | from_f0 >> 61;
  // A continuation byte stands exactly where a lead of the line calls for
  // one, and none is called for past the line.
  if (continuation != wanted) return count;
  if (((lead & ~from_e0) | from_f0) != 0 && (invalid() & high) != 0) return count;
  const std::uint64_t others = inside & ~continuation;
  count.characters = HARDWARE_COUNT ? __builtin_popcountll(others) : bit_count(others);
  return count;
}

#if defined(__SSE2__)
// Sixteen bytes at a time. A shift of each 16-bit lane moves a bit of each
// byte to its top, where the byte mask finds it. Signed, the bytes from 0x80
// on are negative, and those from F5 on lie above -12.
BlockCount block_count_16(const unsigned char* block, std::size_t size, std::uint64_t carry) {
  const auto bits = [block](auto flags) {
    std::uint64_t found = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
      found |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(flags(bytes)))) << (16 * i);
    }
    return found;
  };
  TopBits top;
  top.bit_7 = bits([](__m128i b) { return b; });
  top.bit_6 = bits([](__m128i b) { return _mm_slli_epi16(b, 1); });
  top.bit_5 = bits([](__m128i b) { return _mm_slli_epi16(b, 2); });
  top.bit_4 = bits([](__m128i b) { return _mm_slli_epi16(b, 3); });
  const auto invalid = [&] {
    return bits([](__m128i b) {
      const __m128i c0_c1 = _mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xFE))),
                                           _mm_set1_epi8(static_cast<char>(0xC0)));
      return _mm_or_si128(c0_c1, _mm_cmpgt_epi8(b, _mm_set1_epi8(-12)));
    });
  };
  return count_block<false>(top, invalid, size, carry);
}
#endif

// The same byte by byte: where the processor has no SSE2, and as the
// reference that the others are tested against everywhere.
BlockCount block_count_bytewise(const unsigned char* block, std::size_t size, std::uint64_t carry) {
  TopBits top;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    const unsigned char b = block[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (b & 0x80) top.bit_7 |= bit;
    if (b & 0x40) top.bit_6 |= bit;
    if (b & 0x20) top.bit_5 |= bit;
    if (b & 0x10) top.bit_4 |= bit;
  }
  const auto invalid = [block] {
    std::uint64_t found = 0;
    for (std::size_t i = 0; i < BLOCK; ++i)
      if (block[i] == 0xC0 || block[i] == 0xC1 || block[i] >= 0xF5) found |= std::uint64_t{1} << i;
    return found;
  };
  return count_block<false>(top, invalid, size, carry);
}

#if LUNARCAL_WIDE_SCAN
// One bit a byte of the flags of the two halves of a block.
[[gnu::target("avx2")]] std::uint64_t bits_of(__m256i low, __m256i up) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(up))) << 32;
}

// The bytes of 32 that lead nothing: C0, C1 and those from F5 on.
[[gnu::target("avx2")]] __m256i invalid_flags(const unsigned char* half) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(half));
  const __m256i c0_c1 = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xFE))),
                                          _mm256_set1_epi8(static_cast<char>(0xC0)));
  return _mm256_or_si256(c0_c1, _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-12)));
}

[[gnu::target("avx2")]] std::uint64_t invalid_bits_32(const unsigned char* block) {
  return bits_of(invalid_flags(block), invalid_flags(block + 32));
}

// The same 32 bytes at a time, where the processor has AVX2.
[[gnu::target("avx2,popcnt")]] BlockCount block_count_32(const unsigned char* block, std::size_t size,
                                                          std::uint64_t carry) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  TopBits top;
  top.bit_7 = bits_of(low, up);
  top.bit_6 = bits_of(_mm256_slli_epi16(low, 1), _mm256_slli_epi16(up, 1));
  top.bit_5 = bits_of(_mm256_slli_epi16(low, 2), _mm256_slli_epi16(up, 2));
  top.bit_4 = bits_of(_mm256_slli_epi16(low, 3), _mm256_slli_epi16(up, 3));
  return count_block<true>(top, [block] { return invalid_bits_32(block); }, size, carry);
}

[[gnu::target("avx2")]] std::size_t line_length_32(const char* first, std::size_t reach) {
  std::size_t at = 0;
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
  for (; at + 32 <= reach; at += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + at));
    const auto ends = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf), _mm256_cmpeq_epi8(bytes, cr))));
    if (ends != 0) return at + static_cast<std::size_t>(__builtin_ctz(ends));
  }
  return at + line_length(first + at, reach - at);
}
#endif

// The bytes before the first CR or LF, byte by byte: the reference.
std::size_t line_length_bytewise(const char* first, std::size_t reach) {
  for (std::size_t at = 0; at < reach; ++at)
    if (first[at] == '\n' || first[at] == '\r') return at;
  return reach;
}

template <std::size_t (*LENGTH)(const char*, std::size_t),
          BlockCount (*BLOCK_COUNT)(const unsigned char*, std::size_t, std::uint64_t)>
LineScan scan_with(std::string_view text, std::size_t start, std::size_t reach, std::size_t clean) {
  const auto* const first = reinterpret_cast<const unsigned char*>(text.data() + start);
  LineScan scan;
  scan.length = clean + LENGTH(text.data() + start + clean, reach - clean);
  scan.line_ends = scan.length < reach;
  if (scan.length < static_cast<std::size_t>(PLAIN_COUNT_FROM)) {  // short lines need no count
    scan.characters = -1;
    return scan;
  }
  int characters = 0;
  // The continuation bytes that leads near the end of the last block call for.
  std::uint64_t carry = 0;
  for (std::size_t at = 0; at < scan.length; at += BLOCK) {
    const std::size_t size = std::min(scan.length - at, BLOCK);
    unsigned char tail[BLOCK];
    const unsigned char* block = first + at;
    if (start + at + BLOCK > text.size()) {  // never read past the text; bytes past the line are masked
      std::memset(tail, 0, BLOCK);
      std::memcpy(tail, block, size);
      block = tail;
    }
    const BlockCount count = BLOCK_COUNT(block, size, carry);
    if (count.characters < 0) return scan;  // only a walk can tell
    characters += count.characters;
    carry = count.carry;
  }
  if (carry == 0) scan.characters = characters;  // else a sequence runs on past the line
  return scan;
}

#if LUNARCAL_WIDE_SCAN
// The scan 32 bytes at a time, where the processor has AVX2; a block hands
// back its count in registers.
[[gnu::target("avx2,popcnt")]] LineScan scan_32(std::string_view text, std::size_t start, std::size_t reach,
                                                std::size_t clean) {
  return scan_with<line_length_32, block_count_32>(text, start, reach, clean);
}

bool has_avx2() {
  __builtin_cpu_init();  // in case this runs before the constructors that read the processor's features
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}
#endif

}  // namespace

std::vector<ScanWidth> scan_widths() {
  std::vector<ScanWidth> widths{ScanWidth::one_byte, ScanWidth::sixteen_bytes};
#if LUNARCAL_WIDE_SCAN
  if (has_avx2()) widths.push_back(ScanWidth::thirty_two_bytes);
#endif
  return widths;
}

LineScan scan_line(std::string_view text, std::size_t start, std::size_t reach, std::size_t clean) {
#if LUNARCAL_WIDE_SCAN
  static const bool wide = has_avx2();
  if (wide) return scan_32(text, start, reach, clean);
#endif
#if defined(__SSE2__)
  return scan_with<line_length, block_count_16>(text, start, reach, clean);
#else
  return scan_with<line_length, block_count_bytewise>(text, start, reach, clean);
#endif
}

LineScan scan_line(ScanWidth width, std::string_view text, std::size_t start, std::size_t reach,
                   std::size_t clean) {
  switch (width) {
    case ScanWidth::one_byte: return scan_with<line_length_bytewise, block_count_bytewise>(text, start, reach, clean);
#if LUNARCAL_WIDE_SCAN
    case ScanWidth::thirty_two_bytes: return scan_32(text, start, reach, clean);
#endif
    default: break;
  }
#if defined(__SSE2__)
  return scan_with<line_length, block_count_16>(text, start, reach, clean);
#else
  return scan_with<line_length, block_count_bytewise>(text, start, reach, clean);
#endif
}

}  // namespace lunarcal
