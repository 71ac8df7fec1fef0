#include "text/line_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/utf8.h"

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

// A count of characters that the blocks of no reach can make up for: the
// count of a line is an int.
constexpr std::int32_t NO_COUNT = std::numeric_limits<std::int32_t>::min();

// What a block of 64 bytes tells of a line: the bytes of the line in it,
// what they add to the count of its characters (NO_COUNT where some byte
// would be walked as a character of its own), and the continuation bytes
// that its last leads call for in the next block. Sixteen bytes, handed
// back in registers.
struct BlockScan {
  std::uint64_t carry = 0;
  std::int32_t characters = NO_COUNT;
  std::uint32_t length = 0;
};

// The bits of the first `size` bytes of a block.
std::uint64_t first_bits(std::size_t size) { return size == BLOCK ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1; }

// What the bytes of a block are, one bit a byte: those with bit 7 set, those
// with bit 6 set, the leads of three bytes (E0 to EF), and the CRs and LFs.
struct BlockBits {
  std::uint64_t bit_7 = 0, bit_6 = 0, three_byte_lead = 0, ends = 0;
};

// What only a block with leads of two or four bytes needs: the bytes from
// F0 on, and those that lead nothing (C0, C1 and those from F5 on).
struct RareBits {
  std::uint64_t from_f0 = 0, invalid = 0;
};

// The scan of the first `size` bytes of a block; `carry` are the
// continuation bytes (10xxxxxx) that the last block called for. A lead
// (11xxxxxx) calls for a continuation byte after it, one from E0 on for a
// second and one from F0 on for a third. Leads of three bytes alone, as
// in Chinese text, need no more than `bits`; `rare` gives what the others
// need. Inline, so that each scan counts with its own processor's
// instructions.
template <bool HARDWARE_BITS, class Rare>
[[gnu::always_inline]] inline BlockScan scan_block(const BlockBits& bits, const Rare& rare, std::size_t size,
                                                   std::uint64_t carry) {
  BlockScan scan;
  // TZCNT gives 64 for no line end, where countr_zero() takes a branch.
  const std::size_t to_end = HARDWARE_BITS ? __builtin_ia32_tzcnt_u64(bits.ends) : std::countr_zero(bits.ends);
  scan.length = static_cast<std::uint32_t>(std::min(to_end, size));
  const std::uint64_t inside = first_bits(size) & (bits.ends - 1) & ~bits.ends;  // the bytes before the line end
  const std::uint64_t high = bits.bit_7 & inside;
  const std::uint64_t continuation = high & ~bits.bit_6, lead = high & bits.bit_6;
  std::uint64_t from_e0 = bits.three_byte_lead & inside;
  // A continuation byte stands exactly where a lead of the line calls for
  // one, and none is called for past the line.
  if (lead == from_e0) [[likely]] {
    scan.carry = from_e0 >> 63 | from_e0 >> 62;
    if (continuation != (from_e0 << 1 | from_e0 << 2 | carry)) return scan;
  } else {
    const RareBits more = rare();
    if ((more.invalid & high) != 0) return scan;
    const std::uint64_t from_f0 = more.from_f0 & high;
    from_e0 |= from_f0;
    scan.carry = lead >> 63 | from_e0 >> 62 | from_f0 >> 61;
    if (continuation != (lead << 1 | from_e0 << 2 | from_f0 << 3 | carry)) return scan;
  }
  const std::uint64_t others = inside & ~continuation;
  scan.characters = HARDWARE_BITS ? __builtin_popcountll(others) : bit_count(others);
  return scan;
}

#if defined(__SSE2__)
// Sixteen bytes at a time. A shift of each 16-bit lane moves a bit of each
// byte to its top, where the byte mask finds it. Signed, the bytes from 0x80
// on are negative, and those from F5 on lie above -12.
BlockScan block_scan_16(const unsigned char* block, std::size_t size, std::uint64_t carry) {
  const auto bits = [block](auto flags) {
    std::uint64_t found = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
      found |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(flags(bytes)))) << (16 * i);
    }
    return found;
  };
  BlockBits found;
  found.bit_7 = bits([](__m128i b) { return b; });
  found.bit_6 = bits([](__m128i b) { return _mm_slli_epi16(b, 1); });
  found.three_byte_lead = bits([](__m128i b) {
    return _mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xF0))),
                          _mm_set1_epi8(static_cast<char>(0xE0)));
  });
  found.ends = bits([](__m128i b) {
    return _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
  });
  const auto rare = [&] {
    RareBits more;
    more.from_f0 = bits([](__m128i b) { return _mm_cmpgt_epi8(b, _mm_set1_epi8(-17)); });
    more.invalid = bits([](__m128i b) {
      const __m128i c0_c1 = _mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(static_cast<char>(0xFE))),
                                           _mm_set1_epi8(static_cast<char>(0xC0)));
      return _mm_or_si128(c0_c1, _mm_cmpgt_epi8(b, _mm_set1_epi8(-12)));
    });
    return more;
  };
  return scan_block<false>(found, rare, size, carry);
}
#endif

