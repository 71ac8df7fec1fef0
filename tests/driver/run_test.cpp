/*
 * Runs the whole program through run_lunarcal with a fixed clock and compares the exit status,
 * both output streams and the files left on disk with literal text. Most tests go through run_in,
 * which writes the reminder file, connects a Console to a RecordingHost and returns what the host
 * recorded; tests that need another file, reader or terminal setting build the Console themselves.
 * The state they share is the scratch directory: file names are relative, and several tests run
 * more than once in one directory, where the second run meets what the first one left. The
 * expected status is 0 for a run that succeeds, 1 for a date, file or reminder problem and 2 for
 * wrong usage.
 */
#include "driver/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "io/file_contents.h"
#include "support/recording_host.h"
#include "support/temp_directory.h"

namespace lunarcal {
namespace {

// 15 June 1995 is a Thursday, and the last number is hundredths of a second, printed as ".34".
// With an offset line of "14 0" the Beijing time is 10:40 + 14:00 = 24:40, so the typical report
// also crosses midnight into Friday, 00:40.
const ClockReading TYPICAL_CLOCK{{1995, 6, 15}, {10, 40, 12, 34}};
// One record for each fate on 15 June: the birthday on the 17th is shown because its 3 allows
// three days' notice, the bill of 10 June has passed and is pruned, and the rent is due today.
// Tests that count pruned records rely on the bill being the one expired record here.
const std::string TYPICAL_FILE =
    "14 0\n6 17 3 Mother's birthday\nd6 10 0 Pay the bill\nM 15 0 Rent\n";

// What a plain run of today writes to standard error after it prunes TYPICAL_FILE. The wording is
// for one record; with two it reads "2 passed one-time reminders".
const std::string PRUNED_ONE =
    "lunarcal: removed 1 passed one-time reminder from calendar; the old content is in calendar.bak\n";

// The host is returned along with the status because it holds everything the tests look at
// afterwards: the text of both streams, the keys waited for, the pauses and the last screen
// presented.
struct RunResult {
  int status;
  RecordingHost host;
};

// The choice sets the host's stdout_on_screen: plain gives the reminders as lines on standard
// output, screen gives the box that waits for a key.
enum class Output { plain, screen };

// Runs in a scratch directory holding `calendar` (none when empty optional).
RunResult run_in(const TempDirectory&, const std::optional<std::string>& calendar,
                 const std::vector<std::string_view>& args, const ClockReading& clock,
                 Output output = Output::plain) {
  // The name is relative, so the caller must keep its TempDirectory alive during the run and for
  // every later look at the files. Without a calendar nothing is written, but nothing is removed
  // either: a file from an earlier run in the same directory, or a folder named "calendar", is
  // what the program then finds.
  if (calendar) write_file("calendar", *calendar);
  RunResult result{0, {}};
  result.host.stdout_on_screen = output == Output::screen;
  // The console works on the host inside the result, so what the program writes is what the caller
  // gets back. Host settings such as stdout_on_screen have to be in place before run_lunarcal
  // starts.
  Console console{TextConsole{}, result.host};
  result.status = run_lunarcal(args, clock, console, DiskFileReader{});
  return result;
}

// Standard error defaults to empty and is compared in every case, so a case whose run prunes
// something has to say so, as the two with TYPICAL_FILE do.
struct ReportCase {
  const char* name;
  std::optional<std::string> calendar;
  std::vector<std::string_view> args;
  ClockReading clock;
  std::string expected_stdout;
  std::string expected_stderr = "";
};

// Each case compares the complete output, to the byte. The two Beijing figures follow from the
// offset line added to the local time, with the weekday moved along when the sum leaves the day.
TEST(Run, ReportLines) {
  // Printed ahead of the report when there is no ./calendar; it is not an error, since the status
  // stays 0.
  const std::string help =
      "Open file error, I need file <calendar> to remind you things.\n"
      "The format of the file is: xx(month) xx(date) [message].\n"
      "xx are two integers(1,2,etc), [message] is what to be reminded.\n"
      "The program is able to remind you three days earlier.\n\n\n";
  // Some sums behind the cases: with "14 30", 22:40 becomes 37:10, which is Friday 13:10. With "-3
  // -50", 10:40 becomes 06:50, the minutes borrowing an hour. With "-12 0", 05:40 becomes -7 hours
  // and 40 minutes, which is Wednesday 17:40. In India, 19800 seconds are 5:30 east, 2:30 behind
  // Beijing, so 10:40 gives 13:10. At hour 23 the lunar date is already that of the next day,
  // 05-19 instead of 05-18, while the solar date and weekday stay.
  const ReportCase cases[] = {
      // The reminder box as plain lines before the report.
      {"typical run", TYPICAL_FILE, {}, TYPICAL_CLOCK,
       "Today is Jun. 15\nJun. 17:  Mother's birthday\nIt is 15th. Rent\n"
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Friday, 00:40:12.34\n",
       PRUNED_ONE},
      {"-w alone is the same", TYPICAL_FILE, {"-w"}, TYPICAL_CLOCK,
       "Today is Jun. 15\nJun. 17:  Mother's birthday\nIt is 15th. Rent\n"
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Friday, 00:40:12.34\n",
       PRUNED_ONE},
      {"two numbers are ignored", "14 0\n", {"1990", "2"}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Friday, 00:40:12.34\n"},
      {"three numbers: hour 00", "14 0\n", {"1995", "6", "15"}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 00:40:12.34;    Beijing Winter Time:  Thursday, 14:40:12.34\n"},
      {"Zi hour", "14 0\n", {"1995", "6", "15", "23"}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-19-1995;   Thursday\n"
       "Local Time: 23:40:12.34;    Beijing Winter Time:  Friday, 13:40:12.34\n"},
      {"lunar date, Mid-Autumn", "14 0\n", {"-i", "1995", "8", "15"}, TYPICAL_CLOCK,
       "Solar : 09-09-1995;         Lunar : 08-15-1995;   Saturday\n"
       "Local Time: 00:40:12.34;    Beijing Winter Time:  Saturday, 14:40:12.34\n"
       "Mid-Autumn Festival!!\nEnjoy the Full Moon!!!\n"},
      {"-w -i with an hour", "14 0\n", {"-w", "-i", "1995", "8", "15", "10"}, TYPICAL_CLOCK,
       "Solar : 09-09-1995;         Lunar : 08-15-1995;   Saturday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Sunday, 00:40:12.34\n"
       "Mid-Autumn Festival!!\nEnjoy the Full Moon!!!\n"},
      {"minute offset carries an hour", "14 30\n", {"1995", "6", "15", "22"}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 22:40:12.34;    Beijing Winter Time:  Friday, 13:10:12.34\n"},
      // Without a file the offsets come from the time zone: UTC-6 gives 14 0.
      {"missing calendar: help first, offsets of UTC-6", std::nullopt, {},
       ClockReading{{1995, 6, 15}, {10, 40, 12, 34}, -6 * 3600},
       help + "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
              "Local Time: 10:40:12.34;    Beijing Winter Time:  Friday, 00:40:12.34\n"},
      {"missing calendar in China", std::nullopt, {}, ClockReading{{1995, 6, 15}, {10, 40, 12, 34}, 8 * 3600},
       help + "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
              "Local Time: 10:40:12.34;    Beijing Winter Time:  Thursday, 10:40:12.34\n"},
      {"missing calendar in New York in winter", std::nullopt, {}, ClockReading{{1995, 1, 15}, {10, 40, 12, 34}, -5 * 3600},
       help + "Solar : 01-15-1995;         Lunar : 12-15-1994;   Sunday\n"
              "Local Time: 10:40:12.34;    Beijing Winter Time:  Sunday, 23:40:12.34\n"},
      {"missing calendar in India: half hours", std::nullopt, {}, ClockReading{{1995, 6, 15}, {10, 40, 12, 34}, 19800},
       help + "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
              "Local Time: 10:40:12.34;    Beijing Winter Time:  Thursday, 13:10:12.34\n"},
      {"empty calendar: Beijing is local", "", {}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Thursday, 10:40:12.34\n"},
      {"text where the offsets stand", "M 1 0 x\n", {}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Thursday, 10:40:12.34\n"},
      {"negative minute sum", "-3 -50\n", {}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 10:40:12.34;    Beijing Winter Time:  Thursday, 06:50:12.34\n"},
      {"negative hour sum names the day before", "-12 0\n", {"1995", "6", "15", "5"}, TYPICAL_CLOCK,
       "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
       "Local Time: 05:40:12.34;    Beijing Winter Time:  Wednesday, 17:40:12.34\n"},
      {"first day of the table", "14 0\n", {"1900", "1", "31"}, TYPICAL_CLOCK,
       "Solar : 01-31-1900;         Lunar : 01-01-1900;   Wednesday\n"
       "Local Time: 00:40:12.34;    Beijing Winter Time:  Wednesday, 14:40:12.34\n"
       "Chinese New Year's Day!!\n"},
      {"today in 2026", "8 0\n", {}, ClockReading{{2026, 12, 22}, {9, 5, 7, 3}},
       "Solar : 12-22-2026;         Lunar : 11-14-2026;   Tuesday\n"
       "Local Time: 09:05:07.03;    Beijing Winter Time:  Tuesday, 17:05:07.03\n"},
  };
  for (const ReportCase& c : cases) {
    // A fresh directory for each case, because a run of today rewrites the calendar and leaves a
    // backup that the next case would find.
    TempDirectory dir;
    const RunResult result = run_in(dir, c.calendar, c.args, c.clock);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.host.out, c.expected_stdout) << c.name;
    EXPECT_EQ(result.host.err, c.expected_stderr) << c.name;
  }
}

// Two records have passed by 15 June, those of the 10th and the 1st. Both leave the calendar, the
// others keep their text and order, and the backup holds the old file whole.
TEST(Run, TypicalRunShowsTheBoxAndPrunes) {
  TempDirectory dir;
  const RunResult result = run_in(dir, TYPICAL_FILE + "d6 1 0 long ago\n", {}, TYPICAL_CLOCK, Output::screen);
  EXPECT_EQ(result.host.keys, 1);
  EXPECT_EQ(read_file("calendar"), "14 0\n6 17 3 Mother's birthday\nM 15 0 Rent\n");
  EXPECT_EQ(read_file("calendar.bak"), TYPICAL_FILE + "d6 1 0 long ago\n");
  // On the screen, what the prune did stands below the report.
  std::string shown;
  // The rows are joined without line breaks and searched as one string. Searching for the prune
  // message from the position of "Local Time:" onwards is what proves that it stands below the
  // report and not above it.
  for (int row = 1; row <= SCREEN_ROWS; ++row) shown += row_text(result.host.last_presented, row);
  const std::size_t report = shown.find("Local Time:");
  ASSERT_NE(report, std::string::npos) << shown;
  EXPECT_NE(shown.find("lunarcal: removed 2 passed one-time reminders from calendar; the ", report), std::string::npos) << shown;
  // On the screen the message is part of the picture, so it must not appear on standard error as
  // well.
  EXPECT_EQ(result.host.err, "");
}

// A run for a date or a lunar date of the command line answers a question:
// a one-time reminder that has passed by that date but not by the clock, or
// one passed by both, stays, no backup is made, nothing is hidden, and what a
// killed run left is not touched.
TEST(Run, AQuestionOnlyReads) {
  // The clock says 15 June. The record of the 10th has passed by it in every run; that of the 20th
  // has passed only by the dates asked for, such as 25 June. Both must survive, so neither date
  // may lead to pruning.
  const std::string calendar = "14 0\nd6 10 0 passed by the clock\nd6 20 0 ahead by the clock\nM 15 0 Rent\n";
  // Besides dates this covers the listings and exports without a date: they start from the clock's
  // day, yet they count as questions and write nothing.
  const std::vector<std::string_view> questions[] = {
      {"1995", "6", "25"}, {"1995", "6", "15"}, {"-i", "1995", "5", "28"}, {"-w", "1995", "7", "1", "10"},
      {"--days", "30"},    {"--json"},          {"--days", "400", "--json"},
      {"--ics"},           {"--ics", "--years", "1", "--festivals"}};
  for (const auto& args : questions) {
    TempDirectory dir;
    write_file(".calendar.lunarcal-new-0123456789abcdef", "a killed run's new file\n");
    const RunResult result = run_in(dir, calendar, args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, 0) << args[0];
    EXPECT_EQ(result.host.err, "") << args[0];
    EXPECT_EQ(read_file("calendar"), calendar) << args[0];
    EXPECT_EQ(directory_listing(), ".calendar.lunarcal-new-0123456789abcdef calendar") << args[0];
    // The hidden mark is an extended attribute, which not every file system takes, so the check is
    // made only where it can tell something.
    if (user_attributes_supported()) {
      EXPECT_EQ(dos_attribute("calendar"), "(none)") << args[0];
    }
  }
}

// The program stops at the date in these cases, so the expected output is the whole of standard
// output and no report line may follow it.
struct EarlyEndCase {
  std::vector<std::string_view> args;
  std::string expected_stdout;
};

// The lunar table starts on 31 January 1900 and ends on 28 January 2101, so the days just outside
// give the lunar message. Hour 23 belongs to the next lunar day: 28 January 2101 at 23 is already
// past the end, and so is the 29th of the twelfth month of 2100, the same day named by its lunar
// date. A month 0 or 13 gives the solar or the lunar message according to how the date was named.
TEST(Run, DatesOutOfRangeEndBeforeAnyReportLine) {
  const EarlyEndCase cases[] = {
      {{"1200", "12", "31"}, "Solar Date out of range.\n"},
      {{"1995", "13", "1"}, "Solar Date out of range.\n"},
      {{"1995", "0", "1"}, "Solar Date out of range.\n"},
      {{"1900", "1", "30"}, "Lunar Date out of range.\n"},
      {{"2101", "1", "29"}, "Lunar Date out of range.\n"},
      {{"2101", "1", "28", "23"}, "Lunar Date out of range.\n"},
      {{"99999", "1", "1"}, "Lunar Date out of range.\n"},
      {{"-i", "1899", "1", "1"}, "Lunar Date out of range.\n"},
      {{"-i", "2101", "1", "1"}, "Lunar Date out of range.\n"},
      {{"-i", "1995", "13", "1"}, "Lunar Date out of range.\n"},
      {{"-i", "1995", "0", "1"}, "Lunar Date out of range.\n"},
      {{"-i", "2100", "12", "400"}, "Lunar Date out of range.\n"},
      {{"-i", "2100", "12", "29", "23"}, "Lunar Date out of range.\n"},
  };
  for (const EarlyEndCase& c : cases) {
    TempDirectory dir;
    const RunResult result = run_in(dir, TYPICAL_FILE, c.args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(result.host.out, c.expected_stdout) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(result.host.keys, 0);
    // TYPICAL_FILE holds an expired record, so an unchanged file shows that a refused date does
    // not prune.
    EXPECT_EQ(read_file("calendar"), TYPICAL_FILE);
    EXPECT_EQ(directory_listing(), "calendar");
  }
}

// A day its month lacks is no date, nor an hour outside the day; a date may
// also be written YYYY-MM-DD.
TEST(Run, DatesAndHoursThatAreNone) {
  // The two texts are beginnings, not whole outputs: a valid date goes on with the rest of its
  // report, of which only the solar date matters here.
  struct Case {
    std::vector<std::string_view> args;
    int status;
    std::string out_begins, err;
  };
  // A wrong date ends with status 1 and a message on standard output, a wrong hour with status 2
  // and a message on standard error. The "-1" in the hour's place must be taken as an hour and not
  // as an unknown option. 2028 is a leap year and 2027 is not, so 29 February passes for one and
  // fails for the other. The form with dashes works without leading zeros, with an hour after it,
  // and for lunar dates.
  const Case cases[] = {
      {{"1995", "6", "31"}, 1, "Solar Date out of range.\n", ""},
      {{"2027", "2", "29"}, 1, "Solar Date out of range.\n", ""},
      {{"2028", "2", "29"}, 0, "Solar : 02-29-2028;", ""},
      {{"1995", "6", "15", "24"}, 2, "", "lunarcal: the hour must be from 0 to 23\n"},
      {{"1995", "6", "15", "-1"}, 2, "", "lunarcal: the hour must be from 0 to 23\n"},
      {{"1995", "6", "15", "23"}, 0, "Solar : 06-15-1995;", ""},
      {{"2027-02-05"}, 0, "Solar : 02-05-2027;", ""},
      {{"-w", "2027-2-5", "9"}, 0, "Solar : 02-05-2027;", ""},
      {{"-i", "1995-08-15"}, 0, "Solar : 09-09-1995;", ""},
      {{"2027-02-30"}, 1, "Solar Date out of range.\n", ""},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const RunResult result = run_in(dir, "14 0\n", c.args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, c.status) << c.args[0];
    EXPECT_EQ(result.host.out.substr(0, c.out_begins.size()), c.out_begins) << c.args[0];
    EXPECT_EQ(result.host.err.substr(0, c.err.size()), c.err) << c.args[0];
  }
  TempDirectory dir;
  const RunResult help = run_in(dir, "14 0\n", {"-h"}, TYPICAL_CLOCK);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.host.out.substr(0, 16), "usage: lunarcal ");
}

// With -i a date is required, so one or two numbers are refused. Without it two numbers are
// ignored and today is reported, as ReportLines shows.
TEST(Run, TooFewDateArgumentsIsAUsageError) {
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"-w", "-i", "5"}, {"-i", "1995", "8"}}) {
    TempDirectory dir;
    const RunResult result = run_in(dir, TYPICAL_FILE, args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.host.out, "");
    EXPECT_EQ(result.host.err, "usage: lunarcal [--text] [--file PATH] [-w] [-i] [year month day [hour]]\n"
      "       lunarcal --month [--monday] [year month] | --year [year]\n"
      "       lunarcal --days N [--json] [-i] [year month day] | --json | --quiet\n"
      "       lunarcal --ics [--years N] [--festivals] [-i] [year month day]\n"
      "       lunarcal --check [--file PATH]\n");
    EXPECT_EQ(read_file("calendar"), TYPICAL_FILE);
    EXPECT_EQ(directory_listing(), "calendar");
  }
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// Covers what a run of today leaves on disk when there is nothing for it to prune.
TEST(Run, EndOfTheRunForTheReminderFile) {
  {  // Nothing expired: the content is untouched and no backup is made.
    TempDirectory dir;
    run_in(dir, "14 0\nd6 20 0 later\n", {}, TYPICAL_CLOCK);
    EXPECT_EQ(read_file("calendar"), "14 0\nd6 20 0 later\n");
    EXPECT_EQ(directory_listing(), "calendar");
  }
  {  // No reminder file: nothing is created.
    TempDirectory dir;
    run_in(dir, std::nullopt, {}, TYPICAL_CLOCK);
    EXPECT_EQ(directory_listing(), "");
  }
  {  // The expired record stands in an included file, which is never written; the
     // unread one-time record behind the include line stays.
    TempDirectory dir;
    write_file("other", "d6 1 0 expired elsewhere\n");
    const std::string calendar = "14 0\ninclude other\nd6 2 0 never read\n";
    // The record of 2 June has passed as well, but it stands after the include line and is not
    // read. Pruning may remove only records that the run has read from the main file; otherwise
    // this line would be lost unseen.
    const RunResult result = run_in(dir, calendar, {}, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file("calendar"), calendar);
    EXPECT_EQ(read_file("other"), "d6 1 0 expired elsewhere\n");
    EXPECT_EQ(directory_listing(), "calendar other");
  }
}

// Wrong options end with status 2, one line naming the option and then the usage text, all on
// standard error. Help and version go to standard output with status 0.
TEST(Run, OptionsBeforeTheDate) {
  struct Case {
    std::vector<std::string_view> args;
    int status;
    std::string out_starts;  // what standard output begins with
    std::string err;
  };
  const std::string usage = "usage: lunarcal [--text] [--file PATH] [-w] [-i] [year month day [hour]]\n"
      "       lunarcal --month [--monday] [year month] | --year [year]\n"
      "       lunarcal --days N [--json] [-i] [year month day] | --json | --quiet\n"
      "       lunarcal --ics [--years N] [--festivals] [-i] [year month day]\n"
      "       lunarcal --check [--file PATH]\n";
  // The last two cases give a date, so the expired bill in TYPICAL_FILE is not pruned and standard
  // error stays empty. The "--" ends the options, and the numbers after it are read as usual.
  const Case cases[] = {
      {{"--help"}, 0, "usage: lunarcal [--text] [--file PATH]", ""},
      {{"--version"}, 0, "lunarcal " LUNARCAL_VERSION "\n", ""},
      {{"--frobnicate", "2026", "12", "22"}, 2, "", "lunarcal: unknown option '--frobnicate'\n" + usage},
      {{"-w", "--frob"}, 2, "", "lunarcal: unknown option '--frob'\n" + usage},
      {{"--file"}, 2, "", "lunarcal: option '--file' needs a file name\n" + usage},
      {{"--help=yes"}, 2, "", "lunarcal: unknown option '--help=yes'\n" + usage},
      {{"--text", "-w", "1995", "6", "15", "10"}, 0, "Today is Jun. 15\n", ""},
      {{"--", "1995", "6", "15", "10"}, 0, "Today is Jun. 15\n", ""},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const RunResult result = run_in(dir, TYPICAL_FILE, c.args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, c.status) << c.args[0];
    EXPECT_EQ(result.host.out.substr(0, c.out_starts.size()), c.out_starts) << c.args[0];
    // An empty beginning matches any output, so for those cases the whole output is compared with
    // nothing.
    if (c.out_starts.empty()) {
      EXPECT_EQ(result.host.out, "") << c.args[0];
    }
    EXPECT_EQ(result.host.err, c.err) << c.args[0];
  }
  // The help text names every record kind and the files.
  TempDirectory dir;
  const std::string help = run_in(dir, std::nullopt, {"--help"}, TYPICAL_CLOCK).host.out;
  for (const char* part : {"--file PATH", "--text", "--version", "6 17 3", "L8 15 3", "M 1 2", "LM 1 0", "W 5 0", "T7 2",
                           "d12 31 5", "*1 1 0", "- Birthdays", "include", "calendar.bak"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  EXPECT_EQ(directory_listing(), "");  // nothing read, nothing made
}

// The chain of includes runs through two folders: "work/projects" is looked up from notes, and
// "more" from notes/work, where the file naming it stands. Looked up from the working directory or
// from the first file, "more" would not be found.
TEST(Run, AReminderFileElsewhere) {
  TempDirectory dir;
  std::filesystem::create_directories("notes/work");
  write_file("notes/reminders", "14 0\nd6 10 0 Pay the bill\ninclude work/projects\n");
  write_file("notes/work/projects", "M 15 0 from work\ninclude more\n");
  write_file("notes/work/more", "M 15 0 from more\n");
  // Both spellings of the option run on the same files. The first run prunes the bill and makes
  // the backup; the second finds nothing to prune and must leave that backup alone, or the check
  // of reminders.bak below would miss the bill.
  for (const std::string_view option : {"--file=notes/reminders", "--file"}) {
    std::vector<std::string_view> args{option};
    if (option == "--file") args.push_back("notes/reminders");
    RunResult result{0, {}};
    Console console{TextConsole{}, result.host};
    result.status = run_lunarcal(args, TYPICAL_CLOCK, console, DiskFileReader{});
    EXPECT_EQ(result.status, 0);
    // Includes are found beside the file that names them.
    const std::string listing = "Today is Jun. 15\nIt is 15th. from work\nIt is 15th. from more\nSolar :";
    EXPECT_EQ(result.host.out.substr(0, listing.size()), listing);
  }
  EXPECT_EQ(read_file("notes/reminders"), "14 0\ninclude work/projects\n");
  EXPECT_EQ(read_file("notes/reminders.bak"), "14 0\nd6 10 0 Pay the bill\ninclude work/projects\n");
  // The new file and the backup belong beside the reminder file, so the working directory itself
  // gains nothing.
  EXPECT_EQ(directory_listing(), "notes");
}

// A file named with --file that cannot be read is an error that names it,
// before anything else; so is a ./calendar that is there but unreadable. A
// missing ./calendar still gets the help text.
TEST(Run, AReminderFileThatCannotBeRead) {
  // Nothing named "calendar" exists during the first cases, which shows that a failing --file
  // neither falls back to ./calendar nor prints the help text for a missing one.
  TempDirectory dir;
  std::filesystem::create_directories("notes/folder");
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{"--file", "notes/none"}, "lunarcal: notes/none: No such file or directory\n"},
      {{"--file=notes/folder"}, "lunarcal: notes/folder: Is a directory\n"},
      {{"--file", "/dev/null"}, "lunarcal: /dev/null: not a regular file\n"},
      {{"--file", "notes/none", "--month"}, "lunarcal: notes/none: No such file or directory\n"},
  };
  for (const auto& [args, message] : cases) {
    RunResult result{0, {}};
    Console console{TextConsole{}, result.host};
    result.status = run_lunarcal(args, TYPICAL_CLOCK, console, DiskFileReader{});
    EXPECT_EQ(result.status, 1) << args[1];
    EXPECT_EQ(result.host.err, message) << args[1];
    // The case with --month is left out of this check; only its status and its message are fixed
    // here.
    if (args.size() < 3) {
      EXPECT_EQ(result.host.out, "") << args[1];
    }
  }
  // A folder takes the calendar's place, so the name exists but cannot be read as a file. It has
  // to be removed before the next run, which needs the name to be absent.
  std::filesystem::create_directories("calendar");
  const RunResult folder = run_in(dir, std::nullopt, {}, TYPICAL_CLOCK);
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.host.err, "lunarcal: calendar: Is a directory\n");
  std::filesystem::remove("calendar");
  const RunResult missing = run_in(dir, std::nullopt, {}, TYPICAL_CLOCK);
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.host.out.substr(0, 30), "Open file error, I need file <");
}

// The same reminder file is shown twice, first piped and then on a terminal. The only difference
// is the bell: one before the listing and one before each memorial line. The escape character in
// the message comes out as "?" both times, so text from the file cannot control the terminal.
TEST(Run, PlainTextRingsOnlyOnATerminal) {
  const ClockReading memorial_day{{1995, 6, 4}, {8, 0, 0, 0}};
  const std::string report =
      "Solar : 06-04-1995;         Lunar : 05-07-1995;   Sunday\n"
      "Local Time: 08:00:00.00;    Beijing Winter Time:  Sunday, 22:00:00.00\n";
  const std::string lines = "Let's mourn our brothers and sisters for a second.\n"
                            "Do you remember the black day and the red square?!\n";
  TempDirectory dir;
  const RunResult piped = run_in(dir, "14 0\nM 4 0 \x1b[2Jrent\n", {}, memorial_day);
  EXPECT_EQ(piped.host.out, "Today is Jun.  4\nIt is  4th. ?[2Jrent\n" + report + lines);
  RunResult dumb{0, {}};
  dumb.host.stdout_on_terminal = true;
  // This run reads the calendar that run_in wrote above; the first run is one of today, but its
  // file has no one-time record and so stays as it was.
  Console console{TextConsole{}, dumb.host};
  run_lunarcal({}, memorial_day, console, DiskFileReader{});
  EXPECT_EQ(dumb.host.out, "\aToday is Jun.  4\nIt is  4th. ?[2Jrent\n" + report +
                               "\aLet's mourn our brothers and sisters for a second.\n"
                               "\aDo you remember the black day and the red square?!\n");
  // A terminal without the screen gets plain text only, so the program neither waits for a key nor
  // pauses between the lines.
  EXPECT_EQ(dumb.host.keys, 0);
  EXPECT_TRUE(dumb.host.pauses.empty());
}

// The listing of a large file goes out a piece at a time: whole, in order,
// and before the report, across the ends of its pieces.
TEST(Run, AListingLongerThanAPieceIsWrittenWhole) {
  // The file and the expected listing are built side by side, one record and one line at a time,
  // so a line that is lost, doubled or out of order shows up in the comparison.
  std::string file = "14 0\n", listing = "Today is Jun. 15\n";
  for (int i = 0; i < 5000; ++i) {
    // Between 0 and 39 dots make the lines differ in length, so the ends of the pieces fall at
    // varying places within a line.
    const std::string text = "Rent " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), '.');
    file += "M 15 0 " + text + "\n";
    listing += "It is 15th. " + text + "\n";
  }
  // Guards the test itself: the listing comes to 206407 bytes, just over the 196608 asked for
  // here. With fewer or shorter lines it could pass without crossing enough piece ends.
  ASSERT_GT(listing.size(), std::size_t{3} << 16);
  const std::string report =
      "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
      "Local Time: 00:40:12.34;    Beijing Winter Time:  Thursday, 14:40:12.34\n";
  TempDirectory dir;
  EXPECT_EQ(run_in(dir, file, {"1995", "6", "15"}, TYPICAL_CLOCK).host.out, listing + report);
  RunResult terminal{0, {}};
  terminal.host.stdout_on_terminal = true;
  Console console{TextConsole{}, terminal.host};
  run_lunarcal({"--text", "1995", "6", "15"}, TYPICAL_CLOCK, console, DiskFileReader{});
  // One bell stands at the very front, however many pieces the listing takes.
  EXPECT_EQ(terminal.host.out, "\a" + listing + report);
}

// Looks at the mark in both ways a run of today can end. The value 0x2 is the DOS attribute for a
// hidden file; the pruned calendar must carry it as well, while the backup reads 0x0 and stays
// visible.
TEST(Run, TheReminderFileIsHiddenAfterEveryRun) {
  TempDirectory dir;
  if (!user_attributes_supported()) GTEST_SKIP() << "no user extended attributes here";
  run_in(dir, "14 0\nd6 20 0 later\n", {}, TYPICAL_CLOCK);  // nothing to prune
  EXPECT_EQ(dos_attribute("calendar"), "0x2");
  run_in(dir, TYPICAL_FILE, {}, TYPICAL_CLOCK);  // pruned
  EXPECT_EQ(dos_attribute("calendar"), "0x2");
  EXPECT_EQ(dos_attribute("calendar.bak"), "0x0");
}

TEST(Run, IncludeErrorsEndTheRunBeforeTheReport) {
  const std::string calendar = "14 0\nd6 1 0 x\ninclude calendar\n";
  TempDirectory dir;
  const RunResult result = run_in(dir, calendar, {}, TYPICAL_CLOCK);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.host.out, "include loop: calendar\n");
  EXPECT_EQ(result.host.keys, 0);
  EXPECT_EQ(read_file("calendar"), calendar);
  EXPECT_EQ(directory_listing(), "calendar");
}

