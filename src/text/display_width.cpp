#include "text/display_width.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/utf8.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

// Ranges of wide East Asian characters (Unicode East Asian Width W and F).
constexpr std::array<std::pair<char32_t, char32_t>, 18> WIDE_RANGES{{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
}};

// Ranges of characters that take no column: combining marks, which stand on
// the character before them, and the zero-width format characters.
constexpr std::array<std::pair<char32_t, char32_t>, 24> ZERO_WIDTH_RANGES{{
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
}};

// Whether a whole character of the common Han block (U+4E00 to U+9FFF),
// two columns wide, starts at text[pos]: most Chinese text is made of them,
// and they are known without their code point.
bool common_han_at(std::string_view text, std::size_t pos) {
  if (pos + 2 >= text.size()) return false;
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(pos), second = byte(pos + 1);
  return (second & 0xC0) == 0x80 && (byte(pos + 2) & 0xC0) == 0x80 &&
         ((lead >= 0xE5 && lead <= 0xE9) || (lead == 0xE4 && second >= 0xB8));
}

// The bytes and columns of the character at text[pos].
[[gnu::always_inline]] inline std::pair<std::size_t, int> character_at(std::string_view text, std::size_t pos) {
  if (common_han_at(text, pos)) return {3, 2};
  const std::size_t length = utf8_char_length(text, pos);
  return {length, char_columns(utf8_decode(text, pos, length))};
}

}  // namespace

bool is_zero_width(char32_t code_point) {
  if (code_point < 0x0300) return false;
  for (const auto& [first, last] : ZERO_WIDTH_RANGES)
    if (code_point >= first && code_point <= last) return true;
  return false;
}

bool is_combining_mark(char32_t code_point) {
  return is_zero_width(code_point) && !(code_point >= 0x200B && code_point <= 0x200F) &&
         !(code_point >= 0x2060 && code_point <= 0x2064) && code_point != 0xFEFF;
}

int char_columns(char32_t code_point) {
  if (code_point < 0x0300) return 1;
  if (code_point >= 0x4E00 && code_point <= 0x9FFF) return 2;  // the common Han characters, first
  if (is_zero_width(code_point)) return 0;
  if (code_point < 0x1100) return 1;
  for (const auto& [first, last] : WIDE_RANGES)
    if (code_point >= first && code_point <= last) return 2;
  return 1;
}

int text_columns(std::string_view text) {
  if (is_printable_ascii(text)) return static_cast<int>(text.size());
  int columns = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [length, width] = character_at(text, pos);
    columns += width;
    pos += length;
  }
  return columns;
}

std::string_view cut_to_columns(std::string_view text, int columns) {
  if (is_printable_ascii(text)) return text.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
  int used = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [length, width] = character_at(text, pos);
    used += width;
    if (used > columns) return text.substr(0, pos);
    pos += length;
  }
  return text;
}

std::string padded_to_columns(std::string text, int columns) {
  const int width = text_columns(text);
  if (width < columns) text.append(static_cast<std::size_t>(columns - width), ' ');
  return text;
}

}  // namespace lunarcal
