#include "text/visible_text.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/three_byte_runs.h"
#include "text/utf8.h"

namespace lunarcal {
namespace {

// A character of three bytes whose lead is none of E0 and ED can be neither
// overlong nor a surrogate, nor a control: it shows as it is. Most Chinese
// text is made of these.
// E2 leads the direction controls and the line and paragraph separators,
// which are looked at one by one.
bool shows_as_is(unsigned char lead, std::size_t length) {
  return length == 3 && lead != 0xE0 && lead != 0xED && lead != 0xE2;
}

// The characters that turn the direction of the text that follows (U+202A to
// U+202E, U+2066 to U+2069) or break a line (U+2028, U+2029): on a terminal
// they would reorder or move what stands after them.
bool moves_text(char32_t ch) { return (ch >= 0x2028 && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069); }

// Whether the eight bytes at `first` are printable ASCII: a byte below 0x20
// borrows into its top bit, a byte from 0x80 has it, and 0x7F gains it when
// one is added.
[[gnu::always_inline]] inline bool printable_ascii_8(const char* first) {
  constexpr std::uint64_t ONES = 0x0101010101010101, TOP_BITS = 0x8080808080808080;
  std::uint64_t bytes;
  std::memcpy(&bytes, first, 8);
  return (((bytes - 0x20 * ONES) | bytes | (bytes + ONES)) & TOP_BITS) == 0;
}

#if defined(__SSE2__)
// The same for sixteen bytes: taken as signed, those bytes lie above 0x1F
// and below 0x7F, and no other does.
[[gnu::always_inline]] inline bool printable_ascii_16(const char* first) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
  const __m128i printable =
      _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
  return _mm_movemask_epi8(printable) == 0xFFFF;
}
#endif

}  // namespace

// Sixteen bytes at a time, or eight, where the last look takes the last
// bytes of the text, across some that were looked at already.
bool is_printable_ascii(std::string_view text) {
  const char* const first = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (size >= 16) {
    for (std::size_t at = 0; at + 16 < size; at += 16)
      if (!printable_ascii_16(first + at)) return false;
    return printable_ascii_16(first + size - 16);
  }
#endif
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8)
      if (!printable_ascii_8(first + at)) return false;
    return printable_ascii_8(first + size - 8);
  }
  for (std::size_t at = 0; at < size; ++at)
    if (static_cast<unsigned char>(first[at]) < 0x20 || static_cast<unsigned char>(first[at]) >= 0x7F) return false;
  return true;
}

std::string visible_text(std::string_view text) {
  std::string shown;
  append_visible_text(shown, text);
  return shown;
}

void append_visible_text(std::string& out, std::string_view text) {
  // Printable ASCII, the most of every reminder file, shows as it is.
  if (is_printable_ascii(text)) {
    out.append(text);
    return;
  }
  std::size_t kept_from = 0;  // the bytes from here on show as they are, not yet appended
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead >= 0x20 && lead < 0x7F) {
      ++pos;
      continue;
    }
    // The three-byte characters that show as they are, without the walk:
    // most Chinese text is runs of them.
    if (begins_showing_three_bytes(text, pos)) {
      pos = past_showing_three_bytes(text, pos + 3);
      continue;
    }
    const std::size_t length = utf8_char_length(text, pos);
    if (shows_as_is(lead, length)) {
      pos += length;
      continue;
    }
    out.append(text.substr(kept_from, pos - kept_from));
    const char32_t ch = utf8_decode(text, pos, length);
    if (ch == U'\t')
      out += ' ';
    else if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || moves_text(ch) ||
             (ch == 0xFFFD && text.substr(pos, length) != "\uFFFD"))
      out += '?';
    else
      out.append(text.substr(pos, length));
    pos += length;
    kept_from = pos;
  }
  out.append(text.substr(kept_from));
}

}  // namespace lunarcal
