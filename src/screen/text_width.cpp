/*
 * Splits UTF-8 text into characters, decodes and encodes them, and counts their columns.
 * utf8_char_length finds how many bytes belong together, and utf8_decode relies on that length and
 * rejects values the byte pattern alone lets through. Bad bytes are stepped over one at a time, so
 * a walk through a text always moves on.
 */
#include "screen/text_width.h"

#include <array>
#include <string>
#include <utility>

namespace lunarcal {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes a lead byte announces, or 0 for a byte that cannot lead.
std::size_t announced_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Continuation bytes, 0xC0, 0xC1 and bytes from 0xF5 up end here.
  return 0;
}

// Ranges of wide East Asian characters (Unicode East Asian Width W and F).
constexpr std::array<std::pair<char32_t, char32_t>, 18> WIDE_RANGES{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
}};

}  // namespace

std::size_t utf8_char_length(std::string_view text, std::size_t pos) {
  const std::size_t wanted = announced_length(static_cast<unsigned char>(text[pos]));
  // A sequence cut off by the end of the text counts byte by byte: E2 82 at the end gives 1, then
  // 1 again.
  if (wanted <= 1 || pos + wanted > text.size()) return 1;
  for (std::size_t i = 1; i < wanted; ++i)
    if (!is_continuation(static_cast<unsigned char>(text[pos + i]))) return 1;
  return wanted;
}

char32_t utf8_decode(std::string_view text, std::size_t pos, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
  // gives 2, then 0x82, then 0x20AC.
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  // SMALLEST is indexed by length and catches overlong forms: E0 80 80 decodes to 0, below 0x800.
  // Surrogates are refused as well.
  if (cp < SMALLEST[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

int char_columns(char32_t code_point) {
  for (const auto& [first, last] : WIDE_RANGES)
    if (code_point >= first && code_point <= last) return 2;
  return 1;
}

int text_columns(std::string_view text) {
  int columns = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_char_length(text, pos);
    columns += char_columns(utf8_decode(text, pos, length));
    pos += length;
  }
  return columns;
}

void append_utf8(std::string& out, char32_t cp) {
  // The cases split at the limits in SMALLEST, so the shortest form is written. Code points are
  // not checked here; 0x20AC becomes E2 82 AC.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace lunarcal
