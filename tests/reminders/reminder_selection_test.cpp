#include "reminders/reminder_selection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "support/temp_directory.h"
#include "support/two_readings.h"

namespace lunarcal {
namespace {

struct Selected {
  int kind_or_month;
  int day;
  std::string text;
  friend bool operator==(const Selected&, const Selected&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Selected& s) {
    return out << "{" << s.kind_or_month << ", " << s.day << ", \"" << s.text << "\"}";
  }
};

// Reads a whole reminder file the way a run does: settings, then records.
// Read with plain records step by step, it must read the same.
ReminderSelection read_file_content(const std::string& content, int month, int day, int weekday = 0,
                                    const FileReader& files = MemoryFileReader{}) {
  const ReportDay report{SolarDate{1995, static_cast<std::int16_t>(month), static_cast<std::int16_t>(day)},
                         static_cast<std::int16_t>(weekday)};
  EXPECT_EQ(readings_differ(content, report, files), std::nullopt) << content;
  return read_reminder_file(content, report, files).selection;
}

std::vector<Selected> selected(const ReminderSelection& selection) {
  std::vector<Selected> list;
  for (const ReminderEntry& e : selection.list.entries) list.push_back({e.kind_or_month, e.day, std::string(e.text)});
  return list;
}

std::vector<bool> expired_flags(const ReminderSelection& selection) {
  std::vector<bool> flags;
  for (const OneTimeRecord& record : selection.done) flags.push_back(record.expired);
  return flags;
}

int expired_count(const ReminderSelection& selection) {
  int count = 0;
  for (const OneTimeRecord& record : selection.done) count += record.expired;
  return count;
}

struct SelectionCase {
  const char* name;
  std::string file;
  int month;
  int day;
  int weekday;
  std::vector<Selected> expected;
  int expired = 0;
};

TEST(SelectReminders, KeysAndDueTest) {
  const SelectionCase cases[] = {
      {"settings only", "14 0\n", 12, 25, 0, {}},
      {"dated, first lead day", "14 0\n12 25 3 Christmas\n", 12, 22, 0, {{12, 25, " Christmas\n"}}},
      {"dated, the day itself", "14 0\n12 25 3 Christmas\n", 12, 25, 0, {{12, 25, " Christmas\n"}}},
      {"dated, one day too early", "14 0\n12 25 3 Christmas\n", 12, 21, 0, {}},
      {"dated, day after", "14 0\n12 25 3 Christmas\n", 12, 26, 0, {}},
      {"dated, other month", "14 0\n12 25 3 Christmas\n", 11, 25, 0, {}},
      {"dated, lead 0", "14 0\n12 25 0 Christmas\n", 12, 24, 0, {}},
      {"dated, negative lead", "14 0\n12 25 -1 Christmas\n", 12, 25, 0, {}},
      {"dated of another month keeps the lead days",
       "14 0\n12 20 3 a\n11 1 9 b\n12 25 c\n", 12, 22, 0, {{12, 25, "c\n"}}},
      {"missing lead days carry over from the last record",
       "14 0\nM 1 4 a\n12 26 b\n", 12, 22, 0, {{12, 26, "b\n"}}},
      {"missing day keeps the candidate's day",
       "14 0\nW 9 0 a\nM x\n", 12, 9, 0, {{KIND_MONTHLY, 9, "x\n"}}},
      {"monthly for day 1 on 30 June, lead 0", "14 0\nM 1 0 rent\n", 6, 30, 0, {}},
      {"monthly for day 30 on 30 June", "14 0\nm 30 0 rent\n", 6, 30, 0, {{KIND_MONTHLY, 30, " rent\n"}}},
      {"weekly day 8 on Friday", "14 0\nW 8 3 Gym\n", 6, 30, 5, {{KIND_WEEKLY, 8, " Gym\n"}}},
      {"weekly day 8 on Saturday", "14 0\nw 8 3 Gym\n", 6, 30, 6, {{KIND_WEEKLY, 8, " Gym\n"}}},
      {"weekly day 8 on Thursday", "14 0\nW 8 3 Gym\n", 6, 30, 4, {}},
      {"one-time on its day", "14 0\nd12 20 0 Party\n", 12, 20, 0, {{12, 20, " Party\n"}}},
      {"one-time the day after", "14 0\nd12 20 5 Party\n", 12, 21, 0, {}, 1},
      {"one-time in another month", "14 0\nd12 20 5 Party\n", 11, 20, 0, {}},
      {"one-time with a blank after d has month 0", "14 0\nd 12 20 0 Party\n", 12, 20, 0, {}},
      {"urgent", "14 0\n*3 5 0 Call\n", 7, 1, 0, {{3, 5, "<Urgent> Call\n"}}},
      {"urgent without a number", "14 0\n* 5 0 Call\n", 7, 1, 0, {{0, 5, "<Urgent> Call\n"}}},
      {"comment holding a record", "14 0\n- 12 22 0 not me\n12 22 0 me\n", 12, 22, 0, {{12, 22, " me\n"}}},
      {"long comment: its tail is read as words",
       "14 0\n- " + std::string(78, 'x') + "12 22 0 tail\n", 12, 22, 0, {{12, 22, " tail\n"}}},
      {"i word before a record", "14 0\nitem 12 22 0 x\n", 12, 22, 0, {{12, 22, " x\n"}}},
      {"D and I are no keys", "14 0\nD12 22 0 x\nI 12 22 0 y\n", 12, 22, 0, {}},
      {"blank lines between records", "14 0\n\n\n12 22 0 a\n\n  \n12 22 0 b\n", 12, 22, 0,
       {{12, 22, " a\n"}, {12, 22, " b\n"}}},
      {"last line without newline", "14 0\n12 22 0 last", 12, 22, 0, {{12, 22, " last"}}},
      {"record behind the settings numbers", "14 0 12 22 0 x\n", 12, 22, 0, {{12, 22, " x\n"}}},
      {"settings on two lines", "14\n0\n12 22 0 x\n", 12, 22, 0, {{12, 22, " x\n"}}},
      {"numbers on following lines", "14 0\n12\n22\n0 split\n", 12, 22, 0, {{12, 22, " split\n"}}},
      {"a missing number takes the next line as message",
       "14 0\nM 22\nnext line\n", 12, 22, 0, {{KIND_MONTHLY, 22, "next line\n"}}},
      {"CR LF line ends", "14 0\r\n12 22 0 a\r\n\r\nM 22 0 b\r\n", 12, 22, 0,
       {{12, 22, " a\n"}, {KIND_MONTHLY, 22, " b\n"}}},
      {"numbers at the end of the file leave an empty message", "14 0\nM 22 0", 12, 22, 0,
       {{KIND_MONTHLY, 22, ""}}},
      {"a lone CR ends a line", "14 0\rM 22 0 a\rM 22 0 b\r", 12, 22, 0,
       {{KIND_MONTHLY, 22, " a\n"}, {KIND_MONTHLY, 22, " b\n"}}},
      {"a byte-order mark before the settings", "\xEF\xBB\xBF" "14 0\nM 22 0 a\n", 12, 22, 0,
       {{KIND_MONTHLY, 22, " a\n"}}},
  };
  for (const SelectionCase& c : cases) {
    const ReminderSelection s = read_file_content(c.file, c.month, c.day, c.weekday);
    EXPECT_EQ(selected(s), c.expected) << c.name;
    EXPECT_EQ(expired_count(s), c.expired) << c.name;
    EXPECT_FALSE(s.fatal) << c.name;
  }
}

// Reads `content` for a real day, with its weekday.
ReminderSelection read_on(const std::string& content, SolarDate date, const FileReader& files = MemoryFileReader{}) {
  const auto weekday = static_cast<std::int16_t>((lunar_day_offset(date) % 7 + 10) % 7);  // offset 0 was a Wednesday
  return read_reminder_file(content, ReportDay{date, weekday}, files).selection;
}

struct DayCase {
  const char* name;
  std::string records;
  SolarDate date;
  std::vector<Selected> expected;
};

void expect_days(const std::vector<DayCase>& cases) {
  for (const DayCase& c : cases) {
    const ReminderSelection s = read_on("14 0\n" + c.records, c.date);
    EXPECT_EQ(selected(s), c.expected) << c.name;
    EXPECT_FALSE(s.fatal) << c.name;
  }
}

TEST(SelectReminders, LunarAndSolarTermRecords) {
  expect_days({
      {"Mid-Autumn on its day", "L8 15 0 Mid-Autumn dinner\n", {2026, 9, 25}, {{9, 25, " Mid-Autumn dinner\n"}}},
      {"Mid-Autumn, lead 0, the day before", "L8 15 0 Mid-Autumn dinner\n", {2026, 9, 24}, {}},
      {"Mid-Autumn, lead 1, the day before", "l8 15 1 Mid-Autumn dinner\n", {2026, 9, 24}, {{9, 25, " Mid-Autumn dinner\n"}}},
      {"New Year's Eve in a month of 29 days", "L12 30 0 Eve\n", {2027, 2, 5}, {{2, 5, " Eve\n"}}},
      {"New Year from three days before", "L1 1 3 New Year\n", {2027, 2, 3}, {{2, 6, " New Year\n"}}},
      {"New Year, four days before", "L1 1 3 New Year\n", {2027, 2, 2}, {}},
      {"a doubled month: the ordinary fifth month", "L5 1 0 x\n", {2028, 5, 24}, {{5, 24, " x\n"}}},
      {"a doubled month: not the leap fifth month", "L5 1 0 x\n", {2028, 6, 23}, {}},
      {"every lunar month, leap months too", "LM 1 0 Incense\n", {2028, 6, 23}, {{6, 23, " Incense\n"}}},
      {"Lm alike", "lm 15 2 Offering\n", {2026, 12, 22}, {{12, 23, " Offering\n"}}},
      {"Clear and Bright", "T7 0 Sweep the tombs\n", {2026, 4, 5}, {{4, 5, " Sweep the tombs\n"}}},
      {"Clear and Bright, lead 2, across a month end", "T7 5 Sweep the tombs\n", {2026, 3, 31}, {{4, 5, " Sweep the tombs\n"}}},
      {"the Winter Solstice", "t24 0 Dumplings\n", {2026, 12, 22}, {{12, 22, " Dumplings\n"}}},
      {"odd numbers are never due",
       "L13 1 400 a\nL0 1 400 b\nL8 31 400 c\nL8 0 400 d\nLM 31 400 e\nT25 400 f\nT0 400 g\nL8 15 -1 h\n",
       {2026, 9, 25}, {}},
      // A lead past the end of the lunar table finds nothing there.
      {"the last day of the table", "L1 1 30 a\nLM 1 5 b\nT1 20 c\nL12 29 0 d\n", {2101, 1, 28},
       {{1, 28, " d\n"}}},
      {"the first day of the table", "L1 1 0 New Year\nLM 1 0 first\n", {1900, 1, 31},
       {{1, 31, " New Year\n"}, {1, 31, " first\n"}}},
  });
}

TEST(SelectReminders, LeadDaysCrossTheEndsOfMonthsAndWeeks) {
  expect_days({
      {"New Year from 29 December", "1 1 3 New Year\n", {2026, 12, 29}, {{1, 1, " New Year\n"}}},
      {"New Year on 31 December", "1 1 3 New Year\n", {2026, 12, 31}, {{1, 1, " New Year\n"}}},
      {"New Year, too early on 28 December", "1 1 3 New Year\n", {2026, 12, 28}, {}},
      {"a one-time record of January in December", "d1 2 5 Train\n", {2026, 12, 29}, {{1, 2, " Train\n"}}},
      {"rent from 30 June", "M 1 2 Pay the rent\n", {2026, 6, 30}, {{KIND_MONTHLY, 1, " Pay the rent\n"}}},
      {"rent from 30 December", "M 1 2 Pay the rent\n", {2026, 12, 30}, {{KIND_MONTHLY, 1, " Pay the rent\n"}}},
      {"rent, too early on 28 June", "M 1 2 Pay the rent\n", {2026, 6, 28}, {}},
      {"Sunday from Friday", "W 0 2 Church\n", {2026, 12, 25}, {{KIND_WEEKLY, 0, " Church\n"}}},
      {"Sunday from Saturday", "W 0 2 Church\n", {2026, 12, 26}, {{KIND_WEEKLY, 0, " Church\n"}}},
      {"Sunday, too early on Thursday", "W 0 2 Church\n", {2026, 12, 24}, {}},
      {"weekday 8 keeps its meaning", "W 8 3 x\n", {2026, 12, 24}, {}},
      // Lead days count back exactly, across any number of month and year ends.
      {"two months ahead, within the lead", "2 1 60 x\n", {2026, 12, 29}, {{2, 1, " x\n"}}},
      {"two months ahead, beyond the lead", "2 1 33 x\n", {2026, 12, 29}, {}},
      {"40 days before 1 August", "8 1 40 x\n", {2026, 6, 22}, {{8, 1, " x\n"}}},
      {"41 days before 1 August", "8 1 40 x\n", {2026, 6, 21}, {}},
      {"next year's day within a long lead", "6 10 360 x\n", {2026, 6, 15}, {{6, 10, " x\n"}}},
      {"next year's day beyond it", "6 10 359 x\n", {2026, 6, 15}, {}},
      {"a one-time record months ahead", "d9 1 90 x\n", {2026, 6, 15}, {{9, 1, " x\n"}}},
      {"a lead of 366 reaches the same day next year", "6 14 366 x\n", {2027, 6, 15}, {{6, 14, " x\n"}}},
      // Records of the next month take nothing from the file that the old rules did not.
      {"a next month's record without numbers", "M 1 4 a\n1\n12 31 b\n", {2026, 12, 29},
       {{KIND_MONTHLY, 1, " a\n"}, {12, 31, "b\n"}}},
      {"a next month's record leaves the lead days", "M 29 5 a\n1 1 0 b\n12 31 c\n", {2026, 12, 29},
       {{KIND_MONTHLY, 29, " a\n"}, {12, 31, "c\n"}}},
  });
}

TEST(SelectReminders, OneTimeRecordsExpireAcrossMonthEnds) {
  struct Case {
    const char* name;
    std::string record;
    SolarDate date;
    bool expired;
  };
  const Case cases[] = {
      {"the last day of December on 1 January", "d12 31 0 x\n", {2027, 1, 1}, true},
      {"31 days back", "d12 1 0 x\n", {2027, 1, 1}, true},
      {"32 days back is next year's", "d11 30 0 x\n", {2027, 1, 1}, false},
      {"its own month, as before", "d1 1 0 x\n", {2027, 1, 20}, true},
      {"its own month, days to come", "d1 25 0 x\n", {2027, 1, 20}, false},
      {"January from March, across a short February", "d1 30 0 x\n", {2027, 3, 1}, true},
      {"January from March, across a leap February", "d1 31 0 x\n", {2028, 3, 1}, true},
      {"32 days back across a leap February", "d1 29 0 x\n", {2028, 3, 1}, false},
      {"a month that is not near", "d4 1 0 x\n", {2027, 7, 15}, false},
      {"a day its month does not have", "d2 30 0 x\n", {2027, 3, 5}, false},
  };
  for (const Case& c : cases) {
    const ReminderSelection s = read_on("14 0\n" + c.record, c.date);
    ASSERT_EQ(s.done.size(), 1u) << c.name;
    EXPECT_EQ(s.done[0].expired, c.expired) << c.name;
  }
}

TEST(SelectReminders, WordsOfOtherShapesAreIgnoredLinesAsBefore) {
  expect_days({
      {"Lunch", "Lunch with Bob 12 22 0\nM 22 0 after lunch\n", {2026, 12, 22}, {{KIND_MONTHLY, 22, " after lunch\n"}}},
      {"L8x", "L8x 12 22 0\nM 22 0 after L8x\n", {2026, 12, 22}, {{KIND_MONTHLY, 22, " after L8x\n"}}},
      {"LMN", "LMN 22 0\nM 22 0 after LMN\n", {2026, 12, 22}, {{KIND_MONTHLY, 22, " after LMN\n"}}},
      {"Todo", "Todo 12 22 0\nM 22 0 after Todo\n", {2026, 12, 22}, {{KIND_MONTHLY, 22, " after Todo\n"}}},
      {"L alone", "L 11 14 0\nM 22 0 after L\n", {2026, 12, 22}, {{KIND_MONTHLY, 22, " after L\n"}}},
      {"T alone", "T 0\nM 22 0 after T\n", {2026, 12, 22}, {{KIND_MONTHLY, 22, " after T\n"}}},
  });
}

TEST(SelectReminders, AByteOrderMarkHidesNoSettings) {
  const ReportDay report{SolarDate{1995, 12, 22}, 0};
  const ReminderFileReading reading = read_reminder_file("\xEF\xBB\xBF" "8 30\n", report, MemoryFileReader{});
  EXPECT_EQ(reading.hour_offset, 8);
  EXPECT_EQ(reading.minute_offset, 30);
  // An included file may carry one too.
  const MemoryFileReader files(std::map<std::string, std::string>{{"more", "\xEF\xBB\xBFM 22 0 more\n"}});
  EXPECT_EQ(selected(read_file_content("14 0\ninclude more\n", 12, 22, 0, files)),
            (std::vector<Selected>{{KIND_MONTHLY, 22, " more\n"}}));
}

TEST(SelectReminders, OneTimeRecordsAreNumberedInReadingOrder) {
  const std::string file = "14 0\nd11 1 0 a\nd12 1 0 b\nd12 30 0 c\nd12 2 0 d\n12 1 0 e\n";
  const ReminderSelection s = read_file_content(file, 12, 10);
  EXPECT_EQ(expired_flags(s), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(expired_count(s), 2);
  // Each expired record from its key word to the end of its line.
  const std::vector<RecordSpan> spans = expired_records(s.done);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(file.substr(spans[0].begin, spans[0].end - spans[0].begin), "d12 1 0 b\n");
  EXPECT_EQ(file.substr(spans[1].begin, spans[1].end - spans[1].begin), "d12 2 0 d\n");
}

TEST(SelectReminders, LinePiecesHoldAtMost79Characters) {
  // 79 characters before the newline: the text is those 79, and the rest of
  // the line is read as words ("M 22 0 rest" here).
  const std::string long_text = " " + std::string(78, 'a');
  const ReminderSelection s = read_file_content("14 0\n12 22 0" + long_text + "M 22 0 rest\n", 12, 22);
  EXPECT_EQ(selected(s), (std::vector<Selected>{{12, 22, long_text}, {KIND_MONTHLY, 22, " rest\n"}}));

  // 78 characters and the newline still fit.
  const std::string fits = " " + std::string(77, 'b') + "\n";
  EXPECT_EQ(selected(read_file_content("14 0\n12 22 0" + fits, 12, 22)),
            (std::vector<Selected>{{12, 22, fits}}));

  // Characters, not bytes: 79 Chinese characters of three bytes each, never cut.
  std::string chinese;
  for (int i = 0; i < 79; ++i) chinese += "日";
  const ReminderSelection c = read_file_content("14 0\n12 22 0" + chinese + "x\n", 12, 22);
  ASSERT_GE(c.list.entries.size(), 1u);
  EXPECT_EQ(c.list.entries[0].text, chinese);
}

TEST(SelectReminders, MoreThanTheBoxHoldsIsNoError) {
  std::string file = "14 0\n";
  for (int i = 0; i < 30; ++i) file += "M 5 0 item " + std::to_string(i) + "\n";
  file += "d1 1 0 gone\n";
  const ReminderSelection s = read_file_content(file, 1, 5);
  ASSERT_EQ(s.list.entries.size(), 30u);
  EXPECT_EQ(s.list.entries[19].text, " item 19\n");
  EXPECT_EQ(expired_count(s), 1);
}

TEST(SelectReminders, ThousandsOfOneTimeRecords) {
  std::string file = "14 0\n";
  for (int i = 0; i < 1500; ++i) file += "d3 " + std::to_string(1 + i % 28) + " 0 x\n";
  const ReminderSelection s = read_file_content(file, 3, 15);
  EXPECT_EQ(s.done.size(), 1500u);
  int expected_expired = 0;
  for (int i = 0; i < 1500; ++i) expected_expired += 1 + i % 28 < 15;
  EXPECT_EQ(expired_count(s), expected_expired);
  EXPECT_EQ(expired_records(s.done).size(), static_cast<std::size_t>(expected_expired));
}

TEST(SelectReminders, Includes) {
  const MemoryFileReader files({{"work", "M 22 0 from work\ninclude more\nM 22 0 never read\n"},
                                {"more", "d12 1 0 old\nM 22 0 from more"}});
  const ReminderSelection s =
      read_file_content("14 0\nM 22 0 first\ninclude work\nd12 1 0 behind the include\n", 12, 22, 0, files);
  EXPECT_EQ(selected(s), (std::vector<Selected>{{KIND_MONTHLY, 22, " first\n"},
                                                {KIND_MONTHLY, 22, " from work\n"},
                                                {KIND_MONTHLY, 22, " from more"}}));
  // The expired record of the included file counts, but stands nowhere in the reminder file.
  EXPECT_EQ(expired_count(s), 1);
  EXPECT_EQ(expired_flags(s), std::vector<bool>{true});
  EXPECT_EQ(s.done[0].file, 2);
  EXPECT_TRUE(expired_records(s.done).empty());

  // "input" works alike; the name may stand on a later line.
  EXPECT_EQ(selected(read_file_content("14 0\ninput\n\nmore\n", 12, 22, 0, files)),
            (std::vector<Selected>{{KIND_MONTHLY, 22, " from more"}}));
  // A directive at the very end, without a name, ends the reading.
  EXPECT_EQ(selected(read_file_content("14 0\nM 22 0 a\ninclude", 12, 22)),
            (std::vector<Selected>{{KIND_MONTHLY, 22, " a\n"}}));
}

// A chain of include files chain0, chain1, ... chain<length - 1>; the last
// holds a record.
std::map<std::string, std::string> include_chain(int length) {
  std::map<std::string, std::string> files;
  for (int i = 0; i + 1 < length; ++i) files["chain" + std::to_string(i)] = "include chain" + std::to_string(i + 1) + "\n";
  files["chain" + std::to_string(length - 1)] = "M 1 0 deep\n";
  return files;
}

TEST(SelectReminders, IncludeFailures) {
  std::map<std::string, std::string> files = include_chain(40);
  files["self"] = "include self\n";
  files["a"] = "include b\n";
  files["b"] = "include a\n";
  files[std::string(100, 'n')] = "M 1 0 long name\n";
  const MemoryFileReader reader(files);
  struct Case {
    std::string records;
    std::string message;
    int loads;  // files asked for before the reading ended
  };
  const Case cases[] = {
      {"include self\n", "include loop: self\n", 2},
      {"include a\n", "include loop: a\n", 3},
      {"include chain0\n", "include chain too deep: chain32\n", 33},
  };
  for (const Case& c : cases) {
    const ReportDay report{SolarDate{1995, 1, 1}, 0};
    EXPECT_EQ(readings_differ("14 0\n" + c.records, report, reader), std::nullopt) << c.records;
    reader.loads = 0;
    const ReminderSelection s = read_reminder_file("14 0\n" + c.records, report, reader).selection;
    EXPECT_EQ(s.fatal ? s.fatal->text : "(none)", c.message) << c.records;
    // A loop is found when a file comes round again, not by the depth limit.
    EXPECT_EQ(reader.loads, c.loads) << c.records;
  }
  // A missing file is named with the line of its include, and the reading
  // ends there; what stood before it was read.
  const std::pair<std::string, std::string> missing[] = {
      {"M 1 0 before\ninclude missing\nM 1 0 never\n", "include file not found: missing (calendar line 3)\n"},
      {"M 1 0 before\r\n\rinclude missing\n", "include file not found: missing (calendar line 4)\n"},
      {"M 1 0 before\ninclude " + std::string(101, 'n') + "\n",
       "include file not found: " + std::string(101, 'n') + " (calendar line 3)\n"},
      {"M 1 0 before\ninclude a2\n", "include file not found: gone (a2 line 2)\n"},
  };
  files["a2"] = "M 1 0 in a2\ninclude gone\n";
  const MemoryFileReader with_a2(files);
  for (const auto& [records, message] : missing) {
    const ReminderSelection s = read_file_content("14 0\n" + records, 1, 1, 0, with_a2);
    EXPECT_FALSE(s.fatal) << records;
    EXPECT_EQ(s.missing_include.value_or("(none)"), message) << records;
    ASSERT_FALSE(s.list.entries.empty()) << records;
    EXPECT_EQ(s.list.entries.front().text, " before\n") << records;
    EXPECT_EQ(s.list.entries.back().text.find("never"), std::string::npos) << records;
  }
  // A name of 100 characters is read whole.
  EXPECT_EQ(selected(read_file_content("14 0\ninclude " + std::string(100, 'n') + "\n", 1, 1, 0, reader)),
            (std::vector<Selected>{{KIND_MONTHLY, 1, " long name\n"}}));
}

TEST(SelectReminders, IncludeDepthLimit) {
  // The reminder file and 32 included files are read; a 33rd is refused.
  const MemoryFileReader deepest_allowed(include_chain(32));
  EXPECT_EQ(selected(read_file_content("14 0\ninclude chain0\n", 1, 1, 0, deepest_allowed)),
            (std::vector<Selected>{{KIND_MONTHLY, 1, " deep\n"}}));
  const MemoryFileReader too_deep(include_chain(33));
  const ReminderSelection refused = read_file_content("14 0\ninclude chain0\n", 1, 1, 0, too_deep);
  ASSERT_TRUE(refused.fatal);
  EXPECT_EQ(refused.fatal->text, "include chain too deep: chain32\n");
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// Whether the one record of `record` is listed on `date`, and whether a
// one-time one has expired there.
struct DayResult {
  bool listed;
  bool expired;
  friend bool operator==(const DayResult&, const DayResult&) = default;
};

DayResult on_day(const std::string& record, const SolarDate& date) {
  const ReportDay report{date, static_cast<std::int16_t>(weekday_of(date))};
  const ReminderSelection s = read_reminder_file("14 0\n" + record + "\n", report, MemoryFileReader{}).selection;
  return DayResult{!s.list.entries.empty(), !s.done.empty() && s.done[0].expired};
}

// A monthly record falls only on days its month has, and its lead days count
// back from that day across the month's end; 29 February is a day of leap
// years only. The day before, the day itself and the day after, at month and
// year ends.
TEST(SelectReminders, DaysAMonthLacksAndTheirLeadDays) {
  struct Case {
    std::string record;
    SolarDate date;
    DayResult result;
  };
  const Case cases[] = {
      {"M 31 1 x", {2027, 4, 29}, {false, false}},
      {"M 31 1 x", {2027, 4, 30}, {false, false}},  // April has no 31st
      {"M 31 1 x", {2027, 5, 30}, {true, false}},
      {"M 31 1 x", {2027, 5, 31}, {true, false}},
      {"M 31 0 x", {2027, 6, 1}, {false, false}},
      {"M 31 31 x", {2027, 4, 30}, {true, false}},   // 31 May is 31 days on
      {"M 31 30 x", {2027, 4, 30}, {false, false}},
      {"M 30 2 x", {2027, 2, 27}, {false, false}},   // February has no 30th: the next is 30 March
      {"M 29 0 x", {2028, 2, 29}, {true, false}},
      {"M 29 1 x", {2027, 2, 28}, {false, false}},
      {"M 1 2 x", {2026, 12, 30}, {true, false}},    // across the year's end
      {"M 1 2 x", {2026, 12, 29}, {false, false}},
      {"M 1 1 x", {2027, 1, 31}, {true, false}},     // January's length, not February's
      {"M 1 1 x", {2027, 1, 30}, {false, false}},
      {"2 29 0 leap day", {2028, 2, 29}, {true, false}},
      {"2 29 3 leap day", {2027, 2, 27}, {false, false}},  // 2027 has no 29 February
      {"2 29 3 leap day", {2027, 2, 28}, {false, false}},
      {"2 29 3 leap day", {2028, 2, 26}, {true, false}},
      {"2 29 3 leap day", {2028, 2, 25}, {false, false}},
      {"d2 29 1 once", {2027, 2, 28}, {false, false}},
      {"d2 29 1 once", {2027, 3, 2}, {false, false}},   // waits for the next leap year
      {"d2 29 1 once", {2028, 2, 28}, {true, false}},
      {"d2 29 1 once", {2028, 3, 1}, {false, true}},    // passed in a leap year: expired
      {"d3 1 1 once", {2027, 2, 28}, {true, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(on_day(c.record, c.date), c.result)
        << c.record << " on " << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

// Lines at the edges of what is read in fewer steps, each among plain records
// before and after it, on days that make them due, expired or neither: the
// two readings must give the same records, lines and flags.
TEST(SelectReminders, PlainRecordsReadAsEveryLineIsRead) {
  const std::string x(60, 'x');
  const std::string lines[] = {
      "6 15 0 due today", "6 14 3 passed", "7 1 20 next month", "7 1 16 due on its last lead day",
      "7 1 15 a day short of its lead", "d7 1 16 once, on its last lead day", "1 1 1 new year", "1 1 0 new year", "12 31 200 " + x, "M 15 0 rent", "m 1 40 rent",
      "W 4 0 weekly", "w 0 6 weekly", "- a comment", "-", "Mx 15 0 key word of two letters", "6 15", "6 15 -3 sign",
      "6 15\t0 tab", "6  15   0  spaces", "6 15 0\r", "06 015 0000 zeros", "123 1 0 long month", "6 12345 0 long day",
      "6 15 0 " + std::string(71, 'y'), "6 15 0 " + std::string(72, 'y'), "6 15 0 " + std::string(80, 'y'),
      "7 1 0 " + std::string(73, 'y'), "7 1 0 " + std::string(74, 'y'), "7  1    0 " + std::string(69, 'y'),
      "7  1    0 " + std::string(70, 'y'), "7 1 0 " + std::string(72, 'y') + "\r",
      "6 15 0 秋" + x, "d6 1 0 one-time", "d6 20 0 one-time to come", "*1 1 0 urgent", "L8 15 0 lunar", "6 15 0x",
      "M 15 0", "W 9 0 no such weekday", "2 30 0 no such day", "include nowhere",
      // Gaps as wide as the look at a head reaches, and wider.
      "7" + std::string(46, ' ') + "1 0 gap", "7" + std::string(47, ' ') + "1 0 gap",
      "7 1" + std::string(44, ' ') + "0 gap", "7 1" + std::string(45, ' ') + "0 gap",
      "d6" + std::string(46, ' ') + "1 0 gap", "M 1" + std::string(80, ' ') + "0 gap",
      // One-time records of the month before, passed a day or two ago, one
      // cut; and one in the next month, due within its lead days.
      "d12 31 0 passed yesterday", "d2 28 0 passed two days ago", "d12 30 0 " + std::string(80, 'y'),
      "d2 29 5 " + std::string(80, 'y'), "d1 2 1 due tomorrow", "d3 2 1 due tomorrow",
      // One-time records of the reported month, passed and to come, cut;
      // and one of a day the month lacks.
      "d6 1 0 " + std::string(80, 'y'), "d6 20 0 " + std::string(80, 'y'), "d6 31 0 a day June lacks"};
  // The reading is asked for any day, as the fuzzer asks: also one that no
  // month has, after which every day of its month has passed.
  const ReportDay days[] = {{SolarDate{1995, 6, 15}, 4}, {SolarDate{1995, 12, 31}, 0}, {SolarDate{1996, 2, 29}, 4},
                            {SolarDate{1996, 1, 1}, 1},  {SolarDate{1996, 3, 1}, 5},  {SolarDate{1995, 6, 40}, 2}};
  const MemoryFileReader files;
  // Comments far enough from the end that a look at their whole line can
  // tell that one piece takes it, and two whose piece is cut; the same in
  // Chinese, whose lines are longer in bytes than a piece in characters.
  const auto chinese = [](int characters) {
    std::string text;
    for (int i = 0; i < characters; ++i) text += "春";
    return text;
  };
  const std::string comments = "- " + std::string(76, 'c') + "\n-" + std::string(77, 'c') + "\n-" +
                               std::string(78, 'c') + "\n-\n- c\n--" + std::string(90, 'c') + "\n- " +
                               std::string(78, 'c') + "6 15 0 due after the cut\n- " + chinese(76) + "\n-" +
                               chinese(78) + "\n- " + chinese(78) + "6 15 0 due after the Chinese cut\n";
  std::string short_comments;
  for (int i = 0; i < 3; ++i) short_comments += "- " + std::string(70, 'c') + "\n";
  for (const std::string& line : lines) {
    // Among plain records, last, before numbers left out, behind a comment
    // before a last word that runs into the end, among long comments, far
    // from the end before records that take the numbers it leaves in force,
    // before a comment that a long last word runs into the end behind, far
    // from the end before comments and a last word that runs into it, and
    // behind a comment before a last word that runs into the end and is
    // longer than the look ahead of the quiet loop, which stops at it.
    for (const std::string& content :
         {"14 0\nM 1 0 a\n" + line + "\nW 2 0 b\n", "14 0\nM 1 0 a\n" + line, "14 0\n" + line + "\n6 15\n2 3 end\n",
          "14 0\nM 1 5 a\nd6 20 5 b\n" + line + "\n*1\nx urgent, with the day and lead in force\n" + comments,
          "14 0\n- c\n" + line + "\nDx", "14 0\n- c\n" + line + "\n-\n" + line + "\n- c\nW 1 0 z",
          "14 0\nM 1 0 a\n" + comments + line + "\n" + comments + "W 2 0 b\n" + comments,
          "14 0\n" + line + "\n- c\n*" + std::string(90, '9'), "14 0\n" + line + "\n" + short_comments + "Dx",
          "14 0\n- c\n" + line + "\nD" + std::string(200, 'x')}) {
      for (const ReportDay& day : days)
        EXPECT_EQ(readings_differ(content, day, files), std::nullopt) << content << " on " << day.date.month << "/"
                                                                     << day.date.day;
    }
  }
}

// A field of /proc/self/status in KiB, such as "VmHWM:", the peak of the
// memory this process has held; -1 where it tells none.
long status_kib(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  return -1;
}

// A large mapped file is given back behind the reading as it goes, whether
// the records are passed quietly or handed on, and whether the reading tells
// how far they are settled: the reading never holds much of the file.
TEST(SelectReminders, GivesBackThePagesOfALargeFileBehindTheReading) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the peak of a process under AddressSanitizer counts its shadow and its quarantine";
#endif
  TempDirectory dir;
  constexpr std::size_t SIZE = 24u << 20;
  {
    std::ofstream out("calendar", std::ios::binary);
    out << "14 0\n";
    const std::string lines = "7 1 0 a dated record\nd8 1 0 a one-time record\nM 1 0 a monthly record\n- a comment\n";
    for (std::size_t size = 5; size < SIZE; size += lines.size()) out << lines;
  }
  const RecordSink records = [](const RecordRead&) {};
  const SettledSink settled{[](const DoneItemFlags&, std::size_t, std::size_t) {}};
  for (const ReadingOptions& options : {ReadingOptions{}, ReadingOptions{&records}, ReadingOptions{nullptr, false, &settled}}) {
    std::optional<FileBytes> mapped = mapped_file("calendar", SIZE);
    ASSERT_TRUE(mapped && mapped->maps_file());
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from the memory held now
    const long before = status_kib("VmRSS:");
    const ReminderFileReading reading =
        read_reminder_file(std::move(*mapped), ReportDay{SolarDate{1995, 6, 15}, 4}, MemoryFileReader{}, options);
    const long peak = status_kib("VmHWM:");
    ASSERT_GT(before, 0);
    // Half the file: held whole, it would be all of it; given back, a few
    // megabytes, and the first reading's pages of the program.
    EXPECT_LT(peak - before, static_cast<long>(SIZE >> 11)) << "KiB more held at the peak, reading a 24 MiB file";
  }
}

}  // namespace
}  // namespace lunarcal
