/*
 * Builds the expected display text by decoding one character at a time.
 */
#include "support/walked_text.h"

#include "text/utf8.h"

namespace lunarcal {

std::string shown_by_character(std::string_view text) {
  std::string shown;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_char_length(text, pos);
    const char32_t ch = utf8_decode(text, pos, length);
    // Broken bytes decode to U+FFFD as well, so the bytes themselves are compared to keep a U+FFFD
    // that the text really holds.
    if (ch == U'\t')
      shown += ' ';
    else if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || (ch >= 0x2028 && ch <= 0x202E) ||
             (ch >= 0x2066 && ch <= 0x2069) || (ch == 0xFFFD && text.substr(pos, length) != "\uFFFD"))
      shown += '?';
    else
      shown.append(text.substr(pos, length));
    pos += length;
  }
  return shown;
}

}  // namespace lunarcal