// A missing include is named with its line; the report and the reminders
// read before it follow, the status is 1, and nothing is pruned.
TEST(Run, AMissingIncludeIsNamedAndTheRunGoesOn) {
  const std::string calendar = "14 0\nd6 1 0 x\nM 15 0 Rent\ninclude nowhere\n";
  TempDirectory dir;
  const RunResult result = run_in(dir, calendar, {}, TYPICAL_CLOCK);
  EXPECT_EQ(result.status, 1);
  // Lines are counted from 1 with the offsets line included, which makes the include line the
  // fourth.
  EXPECT_EQ(result.host.err, "include file not found: nowhere (calendar line 4)\n");
  EXPECT_EQ(result.host.out,
            "Today is Jun. 15\nIt is 15th. Rent\n"
            "Solar : 06-15-1995;         Lunar : 05-18-1995;   Thursday\n"
            "Local Time: 10:40:12.34;    Beijing Winter Time:  Friday, 00:40:12.34\n");
  EXPECT_EQ(read_file("calendar"), calendar);
  EXPECT_EQ(directory_listing(), "calendar");
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// A large reminder file is read as its own pages. An editor that saves it
// shorter in place while the box waits takes those pages away: the run must
// not touch them again, and prunes nothing.
TEST(Run, ALargeFileSavedShorterWhileTheBoxWaitsIsNotPruned) {
  TempDirectory dir;
  // Filled up to at least 4 MiB with expired records, so that the file counts as large and there
  // is plenty to prune if the run wrongly goes ahead.
  std::string calendar = "14 0\nd6 10 0 Pay the bill\nM 15 0 Rent\n";
  while (calendar.size() < (4u << 20)) calendar += "d6 1 0 an old one-time record, long expired\n";
  write_file("calendar", calendar);
  RunResult result{0, {}};
  result.host.stdout_on_screen = true;
  // The host calls this while the box waits for its key, after the reminders have been read and
  // before the end of the run. The 20 bytes left are the offsets line and "d6 10 0 Pay the", a
  // record cut off in the middle.
  result.host.on_key = [] { ASSERT_EQ(truncate("calendar", 20), 0); };
  Console console{TextConsole{}, result.host};
  result.status = run_lunarcal({}, TYPICAL_CLOCK, console, DiskFileReader{});
  EXPECT_GE(result.host.keys, 1);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.host.err, "lunarcal: calendar changed during the run; not pruned\n");
  // The shortened content must stay exactly as the other program left it. Writing back from what
  // was read earlier would undo that save.
  EXPECT_EQ(read_file("calendar"), calendar.substr(0, 20));
  EXPECT_EQ(directory_listing(), "calendar");
}

