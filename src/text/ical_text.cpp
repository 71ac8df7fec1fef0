#include "text/ical_text.h"

#include "text/utf8.h"

namespace lunarcal {

namespace {

constexpr std::size_t MAX_OCTETS = 75;

// Printable ASCII without a character that TEXT escapes: written as it is.
bool plain_text(std::string_view text) {
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte >= 0x7F || ch == '\\' || ch == ';' || ch == ',') return false;
  }
  return true;
}

}  // namespace

void append_ical_text(std::string& out, std::string_view text) {
  if (plain_text(text)) {
    out += text;
    return;
  }
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_char_length(text, at);
    const char32_t code_point = utf8_decode(text, at, length);
    switch (code_point) {
      case U'\\': out += "\\\\"; break;
      case U';': out += "\\;"; break;
      case U',': out += "\\,"; break;
      case U'\n': out += "\\n"; break;
      default:
        if (code_point < 0x20 || code_point == 0x7F || (code_point >= 0x80 && code_point < 0xA0)) break;
        if (code_point == 0xFFFD)
          append_utf8(out, code_point);
        else
          out.append(text.substr(at, length));
    }
    at += length;
  }
}

void append_content_line(std::string& out, std::string_view line) {
  const std::size_t start = out.size();
  out += line;
  end_content_line(out, start);
}

void end_content_line(std::string& out, std::size_t start) {
  if (out.size() - start > MAX_OCTETS) {
    const std::string line = out.substr(start);
    out.resize(start);
    std::size_t room = MAX_OCTETS;  // octets left on the current line
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t length = utf8_char_length(line, at);
      if (length > room) {
        out += "\r\n ";
        room = MAX_OCTETS - 1;
      }
      out.append(line, at, length);
      room -= length;
      at += length;
    }
  }
  out += "\r\n";
}

}  // namespace lunarcal
