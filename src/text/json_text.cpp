#include "text/json_text.h"

#include "text/format_text.h"
#include "text/utf8.h"

namespace lunarcal {

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_char_length(text, at);
    const char32_t code_point = utf8_decode(text, at, length);
    switch (code_point) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      default:
        // C1 controls and the line and paragraph separators are escaped too:
        // valid JSON either way, but never a command to a terminal, nor a line
        // break to a reader of lines.
        if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0) || code_point == 0x2028 ||
            code_point == 0x2029)
          out += format_text("\\u%04x", static_cast<unsigned>(code_point));
        else if (code_point == 0xFFFD)
          append_utf8(out, code_point);
        else
          out.append(text.substr(at, length));
    }
    at += length;
  }
  out += '"';
}

}  // namespace lunarcal
