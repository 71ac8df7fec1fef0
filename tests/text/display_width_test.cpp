#include "text/display_width.h"

#include <gtest/gtest.h>

#include <string>

namespace lunarcal {
namespace {

// Screen columns as a terminal gives them: two for wide East Asian text,
// CJK punctuation, kana and Hangul Jamo among it; none for combining marks
// and zero-width characters.
TEST(DisplayWidth, ColumnsOfEachKindOfCharacter) {
  const std::pair<std::string, int> cases[] = {
      {"a", 1},
      {"\xE6\x98\xA5", 2},            // 春
      {"\xE3\x80\x81\xE3\x80\x82", 4},  // 、。 CJK punctuation
      {"\xE3\x80\x8C\xE3\x80\x8D", 4},  // 「」
      {"\xE3\x81\x82\xE3\x82\xA2", 4},  // あア kana
      {"\xE1\x84\x80", 2},            // ᄀ Hangul Jamo
      {"\xEA\xB0\x80", 2},            // 가
      {"\xEF\xBC\x81", 2},            // ！ fullwidth
      {"\xF0\x9F\x98\x80", 2},        // 😀
      {"e\xCC\x81", 1},               // e and a combining acute accent
      {"\xE2\x80\x8B", 0},            // zero-width space
      {"\xE2\x80\x8D", 0},            // zero-width joiner
      {"\xEF\xBB\xBF", 0},            // byte-order mark
      {"\xE2\x80\xA6", 1},            // …
      {"\xC3\xA9", 1},                // é, one character
  };
  for (const auto& [text, columns] : cases) EXPECT_EQ(text_columns(text), columns) << text;
  EXPECT_EQ(cut_to_columns("a\xE6\x98\xA5" "b", 2), "a");  // a wide character is never cut
  EXPECT_EQ(cut_to_columns("e\xCC\x81" "x", 1), "e\xCC\x81");  // a mark stays with its letter
}

// The characters at the edges of the common Han block, and sequences that
// only look like them, counted as each character's code point says.
TEST(DisplayWidth, TheHanBlockEdgesCountAsTheirCodePoints) {
  const std::pair<std::string, int> cases[] = {
      {"\xE4\xB7\xBF", 1},     // U+4DFF, a hexagram: one column
      {"\xE4\xB8\x80", 2},     // U+4E00, the first of the block
      {"\xE9\xBF\xBF", 2},     // U+9FFF, its last
      {"\xEA\x80\x80", 2},     // U+A000, Yi: wide too
      {"\xEA\x93\x90", 1},     // U+A4D0, Lisu: one column
      {"\xE4\xB6\xBF", 2},     // U+4DBF, the last of extension A
      {"\xE5\x80", 2},         // a sequence cut short: two bytes of one column each
      {"\xE5\x80" "a", 3},
      {"\xE5" "aa", 3},
      {"\xE6\x98\xA5\xE6\x98", 4},
  };
  for (const auto& [text, columns] : cases) {
    EXPECT_EQ(text_columns(text), columns) << text;
    EXPECT_EQ(text_columns("x" + text + "x"), columns + 2) << text;
  }
  // Cut between and inside characters of the block.
  const std::string han = "\xE6\x98\xA5\xE7\xA7\x8B\xE4\xB8\x80";  // 春秋一
  EXPECT_EQ(cut_to_columns(han, 3), han.substr(0, 3));
  EXPECT_EQ(cut_to_columns(han, 4), han.substr(0, 6));
  EXPECT_EQ(cut_to_columns(han, 6), han);
  EXPECT_EQ(cut_to_columns("\xE4\xB7\xBF" "ab", 2), "\xE4\xB7\xBF" "a");
}

}  // namespace
}  // namespace lunarcal
