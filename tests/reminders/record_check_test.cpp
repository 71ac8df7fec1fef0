/*
 * Checks the problems reported for a reminder file: the file and line each is laid to, and its
 * exact wording. Files are held in a map from name to content, and checked() joins the problem
 * lines of "calendar" into one string, so an empty string means nothing was found. Comparing the
 * whole string also catches a problem reported too many, such as a second one on the line after a
 * bad line. Bad lines come first, then a file that must pass without a problem, then offsets and
 * includes.
 */
#include "reminders/record_check.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_reader.h"

namespace lunarcal {
namespace {

// The problem lines of `calendar` as --check gives them.
std::string checked(const std::map<std::string, std::string>& files) {
  // The entry "calendar" is where the check starts; other entries are reached through include
  // lines. Each problem line brings its own line end.
  std::string lines;
  for (const CheckProblem& problem : check_reminder_file(MemoryFileReader(files), "calendar"))
    lines += problem_line(problem);
  return lines;
}

// The count is in copies of the text, so a character of several bytes given 79 times makes 79
// characters, not 79 bytes.
std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Expects plain LF in the text, since a CR already there would be kept and doubled by a CR LF line
// end.
std::string with_line_ends(std::string text, std::string_view line_end) {
  std::string out;
  for (const char ch : text) {
    if (ch == '\n')
      out += line_end;
    else
      out += ch;
  }
  return out;
}

// Each bad line, alone on line 2 behind the offsets, with what the check says
// of it; in LF and CR LF files, and in an included file.
TEST(CheckReminderFile, NamesEveryLineThatReadsAsNoRecordOrAsNotMeant) {
  // Most numbers lie just past a limit: month 13, solar term 25, weekday 7. Day 31 of month 6 is
  // within 1-31 and is reported for its month instead. The long messages have 80 characters with
  // the blanks before them, one too many: 26 blanks and 54 letters, or a blank and 79 signs.
  // Characters are counted, not bytes, as the ones of two, three and four bytes show.
  const std::pair<std::string, std::string> cases[] = {
      {"Dec 28 0 party", "unknown key word 'Dec'; the line reads as no record"},
      {"12/28 0 party", "unknown key word '12/28'; the line reads as no record"},
      {"M28 0 rent", "unknown key word 'M28'; the line reads as no record"},
      {"W1 0 gym", "unknown key word 'W1'; the line reads as no record"},
      {"*x 1 0 urgent", "unknown key word '*x': an urgent record is *N DAY LEAD"},
      {"13 1 0 x", "month 13 is outside 1-12"},
      {"d0 1 0 x", "month 0 is outside 1-12"},
      {"12 28 -3 x", "lead days -3 are negative: the record is never shown"},
      {"L13 1 0 x", "lunar month 13 is outside 1-12"},
      {"LL13 1 0 x", "lunar month 13 is outside 1-12"},
      {"LL6 31 0 x", "lunar day 31 is outside 1-30"},
      {"T25 0 x", "solar term 25 is outside 1-24"},
      {"T0 0 x", "solar term 0 is outside 1-24"},
      {"L2 31 0 x", "lunar day 31 is outside 1-30"},
      {"LM 0 0 x", "lunar day 0 is outside 1-30"},
      {"6 31 0 x", "day 31 is a day month 6 never has"},
      {"d2 30 0 x", "day 30 is a day month 2 never has"},
      {"M 32 0 x", "day 32 is outside 1-31"},
      {"W 7 0 x", "weekday 7 is outside 0-6 (0 is Sunday)"},
      {"d12 10", "the day and the lead days must follow 'd12' on its line; the reading takes them from the lines below"},
      {"T7", "the lead days must follow 'T7' on its line; the reading takes them from the lines below"},
      {"M 1 0 " + std::string(79, 'x'), "the message is cut at 79 characters; the rest of the line is read as records"},
      {"M 1 0" + std::string(26, ' ') + std::string(54, 'y'),
       "the message is cut at 79 characters; the rest of the line is read as records"},
      {"M 1 0 " + repeated("\xE6\x98\xA5", 79), "the message is cut at 79 characters; the rest of the line is read as records"},
      {"M 1 0 " + repeated("\xC3\xA9", 40) + std::string(39, 'x'),
       "the message is cut at 79 characters; the rest of the line is read as records"},
      {"M 1 0 " + std::string(59, 'x') + repeated("\xF0\x9F\x98\x80", 20),
       "the message is cut at 79 characters; the rest of the line is read as records"},
  };
  for (const auto& [line, what] : cases) {
    for (const std::string_view end : {"\n", "\r\n"}) {
      // The good line below must stay unreported, even when the bad one lacks numbers that the
      // reading would take from it.
      const std::string file = with_line_ends("14 0\n" + line + "\nM 1 0 fine\n", end);
      EXPECT_EQ(checked({{"calendar", file}}), "calendar:2: " + what + "\n") << line;
      EXPECT_EQ(checked({{"calendar", "14 0\ninclude more\n"}, {"more", "M 1 0 fine\n" + with_line_ends(line + "\n", end)}}),
                "more:2: " + what + "\n")
          << line;
    }
  }
}

TEST(CheckReminderFile, GoodRecordsAndTheFileAroundThem) {
  // These records sit on the allowed side of the limits: 29 February, lunar day 30, weekdays 0 and
  // 6, solar term 24, and messages of 78 characters plus the blank before them, which makes 79. A
  // byte-order mark, a key word in small letters and a last line without its end are accepted as
  // well.
  const std::string good =
      "\xEF\xBB\xBF" "8 0\n- a comment\n\n6 17 3 birthday\n2 29 0 leap day\nL8 15 3 x\nL12 30 0 eve\nM 31 2 x\n"
      "LM 1 0 x\nLL6 1 0 leap\nll6 30 0 leap\nW 0 0 x\nW 6 0 x\nT24 2 x\nd12 31 5 x\n*1 1 0 x\nM 1 0 \xE6\x98\xA5\xE8\x8A\x82\n"
      "M 1 0 " + std::string(78, 'x') + "\nM 1 0 " + repeated("\xE6\x98\xA5", 78) + "\nM 1 0 " +
      repeated("\xC3\xA9", 39) + std::string(39, 'x') + "\nM 1 0 " + std::string(59, 'x') +
      repeated("\xF0\x9F\x98\x80", 19) + "\nM 1 0 last line without its end";
  EXPECT_EQ(checked({{"calendar", good}}), "");
  // The offsets line: missing, or with more behind it.
  EXPECT_EQ(checked({{"calendar", "12 25 3 Christmas\n"}}),
            "calendar:1: more than the two offset numbers: the rest of the line is read as a record\n");
  EXPECT_EQ(checked({{"calendar", "M 1 0 rent\n"}}),
            "calendar:1: no offsets line: the file begins with the hours and minutes to add for Beijing time (0 0 in China)\n");
  EXPECT_EQ(checked({{"calendar", ""}}),
            "calendar:1: no offsets line: the file begins with the hours and minutes to add for Beijing time (0 0 in China)\n");
}

TEST(CheckReminderFile, IncludesAndWhatStandsBelowThem) {
  EXPECT_EQ(checked({{"calendar", "14 0\ninclude more\nM 1 0 appended with >>\n"}, {"more", "M 2 0 x\n"}}),
            "calendar:3: lines below an include are never read\n");
  EXPECT_EQ(checked({{"calendar", "14 0\nM 1 0 x\ninclude missing\n"}}),
            "calendar:3: include file missing cannot be read: No such file or directory\n");
  EXPECT_EQ(checked({{"calendar", "14 0\ninclude more\n"}, {"more", "include calendar\n"}}),
            "more:1: include loop: calendar\n");
  EXPECT_EQ(checked({{"calendar", "14 0\ninclude\n"}}), "calendar:2: an include without a file name\n");
  // The reminder file itself missing.
  EXPECT_EQ(check_reminder_file(MemoryFileReader{}, "calendar").at(0).what, "No such file or directory");
}

}  // namespace
}  // namespace lunarcal
