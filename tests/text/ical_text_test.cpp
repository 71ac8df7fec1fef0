// The text of the iCalendar export: escaped values, and content lines folded
// at 75 octets without cutting a character.
#include "text/ical_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lunarcal {
namespace {

TEST(IcalText, EscapesTheSeparatorsAndLeavesOutControls) {
  struct Case {
    std::string text;
    std::string value;
  };
  const Case cases[] = {
      {"Zhang, Wei; Li \\ Na", "Zhang\\, Wei\\; Li \\\\ Na"},
      {"two\nlines", "two\\nlines"},
      {"bell\a tab\t del\x7f c1\xc2\x85 end", "bell tab del c1 end"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},
      {"中秋节", "中秋节"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_ical_text(out, c.text);
    EXPECT_EQ(out, c.value) << c.text;
  }
}

// Each physical line holds at most 75 octets; a three-byte character that
// would cross the 75th octet starts the next line, behind its blank.
TEST(IcalText, FoldsAtSeventyFiveOctetsBetweenCharacters) {
  for (std::size_t ascii = 0; ascii < 6; ++ascii) {
    std::string line = "SUMMARY:" + std::string(ascii, 'a');
    for (int i = 0; i < 60; ++i) line += "节";
    std::string out;
    append_content_line(out, line);
    ASSERT_TRUE(out.ends_with("\r\n"));
    std::string unfolded;
    std::size_t from = 0;
    for (std::size_t end = out.find("\r\n"); end != std::string::npos; end = out.find("\r\n", from)) {
      const std::string physical = out.substr(from, end - from);
      EXPECT_LE(physical.size(), 75u) << ascii;
      // No line begins inside a character: its first byte after the fold's
      // blank is a lead byte.
      if (from != 0) {
        ASSERT_EQ(physical.front(), ' ');
        EXPECT_NE(static_cast<unsigned char>(physical[1]) & 0xC0, 0x80) << ascii;
      }
      unfolded += from == 0 ? physical : physical.substr(1);
      from = end + 2;
    }
    EXPECT_EQ(unfolded, line);
  }
}

}  // namespace
}  // namespace lunarcal
