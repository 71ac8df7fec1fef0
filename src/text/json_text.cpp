#include "text/json_text.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/three_byte_runs.h"
#include "text/utf8.h"

namespace lunarcal {
namespace {

// Printable ASCII but the quote and the backslash: written as it is.
constexpr bool plain_json_byte(unsigned char byte) { return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\'; }

// "\u" and the four hex digits of a code point below 0x10000.
void append_unicode_escape(std::string& out, char32_t code_point) {
  constexpr char HEX[] = "0123456789abcdef";
  const char escape[] = {'\\', 'u', HEX[code_point >> 12 & 0xF], HEX[code_point >> 8 & 0xF], HEX[code_point >> 4 & 0xF],
                         HEX[code_point & 0xF]};
  out.append(escape, sizeof escape);
}

#if defined(__SSE2__)
// Which of the sixteen bytes at `first` are plain, a bit each.
unsigned plain_json_bytes_16(const char* first) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
  const __m128i printable =
      _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
  const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(special, printable)));
}
#endif

// Passes the plain bytes from text[at] on, sixteen at a time where they
// can be read; the last look takes the last sixteen bytes of the text,
// across some that were looked at already.
std::size_t past_plain_json_bytes(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  for (; at + 16 <= text.size(); at += 16) {
    const unsigned plain = plain_json_bytes_16(text.data() + at);
    if (plain != 0xFFFF) return at + static_cast<std::size_t>(std::countr_one(plain));
  }
  if (text.size() >= 16 && at < text.size()) {
    const std::size_t last = text.size() - 16;
    // The bits of the bytes before `at` are shifted out, and zeros come in
    // behind the last.
    return at + static_cast<std::size_t>(std::countr_one(plain_json_bytes_16(text.data() + last) >> (at - last)));
  }
#endif
  while (at < text.size() && plain_json_byte(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t kept_from = 0;  // the bytes from here on are written as they are, not yet added
  for (std::size_t at = 0; at < text.size();) {
    // Runs of plain bytes and of whole characters of three bytes, as Chinese
    // text is made of, are passed at once. Those led by E2, as the line and
    // paragraph separators are, and the rest are looked at below.
    at = past_plain_json_bytes(text, at);
    if (at == text.size()) break;
    if (begins_showing_three_bytes(text, at)) {
      at = past_showing_three_bytes(text, at + 3);
      continue;
    }
    const std::size_t length = utf8_char_length(text, at);
    const char32_t code_point = utf8_decode(text, at, length);
    // C1 controls and the line and paragraph separators are escaped too:
    // valid JSON either way, but never a command to a terminal, nor a line
    // break to a reader of lines. Bytes of no valid UTF-8 become U+FFFD.
    const bool escaped = code_point < 0x20 || code_point == U'"' || code_point == U'\\' ||
                         (code_point >= 0x7F && code_point < 0xA0) || code_point == 0x2028 || code_point == 0x2029;
    if (!escaped && (code_point != 0xFFFD || text.substr(at, length) == "\uFFFD")) {
      at += length;
      continue;
    }
    out.append(text, kept_from, at - kept_from);
    switch (code_point) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      default:
        if (escaped)
          append_unicode_escape(out, code_point);
        else
          append_utf8(out, code_point);
    }
    at += length;
    kept_from = at;
  }
  out.append(text, kept_from, std::string_view::npos);
  out += '"';
}

}  // namespace lunarcal