// The same byte by byte: where the processor has no SSE2, and as the
// reference that the others are tested against everywhere.
BlockScan block_scan_bytewise(const unsigned char* block, std::size_t size, std::uint64_t carry) {
  BlockBits found;
  RareBits more;
  for (std::size_t i = 0; i < BLOCK; ++i) {
    const unsigned char b = block[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (b & 0x80) found.bit_7 |= bit;
    if (b & 0x40) found.bit_6 |= bit;
    if (b >= 0xE0 && b <= 0xEF) found.three_byte_lead |= bit;
    if (b == '\n' || b == '\r') found.ends |= bit;
    if (b >= 0xF0) more.from_f0 |= bit;
    if (b == 0xC0 || b == 0xC1 || b >= 0xF5) more.invalid |= bit;
  }
  return scan_block<false>(found, [&more] { return more; }, size, carry);
}

#if LUNARCAL_WIDE_SCAN
// One bit a byte of the flags of the two halves of a block.
[[gnu::target("avx2")]] std::uint64_t bits_of(__m256i low, __m256i up) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(up))) << 32;
}

// The bytes of 32 that lead nothing: C0, C1 and those from F5 on.
[[gnu::target("avx2")]] __m256i invalid_flags(__m256i bytes) {
  const __m256i c0_c1 = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xFE))),
                                          _mm256_set1_epi8(static_cast<char>(0xC0)));
  return _mm256_or_si256(c0_c1, _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-12)));
}

// The leads of three bytes among 32: E0 to EF.
[[gnu::target("avx2")]] __m256i three_byte_lead_flags(__m256i bytes) {
  return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xF0))),
                           _mm256_set1_epi8(static_cast<char>(0xE0)));
}

// The bytes of 32 from F0 on, and plain ones, which are not high.
[[gnu::target("avx2")]] __m256i from_f0_flags(__m256i bytes) { return _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-17)); }

// What a block with leads of two or four bytes needs, read again from the
// block.
[[gnu::target("avx2"), gnu::always_inline]] inline RareBits rare_bits_32_here(const unsigned char* block) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  RareBits more;
  more.from_f0 = bits_of(from_f0_flags(low), from_f0_flags(up));
  more.invalid = bits_of(invalid_flags(low), invalid_flags(up));
  return more;
}

// The same apart, so that the full scan of other blocks sets up none of its constants.
[[gnu::target("avx2"), gnu::noinline]] RareBits rare_bits_32(const unsigned char* block) {
  return rare_bits_32_here(block);
}

// The bits of a block, 32 bytes at a time, where the processor has AVX2.
[[gnu::target("avx2,bmi,popcnt")]] BlockBits block_bits_32(const unsigned char* block) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  BlockBits found;
  found.bit_7 = bits_of(low, up);
  found.bit_6 = bits_of(_mm256_slli_epi16(low, 1), _mm256_slli_epi16(up, 1));
  found.three_byte_lead = bits_of(three_byte_lead_flags(low), three_byte_lead_flags(up));
  found.ends = bits_of(end_flags(low), end_flags(up));
  return found;
}

// The scan of a block 32 bytes at a time.
[[gnu::target("avx2,bmi,popcnt")]] BlockScan block_scan_32(const unsigned char* block, std::size_t size,
                                                        std::uint64_t carry) {
  const auto rare = [block] { return rare_bits_32(block); };
  return scan_block<true>(block_bits_32(block), rare, size, carry);
}
#endif

// The scan of the last `size` bytes of a reach, less than a block, copied
// into a block of their own so that nothing past the text is read. Apart:
// few lines need it, and its block would weigh on the scan of every line.
template <BlockScan (*BLOCK_SCAN)(const unsigned char*, std::size_t, std::uint64_t)>
[[gnu::noinline]] BlockScan scan_tail(const unsigned char* rest, std::size_t size, std::uint64_t carry) {
  unsigned char tail[BLOCK] = {};
  std::memcpy(tail, rest, size);
  return BLOCK_SCAN(tail, size, carry);
}