// Another program shortens a large reminder file right after it is loaded:
// the reading finds zeros where the file's pages are gone, and prunes nothing.
TEST(Run, ALargeFileShortenedWhileItIsReadIsNotPruned) {
  TempDirectory dir;
  std::string calendar = "14 0\nM 15 0 Rent\n";
  while (calendar.size() < (4u << 20)) calendar += "d6 1 0 an old one-time record, long expired\n";
  write_file("calendar", calendar);
  // Stands in for the disk reader and changes the file between loading and reading, a moment that
  // no hook of the host reaches.
  struct ShorteningReader : FileReader {
    // A run of today must ask for its file through load_to_rewrite. The failure is recorded and
    // the file still loaded, so the run goes on to the checks below.
    LoadedFile load(const std::string& path) const override {
      ADD_FAILURE() << "the run of today loads its file to rewrite it";
      return DiskFileReader{}.load(path);
    }
    LoadedFile load_to_rewrite(const std::string& path) const override {
      // The order matters: the file is loaded at its full size of over 4 MiB, and only then cut to
      // 1 MiB, so the run holds a file whose later part is gone. EXPECT is used because ASSERT
      // does not compile in a function that returns a value.
      LoadedFile file = DiskFileReader{}.load_to_rewrite(path);
      EXPECT_EQ(truncate(path.c_str(), 1 << 20), 0);
      return file;
    }
  };
  RunResult result{0, {}};
  Console console{TextConsole{}, result.host};
  result.status = run_lunarcal({}, TYPICAL_CLOCK, console, ShorteningReader{});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.host.err, "lunarcal: calendar changed during the run; not pruned\n");
  EXPECT_EQ(read_file("calendar"), calendar.substr(0, 1 << 20));
  EXPECT_EQ(directory_listing(), "calendar");
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// --check lists the problems of the file and only reads: an expired record
// stays, no backup is made and nothing is hidden.
TEST(Run, CheckListsTheProblemsAndOnlyReads) {
  TempDirectory dir;
  const std::string bad = "14 0\nd6 1 0 expired\nDec 28 0 party\nW 7 0 gym\n";
  const RunResult result = run_in(dir, bad, {"--check"}, TYPICAL_CLOCK);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.host.out,
            "calendar:3: unknown key word 'Dec'; the line reads as no record\n"
            "calendar:4: weekday 7 is outside 0-6 (0 is Sunday)\n");
  EXPECT_EQ(read_file("calendar"), bad);
  EXPECT_EQ(directory_listing(), "calendar");
  if (user_attributes_supported()) {
    EXPECT_EQ(dos_attribute("calendar"), "(none)");
  }
  const RunResult clean = run_in(dir, "14 0\nM 1 0 rent\n", {"--check"}, TYPICAL_CLOCK);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.host.out, "calendar: no problems found\n");
  std::filesystem::create_directories("notes");
  write_file("notes/reminders", "14 0\nM28 0 rent\n");
  // Messages begin with the path as it was given. The ./calendar of the run before is still there,
  // but with --file only the named file is checked. "M28" lacks its space and is therefore one
  // unknown word.
  const RunResult other = run_in(dir, std::nullopt, {"--check", "--file", "notes/reminders"}, TYPICAL_CLOCK);
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.host.out, "notes/reminders:2: unknown key word 'M28'; the line reads as no record\n");
}

