// A quick look at the start of a line of UTF-8 text, 64 bytes at a time:
// where it ends, and how many characters it holds where that is plain.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUNARCAL_WIDE_SCAN 1
#endif

namespace lunarcal {

// A line piece of the reminder file never holds more than this many
// characters, its newline counted.
inline constexpr int LINE_PIECE_CHARS = 79;

// The bytes before the first CR or LF of first[0, reach), or reach. Always
// inline: the reading of the reminder file looks for the end of nearly every
// line, and once the check of the file called it too, GCC made it a call in
// the look for the end of a short line.
[[gnu::always_inline]] inline std::size_t line_length(const char* first, std::size_t reach) {
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; at + 16 <= reach; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + at));
    const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    if (ends != 0) return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(ends)));
  }
#endif
  for (; at < reach; ++at)
    if (first[at] == '\n' || first[at] == '\r') return at;
  return reach;
}

// The bytes a piece of LINE_PIECE_CHARS characters spans at least, its
// newline counted: the look for the end of a short line.
inline constexpr std::size_t SHORT_LINE_REACH = LINE_PIECE_CHARS + 1;

// line_length(first, SHORT_LINE_REACH), with the first 64 bytes looked at
// together: most lines end there, and their end is found without a branch
// for each 16 bytes. Precondition: SHORT_LINE_REACH bytes can be read at first.
[[gnu::always_inline]] inline std::size_t short_line_length(const char* first) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  const auto ends = [&](std::size_t at) __attribute__((always_inline)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + at));
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(
               _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)))))
           << at;
  };
  const std::uint64_t found = ends(0) | ends(16) | ends(32) | ends(48);
  if (found != 0) return static_cast<std::size_t>(std::countr_zero(found));
  return 64 + line_length(first + 64, SHORT_LINE_REACH - 64);
#else
  return line_length(first, SHORT_LINE_REACH);
#endif
}

#if LUNARCAL_WIDE_SCAN
// The CRs and LFs of 32 bytes: each byte is compared with the one of its
// low four bits that could be a line end, 0x80 (no byte below it) for the others.
[[gnu::target("avx2")]] inline __m256i end_flags(__m256i bytes) {
  const __m256i ends = _mm256_setr_epi8(-128, -128, -128, -128, -128, -128, -128, -128, -128, -128, '\n', -128, -128,
                                        '\r', -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                        '\n', -128, -128, '\r', -128, -128);
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(ends, bytes), bytes);
}

// short_line_length() 32 bytes at a time, for a reading built for AVX2.
// Not always inline, which GCC refuses into a function built without it:
// the flattened reading takes it in.
[[gnu::target("avx2")]] inline std::size_t short_line_length_32(const char* first) {
  const auto ends = [first](std::size_t at) __attribute__((always_inline, target("avx2"))) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + at));
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(end_flags(bytes)))) << at;
  };
  const std::uint64_t found = ends(0) | ends(32);
  if (found != 0) return static_cast<std::size_t>(std::countr_zero(found));
  return 64 + line_length(first + 64, SHORT_LINE_REACH - 64);
}
#endif

// Whether the processor scans 32 bytes at a time (AVX2, BMI1 and POPCNT):
// known before any reading.
bool wide_scan();

// Whether any of the 16 bytes at `first` is not ASCII: a line that begins
// so is seldom shorter in bytes than a piece in characters. Precondition:
// 16 bytes can be read at first.
[[gnu::always_inline]] inline bool begins_beyond_ascii(const char* first) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))) != 0;
#else
  for (int i = 0; i < 16; ++i)
    if (static_cast<unsigned char>(first[i]) >= 0x80) return true;
  return false;
#endif
}

struct LineScan {
  std::size_t length = 0;   // bytes up to the first CR or LF, or all that were looked at
  bool line_ends = false;   // a CR or LF was found
  // For a line of 79 bytes or more, the characters of those bytes when every
  // one of them is ASCII or part of a whole UTF-8 sequence (each sequence one
  // character, as utf8_char_length walks them); -1 where some byte would be
  // walked as a character of its own, so that only a walk can tell, and for
  // a shorter line.
  int characters = -1;
};

// Where the line piece that begins at text[start] ends: at most
// LINE_PIECE_CHARS characters up to and including the next line end (a
// UTF-8 sequence counts as one character and is never cut; the line end
// counts as one and is left out of `length`).
// Its flags come first: the reading tests them before it takes the length,
// and finds them in the first of the two registers it is handed back in.
struct PieceEnd {
  bool line_ends = false;  // a CR or LF follows the piece
  bool cut = false;        // the piece ends within its line, which reads on behind it
  std::size_t length = 0;  // the bytes of the piece, without its line end
};

// Precondition: start < text.size().
PieceEnd line_piece_end(std::string_view text, std::size_t start);

#if LUNARCAL_WIDE_SCAN
// line_piece_end() for a reading built for AVX2, which runs only where
// wide_scan(): it asks nothing of the processor.
PieceEnd line_piece_end_32(std::string_view text, std::size_t start);
#endif

// The widths this processor can scan at; line_piece_end() takes the widest.
// The scan of text[start, start + reach) at a width of choice, for tests that
// check each width (precondition: start + reach <= text.size()). One byte
// at a time is the scan of a processor without SSE2 (sixteen bytes is then
// the same), built everywhere as the reference; 32 bytes needs AVX2, BMI1
// and POPCNT.
enum class ScanWidth { one_byte, sixteen_bytes, thirty_two_bytes };
std::vector<ScanWidth> scan_widths();
LineScan scan_line(ScanWidth width, std::string_view text, std::size_t start, std::size_t reach);

}  // namespace lunarcal
