#include "screen/key_decoder.h"

#include "text/utf8.h"

namespace lunarcal {

std::size_t first_key_length(std::string_view bytes) {
  constexpr char ESC = '\x1b';
  if (bytes[0] != ESC) return utf8_char_length(bytes, 0);
  if (bytes.size() == 1) return 1;
  if (bytes[1] == '[') {
    // Control sequence: parameters and intermediates up to a final byte 0x40-0x7E.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
      const auto ch = static_cast<unsigned char>(bytes[i]);
      if (ch >= 0x40 && ch <= 0x7E) return i + 1;
      if (ch < 0x20 || ch > 0x3F) return i;  // no sequence after all
    }
    return bytes.size();
  }
  if (bytes[1] == 'O') return bytes.size() >= 3 ? 3 : bytes.size();
  if (bytes[1] == ESC) return 1;  // two presses of Escape
  return 1 + utf8_char_length(bytes, 1);  // Alt and a key
}

void take_key(std::string& pending, const std::function<std::string(int milliseconds)>& read_bytes) {
  if (pending.empty()) {
    pending = read_bytes(-1);
    if (pending == "\x1b") pending += read_bytes(30);
  }
  if (!pending.empty()) pending.erase(0, first_key_length(pending));
}

}  // namespace lunarcal