// An ordinary run reads an old file as before, and says once on stderr
// what --check would name: lines that read as nothing, and a first line
// with more than the offsets (a file written without its offsets line).
TEST(Run, AnOrdinaryRunSaysWhenLinesReadAsNothing) {
  // These notes are only remarks: the status stays 0 in every case, and the run for a given date
  // makes them too.
  struct Case {
    std::string calendar;
    std::vector<std::string_view> args;
    std::string err;
  };
  const Case cases[] = {
      {"14 0\nDec 28 0 party\nLunch at noon\nM 15 0 Rent\n  Todo later\nx M 15 0 ignored too\n", {},
       "lunarcal: calendar: 4 lines read as no record; lunarcal --check names them\n"},
      {"14 0\nJune 20 0 gym\n", {"1995", "6", "20"}, "lunarcal: calendar: 1 line reads as no record; lunarcal --check names them\n"},
      {"6 15 0 Rent\n", {}, "lunarcal: calendar line 1: more than the two offset numbers; lunarcal --check tells more\n"},
      {"14 0\nM 15 0 " + std::string(100, 'x') + " Christmas\n", {}, ""},
      {"14 0 \n- comment\nM 15 0 Rent\n", {}, ""},
      // Comments at the end of the file are no lines that read as nothing.
      {"14 0\nM 15 0 Rent\n- the last line\n", {}, ""},
      {"14 0\nM 15 0 Rent\n- one\n-two\n  \n", {}, ""},
      {"14 0\n- only a comment", {}, ""},
      {"14 0\nM 15 0 Rent\n- a comment\nLunch", {}, "lunarcal: calendar: 1 line reads as no record; lunarcal --check names them\n"},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const RunResult result = run_in(dir, c.calendar, c.args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, 0) << c.calendar;
    EXPECT_EQ(result.host.err, c.err) << c.calendar;
  }
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// -i names a day of a leap month with --leap, and day 30 of a 29-day month
// is its last day; festivals fall on days of the ordinary months only.
TEST(Run, LeapMonthsAndTheLastDayOfALunarMonth) {
  // The expected text is only the beginning of the output, so the time line and any festival lines
  // after it are not compared here.
  struct Case {
    std::vector<std::string_view> args;
    int status;
    std::string out;
  };
  // In 2025 the sixth month comes twice, starting on 25 June and on 25 July. The report prints
  // 06-01-2025 for both, so only the solar date tells them apart. Day 30 is moved back to 29 in a
  // month of 29 days, but day 31 is refused, as is --leap for a month that has no leap month in
  // that year.
  const Case cases[] = {
      {{"-i", "2025", "6", "1"}, 0, "Solar : 06-25-2025;         Lunar : 06-01-2025;   Wednesday\n"},
      {{"-i", "--leap", "2025", "6", "1"}, 0, "Solar : 07-25-2025;         Lunar : 06-01-2025;   Friday\n"},
      {{"--leap", "-i", "2025", "6", "30"}, 0, "Solar : 08-22-2025;         Lunar : 06-29-2025;   Friday\n"},
      {{"-i", "--leap", "2025", "5", "1"}, 1, "Lunar Date out of range.\n"},
      {{"-i", "2026", "12", "30"}, 0, "Solar : 02-05-2027;         Lunar : 12-29-2026;   Friday\n"},
      {{"-i", "2026", "12", "31"}, 1, "Lunar Date out of range.\n"},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const RunResult result = run_in(dir, "14 0\n", c.args, TYPICAL_CLOCK);
    EXPECT_EQ(result.status, c.status) << c.args[1];
    EXPECT_EQ(result.host.out.substr(0, c.out.size()), c.out) << c.args[1];
  }
  TempDirectory dir;
  // Without -i the numbers are a solar date, for which --leap means nothing, so it is a usage
  // error.
  const RunResult alone = run_in(dir, "14 0\n", {"--leap", "2025", "6", "1"}, TYPICAL_CLOCK);
  EXPECT_EQ(alone.status, 2);
  // The fifth day of the leap fifth month of 2009 is no Duan Wu; that of the
  // ordinary fifth month is.
  const std::string duan_wu = "Duan1 Wu3 Festival!!\n";
  // 28 May and 27 June 2009 are both the fifth of a fifth month, 30 days apart, so the leap flag
  // has to reach the choice of festivals. The last of the three checks names the leap day by its
  // lunar date, which must give the same answer as the solar one.
  EXPECT_EQ(run_in(dir, "14 0\n", {"2009", "6", "27"}, TYPICAL_CLOCK).host.out.find(duan_wu), std::string::npos);
  EXPECT_NE(run_in(dir, "14 0\n", {"2009", "5", "28"}, TYPICAL_CLOCK).host.out.find(duan_wu), std::string::npos);
  EXPECT_EQ(run_in(dir, "14 0\n", {"-i", "--leap", "2009", "5", "5"}, TYPICAL_CLOCK).host.out.find(duan_wu),
            std::string::npos);
}

}  // namespace
}  // namespace lunarcal

