// The calendar pages of --month and --year, run as the program runs them:
// whole pages against the golden files, the marks of every record kind, the
// errors, and a reminder file that is only read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "io/file_contents.h"
#include "support/golden_file.h"
#include "support/locale_setting.h"
#include "support/memory_file_reader.h"
#include "support/reminder_reading.h"
#include "support/recording_host.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// "Today" for every page here: the golden pages highlight 22 December 2026.
const ClockReading TODAY{{2026, 12, 22}, {9, 0, 0, 0}};

struct PageRun {
  int status;
  RecordingHost host;
};

PageRun run_pages(const std::vector<std::string_view>& args, const std::map<std::string, std::string>& files,
                  bool on_screen = false, ColourMode colour = ColourMode::colour) {
  PageRun run{0, {}};
  run.host.stdout_on_screen = on_screen;
  run.host.colour = colour;
  Console console{TextConsole{}, run.host};
  run.status = run_lunarcal(args, TODAY, console, MemoryFileReader{files});
  return run;
}

TEST(CalendarPages, WholePagesAgreeWithTheGoldenFilesInEveryLanguage) {
  const std::map<std::string, std::string> files{{"calendar", golden("calendar")}};
  struct Case {
    const char* year;
    const char* month;
    const char* lang;
    const char* golden;
  };
  const Case cases[] = {
      {"2026", "9", "C", "2026-09.en.txt"},          {"2026", "9", "zh_CN.UTF-8", "2026-09.zh.txt"},
      {"2027", "2", "en_GB.UTF-8", "2027-02.en.txt"}, {"2027", "2", "zh_CN.UTF-8", "2027-02.zh.txt"},
      // 2028 has a leap fifth month, from 23 June.
      {"2028", "6", nullptr, "2028-06.en.txt"},       {"2028", "6", "zh_CN.UTF-8", "2028-06.zh.txt"},
      {"2028", "6", "zh_TW.UTF-8", "2028-06.zh_TW.txt"}, {"2028", "6", "zh_HK.UTF-8", "2028-06.zh_TW.txt"},
      {"2026", "12", "C", "2026-12.en.txt"},         {"2026", "12", "zh_CN.UTF-8", "2026-12.zh.txt"},
  };
  for (const Case& c : cases) {
    const LocaleSetting locale(c.lang);
    const PageRun run = run_pages({"--month", c.year, c.month}, files);
    const std::string expected = golden(c.golden);
    ASSERT_FALSE(expected.empty()) << c.golden;
    EXPECT_EQ(run.status, 0) << c.golden;
    EXPECT_EQ(run.host.out, expected) << c.golden;
    EXPECT_EQ(run.host.err, "") << c.golden;
  }
}

TEST(CalendarPages, NoLineIsWiderThanEightyColumns) {
  const LocaleSetting locale("zh_CN.UTF-8");
  const std::string long_message(200, 'x');
  const PageRun run = run_pages({"--year", "2027"}, {{"calendar", "8 0\nM 3 0 " + long_message + "\nW 6 0 长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长\n"}});
  ASSERT_EQ(run.status, 0);
  std::istringstream lines(run.host.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    int columns = 0;
    for (const unsigned char byte : line) {
      if (byte < 0x80) columns += 1;
      else if (byte >= 0xC0) columns += 2;  // every non-ASCII character here is a wide one
    }
    EXPECT_LE(columns, 80) << line;
  }
  EXPECT_GT(count, 12 * 14);
}

