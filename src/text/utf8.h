// UTF-8 text: where one character ends, its code point, and the bytes of a
// code point. Bytes that form no valid sequence count as characters of one
// byte each, so every text can be walked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lunarcal {

// The bytes a lead byte announces, or 0 for a byte that cannot lead.
constexpr std::size_t utf8_announced_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The length in bytes of the character that starts at text[pos]: a lead byte
// with the continuation bytes it announces and that follow it, or 1 for a
// byte that starts no valid sequence. Preconditions: pos < text.size().
inline std::size_t utf8_char_length(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return 1;
  const std::size_t wanted = utf8_announced_length(lead);
  if (wanted <= 1 || pos + wanted > text.size()) return 1;
  for (std::size_t i = 1; i < wanted; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  return wanted;
}

// Whether a whole character of three bytes whose lead is none of E0 and ED
// starts at text[pos]: it can be neither overlong nor a surrogate, so it is
// valid, from U+1000 to U+FFFF. Most Chinese text is made of these.
inline bool valid_three_bytes_at(std::string_view text, std::size_t pos) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); };
  const unsigned lead = byte(pos);
  return pos + 2 < text.size() && lead >= 0xE1 && lead <= 0xEF && lead != 0xED &&
         ((byte(pos + 1) << 8 | byte(pos + 2)) & 0xC0C0) == 0x8080;
}

// The code point of the character of `length` bytes at text[pos], or U+FFFD
// when those bytes are no valid UTF-8 sequence.
char32_t utf8_decode(std::string_view text, std::size_t pos, std::size_t length);

// The UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace lunarcal
