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

// One bit a byte of a block of 64, for the kinds of byte the scan looks for,
// and how many bytes are no continuation byte; all of it counts the first
// `size` bytes of the block only.
struct BlockBits {
  std::uint64_t continuation = 0;  // 10xxxxxx
  std::uint64_t lead_2 = 0;        // 11xxxxxx: a continuation byte must follow
  std::uint64_t lead_3 = 0;        // 111xxxxx: and a second one
  std::uint64_t lead_4 = 0;        // 1111xxxx: and a third one
  std::uint64_t invalid = 0;       // C0, C1 and F5 to FF, which lead nothing
  int others = 0;                  // bytes that are no continuation byte
};

// The bits of the first `size` bytes of a block.
std::uint64_t first_bits(std::size_t size) { return size == BLOCK ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1; }

// The bits of the bytes that are high (from 0x80 on), continuation bytes,
// from E0 on, from F0 on, and C0, C1 or from F5 on, of the first `size` bytes.
BlockBits bits_from_masks(std::uint64_t high, std::uint64_t continuation, std::uint64_t from_e0,
                          std::uint64_t from_f0, std::uint64_t invalid, std::size_t size) {
  const std::uint64_t inside = first_bits(size);
  high &= inside;
  continuation &= inside;
  return BlockBits{continuation, high & ~continuation, from_e0 & high, from_f0 & high, invalid & high, 0};
}

// Signed, the bytes from 0x80 on are negative: 0x80-0xBF lie below -64, and
// the bytes from E0, F0 and F5 on lie above -33, -17 and -12 (as ASCII bytes
// do, which the high bit tells apart).
#if defined(__SSE2__)
BlockBits block_bits_16(const unsigned char* block, std::size_t size) {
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
  BlockBits found = bits_from_masks(high, continuation, from_e0, from_f0, invalid, size);
  found.others = bit_count(first_bits(size) & ~found.continuation);
  return found;
}
#endif

// The same byte by byte: where the processor has no SSE2, and as the
// reference that the others are tested against everywhere.
BlockBits block_bits_bytewise(const unsigned char* block, std::size_t size) {
  std::uint64_t high = 0, continuation = 0, from_e0 = 0, from_f0 = 0, invalid = 0;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    const unsigned char b = block[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (b >= 0x80) high |= bit;
    if ((b & 0xC0) == 0x80) continuation |= bit;
    if (b >= 0xE0) from_e0 |= bit;
    if (b >= 0xF0) from_f0 |= bit;
    if (b == 0xC0 || b == 0xC1 || b >= 0xF5) invalid |= bit;
  }
  BlockBits found = bits_from_masks(high, continuation, from_e0, from_f0, invalid, size);
  found.others = bit_count(first_bits(size) & ~found.continuation);
  return found;
}

#if LUNARCAL_WIDE_SCAN
// One bit a byte of the flags of the two halves of a block.
[[gnu::target("avx2")]] std::uint64_t bits_of(__m256i low, __m256i up) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(up))) << 32;
}

[[gnu::target("avx2")]] __m256i invalid_flags(__m256i bytes) {
  const __m256i c0_c1 = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xFE))),
                                          _mm256_set1_epi8(static_cast<char>(0xC0)));
  return _mm256_or_si256(c0_c1, _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-12)));
}

// The same 32 bytes at a time, where the processor has AVX2.
[[gnu::target("avx2,popcnt")]] BlockBits block_bits_32(const unsigned char* block, std::size_t size) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  const __m256i below_c0 = _mm256_set1_epi8(-64), from_e0 = _mm256_set1_epi8(-33), from_f0 = _mm256_set1_epi8(-17);
  BlockBits found = bits_from_masks(
      bits_of(low, up), bits_of(_mm256_cmpgt_epi8(below_c0, low), _mm256_cmpgt_epi8(below_c0, up)),
      bits_of(_mm256_cmpgt_epi8(low, from_e0), _mm256_cmpgt_epi8(up, from_e0)),
      bits_of(_mm256_cmpgt_epi8(low, from_f0), _mm256_cmpgt_epi8(up, from_f0)),
      bits_of(invalid_flags(low), invalid_flags(up)), size);
  found.others = static_cast<int>(__builtin_popcountll(first_bits(size) & ~found.continuation));
  return found;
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

template <std::size_t (*LENGTH)(const char*, std::size_t), BlockBits (*BLOCK_BITS)(const unsigned char*, std::size_t)>
LineScan scan_with(std::string_view text, std::size_t start, std::size_t reach, std::size_t clean) {
  const auto* const first = reinterpret_cast<const unsigned char*>(text.data() + start);
  LineScan scan;
  scan.length = clean + LENGTH(text.data() + start + clean, reach - clean);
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
    const BlockBits bits = BLOCK_BITS(block, size);
    // A continuation byte stands exactly where a lead of the line calls for one.
    const std::uint64_t wanted = bits.lead_2 << 1 | bits.lead_3 << 2 | bits.lead_4 << 3 | wanted_carry;
    wanted_carry = bits.lead_2 >> 63 | bits.lead_3 >> 62 | bits.lead_4 >> 61;
    if (bits.invalid != 0 || bits.continuation != (wanted & first_bits(size)) || (wanted & ~first_bits(size)) != 0) {
      plain = false;  // only a walk can tell
      break;
    }
    characters += bits.others;
  }
  if (wanted_carry != 0) plain = false;  // a sequence runs on past the line
  scan.characters = plain ? characters : -1;
  return scan;
}

#if LUNARCAL_WIDE_SCAN
// The scan 32 bytes at a time, built for AVX2 as a whole so that its parts
// are inlined into it.
[[gnu::target("avx2,popcnt")]] LineScan scan_32(std::string_view text, std::size_t start, std::size_t reach,
                                                std::size_t clean) {
  return scan_with<line_length_32, block_bits_32>(text, start, reach, clean);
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
  return scan_with<line_length, block_bits_16>(text, start, reach, clean);
#else
  return scan_with<line_length, block_bits_bytewise>(text, start, reach, clean);
#endif
}

LineScan scan_line(ScanWidth width, std::string_view text, std::size_t start, std::size_t reach,
                   std::size_t clean) {
  switch (width) {
    case ScanWidth::one_byte: return scan_with<line_length_bytewise, block_bits_bytewise>(text, start, reach, clean);
#if LUNARCAL_WIDE_SCAN
    case ScanWidth::thirty_two_bytes: return scan_32(text, start, reach, clean);
#endif
    default: break;
  }
#if defined(__SSE2__)
  return scan_with<line_length, block_bits_16>(text, start, reach, clean);
#else
  return scan_with<line_length, block_bits_bytewise>(text, start, reach, clean);
#endif
}

}  // namespace lunarcal