TEST(CalendarPages, EveryRecordKindWithADayIsMarkedOnItsDaysButUrgentOnesAreNot) {
  const LocaleSetting locale("C");
  // September 2026: the 1st is a Tuesday; lunar 8/1 is the 11th, a month of
  // 30 days; lunar 7/29 is the 10th, the last of a 29-day month; Clear and
  // Bright is in April, White Dew on the 7th.
  struct Case {
    std::string record;
    std::string legend;  // its line below the grid; empty: not marked
  };
  const Case cases[] = {
      {"9 14 3 dated", " ! 14   dated"},
      {"9 15 0", " ! 15"},  // no message: no blanks behind the day either
      {"9 16 0    ", " ! 16"},
      {"d9 30 0 once", " ! 30   once"},
      {"D9 2 0 no key word", ""},
      {"10 14 0 another month", ""},
      {"M 31 0 a day the month lacks", ""},
      {"M 29 0 monthly", " ! 29   monthly"},
      {"W 3 0 weekly", " ! 2,9,16,23,30  weekly"},
      {"W 7 0 weekday 7 falls on no day, as the report reads it", ""},
      {"LL8 15 0 leap 8 in a year without one", " ! 25   leap 8 in a year without one"},
      {"ll7 30 0 leap, lower case", " ! 10   leap, lower case"},
      {"L8 15 0 Mid-Autumn", " ! 25   Mid-Autumn"},
      {"L7 30 0 lunar 30 in a short month", " ! 10   lunar 30 in a short month"},
      {"LM 1 0 lunar monthly", " ! 11   lunar monthly"},
      {"LM 30 0 last of every lunar month", " ! 10   last of every lunar month"},
      {"LM 31 0 no such day", ""},
      {"T17 0 White Dew", " ! 7    White Dew"},
      {"T7 0 in April", ""},
      {"*9 14 0 urgent", ""},
      {"- a comment", ""},
  };
  for (const Case& c : cases) {
    const PageRun run = run_pages({"--month", "2026", "9"}, {{"calendar", "8 0\n" + c.record + "\n"}});
    EXPECT_EQ(run.status, 0) << c.record;
    const bool marked = run.host.out.find("\n !") != std::string::npos;
    if (c.legend.empty()) {
      EXPECT_FALSE(marked) << c.record << "\n" << run.host.out;
    } else {
      EXPECT_NE(run.host.out.find("\n" + c.legend + "\n"), std::string::npos) << c.record << "\n" << run.host.out;
    }
  }
}

// The legend lists the reminders by their first day, those of one day in
// file order, each message shown as its line holds it: no blanks before it,
// controls as '?', cut to the page's width whatever the days before it.
TEST(CalendarPages, TheLegendListsRemindersByTheirFirstDayThenInFileOrder) {
  const LocaleSetting locale("C");
  std::string han;  // 90 columns
  for (int i = 0; i < 45; ++i) han += "\xE9\x95\xBF";
  const std::string file = "8 0\n9 30 0 last day\n9 14 0 \t  first of the 14th\nW 2 0 " + han +
                           "\n9 14 0 second of\x01 the 14th\r\nM 14 0 third of the 14th  \nd9 1 0 " + han + "\n";
  const PageRun run = run_pages({"--month", "2026", "9"}, {{"calendar", file}});
  ASSERT_EQ(run.status, 0);
  std::string han_cut_once, han_cut_weekly;
  for (int i = 0; i < 36; ++i) han_cut_once += "\xE9\x95\xBF";  // 72 columns behind " ! 1    "
  for (int i = 0; i < 31; ++i) han_cut_weekly += "\xE9\x95\xBF";  // 62 columns behind " ! 1,8,15,22,29  "
  const std::string legend = "\n ! 1,8,15,22,29  " + han_cut_weekly + "\n ! 1    " + han_cut_once +
                             "\n ! 14   first of the 14th\n ! 14   second of? the 14th\n ! 14   third of the 14th"
                             "\n ! 30   last day\n";
  EXPECT_NE(run.host.out.find(legend), std::string::npos) << run.host.out;
}

TEST(CalendarPages, MondayFirst) {
  const LocaleSetting locale("C");
  const PageRun run = run_pages({"--month", "--monday", "2026", "9"}, {});
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.host.out.find("\n  Mon        Tue        Wed        Thu        Fri        Sat        Sun\n"
                              "              1          2          3          4          5          6\n"
                              "             20         21         22         23         24         25\n"
                              "   7  +       8          9         10         11         12         13\n"),
            std::string::npos)
      << run.host.out;
  // A month beginning on a Sunday starts a row of its own at the far right.
  const PageRun november = run_pages({"--month", "--monday", "2026", "11"}, {});
  EXPECT_NE(november.host.out.find("\n" + std::string(69, ' ') + "1\n"),
            std::string::npos)
      << november.host.out;
}

TEST(CalendarPages, TheYearIsItsTwelveMonthsOneAfterAnother) {
  const LocaleSetting locale("zh_CN.UTF-8");
  const std::map<std::string, std::string> files{{"calendar", golden("calendar")}};
  std::string months;
  for (int month = 1; month <= 12; ++month) {
    const std::string word = std::to_string(month);
    const PageRun run = run_pages({"--month", "2027", word}, files);
    ASSERT_EQ(run.status, 0);
    months += (month == 1 ? "" : "\n") + run.host.out;
  }
  const PageRun year = run_pages({"--year", "2027"}, files);
  EXPECT_EQ(year.status, 0);
  EXPECT_EQ(year.host.out, months);
  EXPECT_EQ(run_pages({"--year=2027"}, files).host.out, months);
  // Without a year, this year; without a month, this month.
  EXPECT_EQ(run_pages({"--year"}, files).host.out.substr(0, 100),
            run_pages({"--month", "2026", "1"}, files).host.out.substr(0, 100));
  EXPECT_EQ(run_pages({"--month"}, files).host.out, run_pages({"--month", "2026", "12"}, files).host.out);
}

