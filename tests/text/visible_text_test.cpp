#include "text/visible_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/walked_text.h"

namespace lunarcal {
namespace {

TEST(VisibleText, ShowsControlsAndBrokenBytesAsQuestionMarks) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a\tb", "a b"},
      {"bell\a esc\x1B[2J del\x7F", "bell? esc?[2J del?"},
      {"\xC2\x9B" "c1", "?c1"},                                // C1 CSI
      {"\xE6\x98\xA5\xE8\x8A\x82", "\xE6\x98\xA5\xE8\x8A\x82"},  // 春节
      {"\xEF\xBF\xBD ok", "\xEF\xBF\xBD ok"},                  // a real U+FFFD stays
      {"\xE0\x80\x80", "?"},                                   // overlong
      {"\xED\xA0\x80", "?"},                                   // a surrogate
      {"\xE6\x98" "a", "??a"},                                 // cut short
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\x80\xFF", "??"},
      // Direction controls and separators would reorder or break the box.
      {"a\xE2\x80\xAE" "b", "a?b"},     // U+202E right-to-left override
      {"\xE2\x80\xAA\xE2\x81\xA6\xE2\x81\xA9", "???"},  // U+202A, U+2066, U+2069
      {"\xE2\x80\xA8\xE2\x80\xA9", "??"},  // line and paragraph separators
      {"\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},  // their neighbours stay
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign
  };
  for (const Case& c : cases) EXPECT_EQ(visible_text(c.text), c.shown) << c.text;
}

TEST(VisibleText, AgreesWithTheRuleForEachCharacterOnRandomText) {
  const std::string alphabet[] = {"a", "\t", "\x1B", "\x7F", "\x80", "\xBF", "\xC2", "\xC2\x85", "\xE0", "\xE0\xA0\x80",
                                  "\xED", "\xED\x9F\xBF", "\xED\xA0\x80", "\xEF\xBF\xBD", "\xEF\xBF\xBF", "\xE6\x98\xA5",
                                  "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80", "\xFF", std::string(1, '\0'),
                                  "\xE2\x80\xAE", "\xE2\x80\xA8", "\xE2\x81\xA9", "\xE2\x80\xA7", "\xE2\x82\xAC"};
  // Long runs of Chinese characters, taken four at a time, broken by
  // characters that do not show as they are and by cut ones.
  const std::string runs[] = {"\xE6\x98\xA5", "\xE6\x98\xA5\xE6\x98\xA5\xE6\x98\xA5\xE6\x98\xA5\xE8\x8A\x82",
                              "\xE6\x98", "\xE6", "\xEF\xBF\xBF", "\xE2\x80\xAE", "\xE2\x82\xAC", "\xED\x9F\xBF",
                              "\xED\xA0\x80", "\xE0\xA0\x80", "\xE1\x80\x80", "\xF0\x9F\x98\x80", "a", "\x7F"};
  std::mt19937 random(20261222);
  for (int round = 0; round < 4000; ++round) {
    const bool in_runs = round % 2 == 1;
    std::string text;
    const int pieces = static_cast<int>(random() % 60);
    for (int i = 0; i < pieces; ++i)
      text += in_runs ? runs[random() % std::size(runs)] : alphabet[random() % std::size(alphabet)];
    ASSERT_EQ(visible_text(text), shown_by_character(text)) << round;
  }
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// The quick look at plain ASCII takes sixteen bytes at a time, or eight,
// and the last bytes of the text last: a byte just outside printable ASCII,
// at every place of texts of every length up to three blocks, is still
// shown as the rule says.
TEST(VisibleText, TheEdgesOfPrintableAsciiAtEveryPlaceOfABlock) {
  struct Edge {
    char byte;
    char shown;
  };
  for (const Edge edge : {Edge{'\x1f', '?'}, Edge{'\x7f', '?'}, Edge{'\x80', '?'}, Edge{'\xff', '?'},
                          Edge{'\x20', ' '}, Edge{'\x7e', '~'}, Edge{'\t', ' '}, Edge{'\0', '?'}}) {
    for (std::size_t length = 1; length <= 49; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, 'a');
        text[at] = edge.byte;
        std::string expected(length, 'a');
        expected[at] = edge.shown;
        EXPECT_EQ(visible_text(text), expected)
            << static_cast<int>(static_cast<unsigned char>(edge.byte)) << " at " << at << " of " << length;
      }
    }
  }
}

}  // namespace
}  // namespace lunarcal
