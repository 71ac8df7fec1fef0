#include "text/display_width.h"

#include <array>
#include <utility>

#include "text/utf8.h"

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

}  // namespace

int char_columns(char32_t code_point) {
  if (code_point < 0x1100) return 1;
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

std::string_view cut_to_columns(std::string_view text, int columns) {
  int used = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8_char_length(text, pos);
    used += char_columns(utf8_decode(text, pos, length));
    if (used > columns) return text.substr(0, pos);
    pos += length;
  }
  return text;
}

}  // namespace lunarcal