TEST(CalendarPages, MonthsOutsideTheCalendar) {
  const LocaleSetting locale("C");
  struct Case {
    std::vector<std::string_view> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"--month", "1900", "1"}, 1, "Lunar Date out of range.\n"},
      {{"--month", "2101", "1"}, 1, "Lunar Date out of range.\n"},
      {{"--month", "1899", "12"}, 1, "Lunar Date out of range.\n"},
      {{"--year", "1900"}, 1, "Lunar Date out of range.\n"},
      {{"--month", "2026", "13"}, 1, "Solar Date out of range.\n"},
      {{"--month", "2026", "0"}, 1, "Solar Date out of range.\n"},
  };
  for (const Case& c : cases) {
    const PageRun run = run_pages(c.args, {});
    EXPECT_EQ(run.status, c.status) << c.args[1];
    EXPECT_EQ(run.host.out, c.out) << c.args[1];
  }
  EXPECT_EQ(run_pages({"--month", "1900", "2"}, {}).status, 0);
  EXPECT_EQ(run_pages({"--month", "2100", "12"}, {}).status, 0);
}

// A page's numbers in either order where they tell it, its options behind
// them too, and a word for every argument it cannot take.
TEST(CalendarPages, ArgumentsAndWhatAPageExpects) {
  const LocaleSetting locale("C");
  const std::string february = run_pages({"--month", "2027", "2"}, {}).host.out;
  ASSERT_NE(february.find("February 2027"), std::string::npos);
  EXPECT_EQ(run_pages({"--month", "2", "2027"}, {}).host.out, february);
  const PageRun after = run_pages({"--text", "--month", "2027", "2", "--monday"}, {});
  EXPECT_EQ(after.status, 0);
  EXPECT_NE(after.host.out.find("  Mon        Tue"), std::string::npos) << after.host.out;
  const std::string month_words = "lunarcal: option '--month' takes a year and a month, as in --month 2027 2, or nothing for this month\n";
  const std::string year_words = "lunarcal: option '--year' takes a year, as in --year 2027, or nothing for this year\n";
  const std::pair<std::vector<std::string_view>, std::string> wrong[] = {
      {{"--month", "2026"}, month_words},
      {{"--month", "2026", "x"}, month_words},
      {{"--month", "2026", "2", "1"}, month_words},
      {{"--year", "x"}, year_words},
      {{"--year", "2027", "3"}, year_words},
  };
  for (const auto& [args, message] : wrong) {
    const PageRun run = run_pages(args, {});
    EXPECT_EQ(run.status, 2) << args[1];
    EXPECT_EQ(run.host.out, "") << args[1];
    EXPECT_EQ(run.host.err.substr(0, message.size()), message) << args[1];
  }
}

TEST(CalendarPages, ColourOnAScreenAndNoneUnderNoColour) {
  const LocaleSetting locale("C");
  const std::map<std::string, std::string> files{{"calendar", "8 0\nT24 0 Dumplings\n12 24 0 Christmas Eve\n"}};
  const PageRun colour = run_pages({"--month", "2026", "12"}, files, true);
  EXPECT_NE(colour.host.out.find("\x1b[7m[22]\x1b[0m \x1b[32m+\x1b[0m\x1b[1;33m!\x1b[0m"), std::string::npos)
      << colour.host.out;
  EXPECT_NE(colour.host.out.find("\x1b[1;33m !\x1b[0m 24   Christmas Eve"), std::string::npos);
  const PageRun festival = run_pages({"--month", "2026", "9"}, {}, true);
  EXPECT_NE(festival.host.out.find("\x1b[1;31m 25 \x1b[0m\x1b[1;31m*\x1b[0m"), std::string::npos) << festival.host.out;

  const PageRun monochrome = run_pages({"--month", "2026", "12"}, files, true, ColourMode::monochrome);
  EXPECT_NE(monochrome.host.out.find("\x1b[7m[22]\x1b[0m +!"), std::string::npos) << monochrome.host.out;
  EXPECT_EQ(monochrome.host.out.find("\x1b[3"), std::string::npos);  // no colours
  // A page for a pipe carries no escapes at all, and is the same page.
  const PageRun plain = run_pages({"--month", "2026", "12"}, files);
  EXPECT_EQ(plain.host.out.find('\x1b'), std::string::npos);
  std::string stripped = colour.host.out;
  for (std::size_t at; (at = stripped.find('\x1b')) != std::string::npos;)
    stripped.erase(at, stripped.find('m', at) - at + 1);
  EXPECT_EQ(stripped, plain.host.out);
  EXPECT_TRUE(colour.host.events.empty());  // no bells, pauses or keys
  EXPECT_EQ(colour.host.keys, 0);
}