// The line is found and counted in one pass, a block of 64 bytes at a time.
template <BlockScan (*BLOCK_SCAN)(const unsigned char*, std::size_t, std::uint64_t)>
LineScan scan_with(std::string_view text, std::size_t start, std::size_t reach) {
  const auto* const first = reinterpret_cast<const unsigned char*>(text.data() + start);
  std::int64_t characters = 0;  // below 0 once a block had no plain count
  // The continuation bytes that leads near the end of the last block call for.
  std::uint64_t carry = 0;
  const auto add = [&](const BlockScan& found) {
    characters += found.characters;
    carry = found.carry;
  };
  LineScan scan;
  // The whole blocks of the reach, read where they stand.
  const std::size_t whole = reach / BLOCK * BLOCK;
  std::size_t at = 0;
  for (; at < whole; at += BLOCK) {
    const BlockScan found = BLOCK_SCAN(first + at, BLOCK, carry);
    add(found);
    if (found.length < BLOCK) {
      scan.length = at + found.length;
      scan.line_ends = true;
      break;
    }
  }
  if (at == whole) [[unlikely]] {  // the rest of the reach
    const BlockScan found = scan_tail<BLOCK_SCAN>(first + at, reach - at, carry);
    add(found);
    scan.length = at + found.length;
    scan.line_ends = scan.length < reach;
  }
  // Short lines need no count, and a sequence may run on past the line.
  if (characters >= 0 && carry == 0 && scan.length >= static_cast<std::size_t>(PLAIN_COUNT_FROM))
    scan.characters = static_cast<int>(characters);
  return scan;
}

// The bytes of the first LINE_PIECE_CHARS characters of text[start, start +
// line), walked one by one; 0 where the line holds fewer. Apart: few
// lines are cut.
[[gnu::noinline]] std::size_t cut_length(std::string_view text, std::size_t start, std::size_t line) {
  std::size_t pos = start;
  int chars = 0;
  while (chars < LINE_PIECE_CHARS && pos < start + line) {
    pos += utf8_char_length(text, pos);
    ++chars;
  }
  return chars == LINE_PIECE_CHARS ? pos - start : 0;
}

// The line end is looked for as far as a piece of the most characters could
// reach: four bytes each. A line of fewer bytes or plain characters than a
// piece is taken whole; else its characters are walked. A UTF-8 sequence
// never holds a CR or LF byte, so none runs past the line end.
template <BlockScan (*BLOCK_SCAN)(const unsigned char*, std::size_t, std::uint64_t)>
[[gnu::always_inline]] inline PieceEnd piece_end_with(std::string_view text, std::size_t start) {
  const std::size_t reach = std::min(text.size() - start, static_cast<std::size_t>(4 * LINE_PIECE_CHARS));
  const LineScan scan = scan_with<BLOCK_SCAN>(text, start, reach);
  const bool short_line = scan.length < static_cast<std::size_t>(LINE_PIECE_CHARS) ||
                          (scan.characters >= 0 && scan.characters < LINE_PIECE_CHARS);
  if (!short_line) [[unlikely]] {
    const std::size_t cut = cut_length(text, start, scan.length);
    if (cut != 0) return PieceEnd{false, true, cut};
  }
  return PieceEnd{scan.line_ends, false, scan.length};
}

#if LUNARCAL_WIDE_SCAN
// The scan 32 bytes at a time, where the processor has AVX2, with its blocks
// inlined into its loop.
[[gnu::target("avx2,bmi,popcnt"), gnu::flatten]] LineScan scan_32(std::string_view text, std::size_t start,
                                                                   std::size_t reach) {
  return scan_with<block_scan_32>(text, start, reach);
}

[[gnu::target("avx2,bmi,popcnt"), gnu::flatten, gnu::noinline]] PieceEnd any_piece_end_32(std::string_view text,
                                                                                      std::size_t start) {
  return piece_end_with<block_scan_32>(text, start);
}

// Most long lines end within four blocks of the reach, with fewer plain
// characters than a piece holds: they are found by a quick loop of whole
// blocks that leaves every other line to the full scan. A line of Chinese
// and plain text is passed by the loop alone; one with leads of other
// lengths goes on in a loop of its own. The caller makes the call of the
// full scan, so that the loops keep their counts in registers that no call
// has to save.
constexpr std::size_t PLAIN_LONG_BLOCKS = 4;
static_assert(PLAIN_LONG_BLOCKS * BLOCK <= 4 * LINE_PIECE_CHARS);

