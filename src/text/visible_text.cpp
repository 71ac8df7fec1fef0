#include "text/visible_text.h"

#include "text/utf8.h"

namespace lunarcal {

std::string visible_text(std::string_view text) {
  // Printable ASCII, the most of every reminder file, shows as it is.
  bool printable = true;
  for (const char ch : text) printable &= ch >= 0x20 && ch < 0x7F;
  if (printable) return std::string(text);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_char_length(text, pos);
    const char32_t ch = utf8_decode(text, pos, length);
    if (ch == U'\t')
      shown += ' ';
    else if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || (ch == 0xFFFD && text.substr(pos, length) != "\uFFFD"))
      shown += '?';
    else
      shown.append(text.substr(pos, length));
    pos += length;
  }
  return shown;
}

}  // namespace lunarcal
