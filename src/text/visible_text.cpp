#include "text/visible_text.h"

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

}  // namespace

std::string visible_text(std::string_view text) {
  std::string shown;
  append_visible_text(shown, text);
  return shown;
}

void append_visible_text(std::string& out, std::string_view text) {
  // Printable ASCII, the most of every reminder file, shows as it is.
  // (Written so that the compiler checks many bytes at a time.)
  unsigned char outside = 0;
  for (const char ch : text) outside |= static_cast<unsigned char>(static_cast<unsigned char>(ch) - 0x20) >= 0x5F;
  if (outside == 0) {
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