// The length that plain_piece_end_32() gives back for a line that it leaves to the full scan.
constexpr std::size_t LEFT_TO_FULL_SCAN = std::numeric_limits<std::size_t>::max();

// The bytes of a block in two classes, one bit a byte each, for the quick
// loop: `continuation` holds the continuation bytes (80 to BF), `lead` the
// leads of three bytes (E0 to EF), and both hold the CRs, the LFs and the
// leads of any other length, which the loop looks at apart. A table of the
// high four bits of each byte sets the two classes in its top two bits.
struct BlockClasses {
  std::uint64_t continuation = 0, lead = 0;
};

[[gnu::target("avx2,bmi,popcnt"), gnu::always_inline]] inline BlockClasses block_classes_32(const unsigned char* block) {
  const __m256i by_high_bits = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, -128, -128, -128, -128, -64, -64, 64, -64,  //
                                                0, 0, 0, 0, 0, 0, 0, 0, -128, -128, -128, -128, -64, -64, 64, -64);
  const auto classes = [&by_high_bits](__m256i bytes) __attribute__((always_inline, target("avx2"))) {
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
    return _mm256_or_si256(_mm256_shuffle_epi8(by_high_bits, high), end_flags(bytes));
  };
  const __m256i low = classes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block)));
  const __m256i up = classes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32)));
  return BlockClasses{bits_of(low, up), bits_of(_mm256_slli_epi16(low, 1), _mm256_slli_epi16(up, 1))};
}

// The rest of the quick loop from the block at `at`, which holds a lead of
// two or four bytes or one that leads nothing: each block is scanned in
// full, as far as the blocks of the loop reach. `characters` are those
// before `at`, and `carry` the continuation bytes that they call for.
// Apart, so that the loop of Chinese and plain text keeps its registers.
[[gnu::target("avx2,bmi,popcnt"), gnu::noinline]] PieceEnd mixed_piece_end_32(const unsigned char* first, std::size_t at,
                                                                             int characters, std::uint64_t carry) {
  const PieceEnd left{false, false, LEFT_TO_FULL_SCAN};
  for (; at + BLOCK <= PLAIN_LONG_BLOCKS * BLOCK; at += BLOCK) {
    const unsigned char* const block = first + at;
    const BlockBits bits = block_bits_32(block);
    const auto rare = [block]() __attribute__((target("avx2,bmi,popcnt"))) { return rare_bits_32_here(block); };
    // A block that holds no line end is scanned apart, so that GCC leaves
    // out what a line end would mask.
    const BlockScan found = bits.ends == 0 ? scan_block<true>(BlockBits{bits.bit_7, bits.bit_6, bits.three_byte_lead, 0},
                                                              rare, BLOCK, carry)
                                           : scan_block<true>(bits, rare, BLOCK, carry);
    if (found.characters < 0) return left;
    characters += found.characters;
    carry = found.carry;
    // Only the block that holds the line end works out where in it the line ends.
    if (bits.ends != 0) {
      // No sequence runs on past a line end that a block holds.
      if (characters >= LINE_PIECE_CHARS) return left;
      return PieceEnd{true, false, at + static_cast<std::size_t>(std::countr_zero(bits.ends))};
    }
  }
  return left;
}

// Each block of a line of Chinese and plain text after the first begins at
// the last two bytes of the one before. A lead there finds the continuation
// bytes it calls for in the same block, and nothing is carried from block
// to block. The two bytes are looked at in the block before, and only
// there: the blocks after mask them out.
constexpr std::size_t QUICK_STRIDE = BLOCK - 2;
constexpr std::uint64_t AFTER_OVERLAP = ~std::uint64_t{3};

// The continuation bytes that the leads of three bytes `lead` call for.
[[gnu::always_inline]] inline std::uint64_t called_for(std::uint64_t lead) { return lead << 1 | lead << 2; }

