// The blanks and line ends of a reminder file's text: the blanks of the C
// locale, and lines that end in LF, CR LF or a lone CR.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace lunarcal {

// Space, tab, newline, vertical tab, form feed and carriage return.
constexpr bool is_blank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// A blank within a line: space or tab.
constexpr bool is_space_or_tab(char ch) { return ch == ' ' || ch == '\t'; }

constexpr bool is_line_end_byte(char ch) { return ch == '\n' || ch == '\r'; }

// The bytes of the line end at text[pos]: 1 for LF or a lone CR, 2 for CR LF,
// 0 where no line ends.
constexpr std::size_t line_end_length(std::string_view text, std::size_t pos) {
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

// The first `byte` in text[from, to), or `to`.
inline std::size_t find_byte(std::string_view text, char byte, std::size_t from, std::size_t to) {
  const void* found = from < to ? std::memchr(text.data() + from, byte, to - from) : nullptr;
  return found == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// The line ends that finish in text[from, to): a CR LF counts once, at its LF.
inline std::size_t count_line_ends(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  for (std::size_t at = find_byte(text, '\n', from, to); at < to; at = find_byte(text, '\n', at + 1, to)) ++count;
  // Lone CRs are rare: they are looked for apart.
  for (std::size_t at = find_byte(text, '\r', from, to); at < to; at = find_byte(text, '\r', at + 1, to))
    if (at + 1 >= text.size() || text[at + 1] != '\n') ++count;
  return count;
}

}  // namespace lunarcal