namespace lunarcal {
namespace {

// --quiet, for cron: the due reminders and the day's festival or memorial
// lines, nothing at all when there are none; it prunes as a run of today.
TEST(Run, QuietSaysOnlyWhatIsDue) {
  // The report lines are missing from every expected output. A missing calendar is silent too: the
  // help text that an ordinary run would print does not appear, and the status is 0.
  struct Case {
    std::optional<std::string> calendar;
    ClockReading clock;
    std::string out;
  };
  const ClockReading memorial_day{{1995, 6, 4}, {8, 0, 0, 0}};
  // The rent on the 16th has 0 days of notice, so on the 15th it is not yet due and the output is
  // empty.
  const Case cases[] = {
      {"14 0\nM 15 0 Rent\n", TYPICAL_CLOCK, "Today is Jun. 15\nIt is 15th. Rent\n"},
      {"14 0\nM 16 0 Rent\n", TYPICAL_CLOCK, ""},
      {std::nullopt, TYPICAL_CLOCK, ""},
      {"14 0\n", memorial_day,
       "Let's mourn our brothers and sisters for a second.\nDo you remember the black day and the red square?!\n"},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    const RunResult result = run_in(dir, c.calendar, {"--quiet"}, c.clock);
    EXPECT_EQ(result.status, 0) << c.out;
    EXPECT_EQ(result.host.out, c.out);
    EXPECT_EQ(result.host.err, "");
  }
  TempDirectory dir;
  // Quiet applies to standard output; the note about the pruned record still goes to standard
  // error, since the file has been changed.
  const RunResult pruned = run_in(dir, "14 0\nd6 1 0 gone\n", {"--quiet"}, TYPICAL_CLOCK);
  EXPECT_EQ(pruned.host.out, "");
  EXPECT_EQ(pruned.host.err, PRUNED_ONE);
  EXPECT_EQ(read_file("calendar"), "14 0\n");
}

}  // namespace
}  // namespace lunarcal