// Never inline: the reading of the reminder file built for AVX2 would take
// it in, and pass every short line with fewer of its numbers in registers.
[[gnu::target("avx2,bmi,popcnt"), gnu::noinline]] PieceEnd plain_piece_end_32(std::string_view text,
                                                                             std::size_t start) {
  const PieceEnd left{false, false, LEFT_TO_FULL_SCAN};
  if (text.size() - start < PLAIN_LONG_BLOCKS * BLOCK) return left;
  const auto* const first = reinterpret_cast<const unsigned char*>(text.data() + start);
  int continuations = 0;                        // of the blocks before
  std::uint64_t new_bytes = ~std::uint64_t{0};  // the bytes of the block that no block before looked at
  for (std::size_t at = 0; at != PLAIN_LONG_BLOCKS * QUICK_STRIDE; at += QUICK_STRIDE) {
    const BlockClasses found = block_classes_32(first + at);
    const std::uint64_t apart = found.continuation & found.lead;
    if (apart == 0) [[likely]] {
      // Each continuation byte stands where a lead calls for one.
      if (((found.continuation ^ called_for(found.lead)) & new_bytes) != 0) return left;
      continuations += __builtin_popcountll(found.continuation & new_bytes);
      new_bytes = AFTER_OVERLAP;
      continue;
    }
    // The first byte apart is none of the two that the block before looked
    // at: that block would have stopped at it.
    const std::size_t line = __builtin_ia32_tzcnt_u64(apart);
    if (first[at + line] >= 0x80) {
      // The continuation bytes among those that the block before looked at
      // stand where its leads call for them.
      const std::uint64_t looked_at = found.continuation & ~new_bytes;
      return mixed_piece_end_32(first, at, static_cast<int>(at) - continuations + __builtin_popcountll(looked_at),
                                looked_at);
    }
    // The line ends here, and no lead before it calls for a byte past it.
    const std::uint64_t inside = (apart & -apart) - 1;
    const std::uint64_t continuation = found.continuation & inside;
    if (((continuation ^ called_for(found.lead & inside)) & new_bytes) != 0) return left;
    const int characters =
        static_cast<int>(at + line) - continuations - __builtin_popcountll(continuation & new_bytes);
    if (characters >= LINE_PIECE_CHARS) return left;
    return PieceEnd{true, false, at + line};
  }
  return left;
}

bool has_avx2() {
  __builtin_cpu_init();  // in case this runs before the constructors that read the processor's features
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}

// Known before any reading, so that a scan asks no more than this; a scan
// before it is known takes the narrow one, as right and slower.
const bool WIDE_SCAN = has_avx2();
#endif

// The scan of a processor without AVX2, kept out of the reading that calls
// it where that has AVX2.
[[gnu::noinline]] LineScan narrow_scan(std::string_view text, std::size_t start, std::size_t reach) {
#if defined(__SSE2__)
  return scan_with<block_scan_16>(text, start, reach);
#else
  return scan_with<block_scan_bytewise>(text, start, reach);
#endif
}

[[gnu::noinline]] PieceEnd narrow_piece_end(std::string_view text, std::size_t start) {
#if defined(__SSE2__)
  return piece_end_with<block_scan_16>(text, start);
#else
  return piece_end_with<block_scan_bytewise>(text, start);
#endif
}

}  // namespace

bool wide_scan() {
#if LUNARCAL_WIDE_SCAN
  return WIDE_SCAN;
#else
  return false;
#endif
}

PieceEnd line_piece_end(std::string_view text, std::size_t start) {
#if LUNARCAL_WIDE_SCAN
  if (WIDE_SCAN) return line_piece_end_32(text, start);
#endif
  return narrow_piece_end(text, start);
}

#if LUNARCAL_WIDE_SCAN
PieceEnd line_piece_end_32(std::string_view text, std::size_t start) {
  const PieceEnd plain = plain_piece_end_32(text, start);
  return plain.length != LEFT_TO_FULL_SCAN ? plain : any_piece_end_32(text, start);
}
#endif

std::vector<ScanWidth> scan_widths() {
  std::vector<ScanWidth> widths{ScanWidth::one_byte, ScanWidth::sixteen_bytes};
#if LUNARCAL_WIDE_SCAN
  if (has_avx2()) widths.push_back(ScanWidth::thirty_two_bytes);
#endif
  return widths;
}

LineScan scan_line(ScanWidth width, std::string_view text, std::size_t start, std::size_t reach) {
  switch (width) {
    case ScanWidth::one_byte: return scan_with<block_scan_bytewise>(text, start, reach);
#if LUNARCAL_WIDE_SCAN
    case ScanWidth::thirty_two_bytes: return scan_32(text, start, reach);
#endif
    default: break;
  }
  return narrow_scan(text, start, reach);
}

}  // namespace lunarcal