TEST(CalendarPages, TheReminderFileIsOnlyRead) {
  const LocaleSetting locale("C");
  TempDirectory dir;
  const std::string calendar = "8 0\nd12 1 0 expired, but kept\nd12 30 0 later\nM 5 0 Rent\n";
  write_file("calendar", calendar);
  RecordingHost host;
  host.stdout_on_screen = true;
  Console console{TextConsole{}, host};
  EXPECT_EQ(run_lunarcal({"--month", "2026", "12"}, TODAY, console, DiskFileReader{}), 0);
  EXPECT_NE(host.out.find("expired, but kept"), std::string::npos);
  EXPECT_EQ(read_file("calendar"), calendar);
  EXPECT_EQ(directory_listing(), "calendar");  // no backup, no new file
  if (user_attributes_supported()) {
    EXPECT_EQ(dos_attribute("calendar"), "(none)");  // not hidden
  }
  EXPECT_EQ(host.keys, 0);
  EXPECT_TRUE(host.pauses.empty());
}

TEST(CalendarPages, AFailedIncludeStillShowsThePageAndSaysWhy) {
  const LocaleSetting locale("C");
  const PageRun run = run_pages({"--month", "2026", "12"}, {{"calendar", "8 0\nM 5 0 Rent\ninclude nowhere\nM 6 0 unread\n"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.host.out.find(" ! 5    Rent\n"), std::string::npos) << run.host.out;
  EXPECT_EQ(run.host.out.find("unread"), std::string::npos);
  EXPECT_EQ(run.host.err, "include file not found: nowhere (calendar line 3)\n");
  // --file names another reminder file; a missing one marks nothing.
  const PageRun other = run_pages({"--file", "elsewhere", "--month", "2026", "12"}, {{"elsewhere", "8 0\nM 7 0 Gym\n"}});
  EXPECT_NE(other.host.out.find(" ! 7    Gym\n"), std::string::npos) << other.host.out;
  const PageRun missing = run_pages({"--month", "2026", "12"}, {});
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.host.out.find(" ! "), std::string::npos);
  EXPECT_EQ(missing.host.err, "");
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// A record of a day of a leap month: on the page and in the report alike, on
// the leap month where the year has it, else on the ordinary month.
TEST(CalendarPages, ALeapMonthRecordOnThePageAndInTheReport) {
  const LocaleSetting locale("C");
  struct Case {
    std::string record;
    int year, month;
    std::string legend;  // empty: not marked
  };
  const Case cases[] = {
      {"LL6 1 0 Grandpa", 2025, 7, " ! 25   Grandpa"},   // the leap sixth month of 2025
      {"LL6 1 0 Grandpa", 2025, 6, ""},                  // not the ordinary one
      {"LL6 30 0 last day", 2025, 8, " ! 22   last day"},  // 29 days: its last
      {"LL6 1 0 Grandpa", 2026, 7, " ! 14   Grandpa"},   // 2026 has no leap sixth month
      {"L6 1 0 ordinary", 2025, 6, " ! 25   ordinary"},
      {"L6 1 0 ordinary", 2025, 7, ""},
  };
  for (const Case& c : cases) {
    const std::string year = std::to_string(c.year), month = std::to_string(c.month);
    const PageRun run = run_pages({"--month", year, month}, {{"calendar", "8 0\n" + c.record + "\n"}});
    if (c.legend.empty())
      EXPECT_EQ(run.host.out.find("\n !"), std::string::npos) << c.record << " " << month;
    else
      EXPECT_NE(run.host.out.find("\n" + c.legend + "\n"), std::string::npos) << c.record << "\n" << run.host.out;
  }
  // The report lists it on that day, and within its lead days.
  const auto listed = [](const std::string& record, std::vector<std::string_view> date) {
    return run_pages(date, {{"calendar", "8 0\n" + record + "\n"}}).host.out;
  };
  EXPECT_NE(listed("LL6 1 0 Grandpa", {"2025", "7", "25"}).find("Jul. 25:  Grandpa"), std::string::npos);
  EXPECT_NE(listed("LL6 1 3 Grandpa", {"2025", "7", "22"}).find("Jul. 25:  Grandpa"), std::string::npos);
  EXPECT_EQ(listed("LL6 1 0 Grandpa", {"2025", "6", "25"}).find("Grandpa"), std::string::npos);
  EXPECT_NE(listed("LL6 1 0 Grandpa", {"2026", "7", "14"}).find("Jul. 14:  Grandpa"), std::string::npos);
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// The days of the month that the page's legend gives the one reminder of
// `calendar`.
std::set<int> marked_days(const std::string& calendar, int year, int month) {
  const std::string y = std::to_string(year), m = std::to_string(month);
  const PageRun run = run_pages({"--month", y, m}, {{"calendar", calendar}});
  std::set<int> days;
  std::istringstream lines(run.host.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(" ! ", 0) != 0) continue;
    std::istringstream numbers(line.substr(3, line.find(' ', 3) - 3));
    for (std::string day; std::getline(numbers, day, ',');) days.insert(std::stoi(day));
  }
  return days;
}

// The page and the report agree on every record: over every day of ten
// years, 2023 and 2025 with their leap months among them, a day is marked on
// the page exactly when a run on that day lists the record with lead 0.
TEST(CalendarPages, ThePageMarksADayExactlyWhenTheReportListsTheRecord) {
  const LocaleSetting locale("C");
  const std::string records[] = {
      "1 1 0 dated",   "2 29 0 leap day",  "6 31 0 no such day", "d2 29 0 once",  "d12 31 0 once",
      "M 1 0 monthly", "M 31 0 monthly",   "M 29 0 monthly",     "W 0 0 weekly",  "W 6 0 weekly",
      "W 7 0 weekly",  "L1 1 0 lunar",     "L12 30 0 eve",       "L2 30 0 lunar", "LL2 1 0 leap",
      "LL6 30 0 leap", "LM 30 0 monthly",  "LM 1 0 monthly",     "T1 0 term",     "T24 0 term",
  };
  for (const std::string& record : records) {
    const std::string calendar = "8 0\n" + record + "\n";
    for (int year = 2020; year <= 2029; ++year) {
      for (int month = 1; month <= 12; ++month) {
        const std::set<int> marked = marked_days(calendar, year, month);
        for (int day = 1; day <= month_days(year, month); ++day) {
          const SolarDate date{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                               static_cast<std::int16_t>(day)};
          const ReminderFileReading reading = read_reminder_file(
              calendar, ReportDay{date, static_cast<std::int16_t>(weekday_of(date))}, MemoryFileReader{});
          const bool listed = !reading.selection.list.entries.empty();
          ASSERT_EQ(listed, marked.count(day) == 1) << record << " on " << year << "-" << month << "-" << day;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// The year's pages come from one reading, as of 1 January: a one-time
// record of December is marked on the December page all the same, as the
// page of that month alone marks it.
TEST(CalendarPages, AYearMarksWhatItsMonthsMarkAlone) {
  const LocaleSetting locale("C");
  const std::map<std::string, std::string> files{
      {"calendar", "8 0\nd12 3 0 once in December\nd1 20 0 once in January\nL11 20 0 lunar\nW 3 0 weekly\n"}};
  const std::string year = run_pages({"--year", "2027"}, files).host.out;
  for (int month = 1; month <= 12; ++month) {
    const std::string page = run_pages({"--month", "2027", std::to_string(month)}, files).host.out;
    EXPECT_NE(year.find(page), std::string::npos) << month;
  }
  EXPECT_NE(year.find(" ! 3    once in December"), std::string::npos);
}

// --monday holds for every page of a year, before or behind the year.
TEST(CalendarPages, AYearOfPagesFromMonday) {
  const LocaleSetting locale("C");
  const std::string monday_first = "  Mon        Tue        Wed        Thu        Fri        Sat        Sun\n";
  for (const std::vector<std::string_view>& args : {std::vector<std::string_view>{"--year", "2027", "--monday"},
                                                    std::vector<std::string_view>{"--monday", "--year", "2027"}}) {
    const PageRun run = run_pages(args, {});
    ASSERT_EQ(run.status, 0);
    int headings = 0;
    for (std::size_t at = run.host.out.find(monday_first); at != std::string::npos;
         at = run.host.out.find(monday_first, at + 1))
      ++headings;
    EXPECT_EQ(headings, 12) << args[0];
    EXPECT_EQ(run.host.out.find("  Sun        Mon"), std::string::npos) << args[0];
  }
}

}  // namespace
}  // namespace lunarcal
