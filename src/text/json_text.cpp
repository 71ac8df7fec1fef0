#include "text/json_text.h"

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

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t kept_from = 0;  // the bytes from here on are written as they are, not yet added
  for (std::size_t at = 0; at < text.size();) {
    if (plain_json_byte(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    // Whole characters of three bytes are written as they are, but for the
    // line and paragraph separators, whose lead is E2.
    if (text[at] != '\xE2' && valid_three_bytes_at(text, at)) {
      at += 3;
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
