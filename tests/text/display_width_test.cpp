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

}  // namespace
}  // namespace lunarcal
