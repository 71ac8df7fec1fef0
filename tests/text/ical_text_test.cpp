// The text of the iCalendar export: escaped values, and content lines folded
// at 75 octets without cutting a character.
#include "text/ical_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/utf8.h"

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

// The value and the folds worked out one character at a time, as the
// export's text is defined: the walk that the quicker passes must agree with.
std::string walked_text(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_char_length(text, at);
    const char32_t code_point = utf8_decode(text, at, length);
    if (code_point == U'\\' || code_point == U';' || code_point == U',') {
      out += '\\';
      out += static_cast<char>(code_point);
    } else if (code_point == U'\n') {
      out += "\\n";
    } else if (code_point == 0xFFFD) {
      out += "\uFFFD";
    } else if (!(code_point < 0x20 || code_point == 0x7F || (code_point >= 0x80 && code_point < 0xA0))) {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string walked_fold(std::string_view line) {
  std::string out;
  std::size_t room = 75;
  if (line.size() <= 75) return std::string(line) + "\r\n";
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = utf8_char_length(line, at);
    if (length > room) {
      out += "\r\n ";
      room = 74;
    }
    out.append(line.substr(at, length));
    room -= length;
    at += length;
  }
  return out + "\r\n";
}

// Long lines whose folds are pulled back as far as they go: a character of
// four bytes stands across the end of every folded line, which then holds
// 71 octets behind its blank, the most folds a line of its length can take.
TEST(IcalText, FoldsALongLineWhoseEveryFoldIsPulledBack) {
  const std::string four_bytes = "\xf0\x9f\x98\x80";
  for (const int lines : {1, 2, 100, 1000}) {
    std::string line = "SUMMARY:" + std::string(64, 'a');
    for (int i = 0; i < lines; ++i) line += four_bytes + std::string(67, 'b');
    std::string folded = "BEGIN:VEVENT\r\n";
    const std::size_t start = folded.size();
    folded += line;
    end_content_line(folded, start);
    EXPECT_EQ(folded, "BEGIN:VEVENT\r\n" + walked_fold(line)) << lines;
  }
}

TEST(IcalText, AgreesWithTheCharacterWalkOnRandomText) {
  const std::string pieces[] = {"a", " ", ",", ";", "\\", "\n", "\t", "\x7f", "\xc2\x85", "\xc3\xa9", "\xe2\x80\xa8",
                                "\xef\xbf\xbd", "\xe6\x98\xa5", "\xf0\x9f\x98\x80", "\xe0\x80\x80", "\xed\xa0\x80",
                                "\xff", "\xc3", "\xe6\x98", "\x80", "\xbf\xbf"};
  std::mt19937 random(20261224);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 160);
    // Mostly plain, mostly Chinese, or any of the pieces: runs of either
    // are passed many bytes at a time.
    const int mix = static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
      const std::size_t pick = random() % (mix != 2 ? 60 : std::size(pieces));
      text += pick < std::size(pieces) ? pieces[pick] : pieces[mix == 0 ? 0 : 12];
    }
    std::string value = "SUMMARY:";
    append_ical_text(value, text);
    ASSERT_EQ(value, "SUMMARY:" + walked_text(text)) << round;
    // The folds of the escaped value, and of the raw bytes too, since a line
    // may hold any bytes.
    for (const std::string& line : {value, text}) {
      std::string folded = "BEGIN:VEVENT\r\n";
      const std::size_t start = folded.size();
      folded += line;
      end_content_line(folded, start);
      ASSERT_EQ(folded, "BEGIN:VEVENT\r\n" + walked_fold(line)) << round;
    }
  }
}

}  // namespace
}  // namespace lunarcal
