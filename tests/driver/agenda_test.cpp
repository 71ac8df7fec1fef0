// The agenda of --days and the JSON of --json, run as the program runs
// them: the one rule of a record's days held against the due selection of
// every day, whole agendas against the golden files, and the edges.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/agenda.h"
#include "driver/run.h"
#include "support/golden_file.h"
#include "support/locale_setting.h"
#include "support/memory_file_reader.h"
#include "support/recording_host.h"
#include "support/reminder_reading.h"

namespace lunarcal {
namespace {

const ClockReading TODAY{{2026, 12, 22}, {9, 0, 0, 0}};

struct AgendaRun {
  int status = 0;
  RecordingHost host;
};

AgendaRun run_agenda(const std::vector<std::string_view>& args, const std::map<std::string, std::string>& files,
                     bool on_screen = false) {
  AgendaRun run;
  run.host.stdout_on_screen = on_screen;
  Console console{TextConsole{}, run.host};
  run.status = run_lunarcal(args, TODAY, console, MemoryFileReader{files});
  return run;
}

SolarDate date_of(int year, int month, int day) {
  return SolarDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), static_cast<std::int16_t>(day)};
}

// Over two years that hold 29 February and the leap fifth month of 2028, a
// record's occurrence is listed for a day exactly when a run of that day
// (every lead 0) lists it as due. A one-time record is listed only on the
// first of its days.
TEST(Agenda, AnOccurrenceIsListedExactlyWhenARunOfItsDayListsTheRecordAsDue) {
  const std::string records[] = {
      "1 1 0 dated",   "2 29 0 leap day", "6 31 0 no such day", "d2 29 0 once",  "d8 20 0 once",
      "M 1 0 monthly", "M 31 0 monthly",  "M 29 0 monthly",     "W 0 0 weekly",  "W 6 0 weekly",
      "W 7 0 weekly",  "L1 1 0 lunar",    "L12 30 0 eve",       "L5 30 0 lunar", "LL5 15 0 leap",
      "LL6 30 0 leap", "LM 30 0 monthly", "LM 1 0 monthly",     "T1 0 term",     "T24 0 term",
  };
  const SolarDate first = date_of(2027, 7, 1);
  const LunarDayOffset first_offset = lunar_day_offset(first);
  const int count = lunar_day_offset(date_of(2029, 6, 30)) - first_offset + 1;
  for (const std::string& record : records) {
    const std::string calendar = "8 0\n" + record + "\n";
    const Agenda agenda = gather_agenda(MemoryFileReader{{{"calendar", calendar}}}, "calendar", false, first, count);
    ASSERT_FALSE(agenda.failure) << record;
    std::set<int> listed;
    for (const AgendaOccurrence& occurrence : agenda.occurrences)
      EXPECT_TRUE(listed.insert(occurrence.day).second) << record << ": a day listed twice";
    bool due_before = false;
    for (int at = 0; at < count; ++at) {
      const SolarDate date = solar_date_from_offset(first_offset + at);
      const ReminderFileReading reading =
          read_reminder_file(calendar, ReportDay{date, static_cast<std::int16_t>(weekday_of(date))}, MemoryFileReader{});
      const bool due = !reading.selection.list.entries.empty();
      const bool once = record.front() == 'd';
      ASSERT_EQ(listed.count(at) == 1, due && !(once && due_before))
          << record << " on " << date.year << "-" << date.month << "-" << date.day;
      due_before = due_before || due;
    }
  }
}

TEST(Agenda, WholeAgendasAgreeWithTheGoldenFiles) {
  const std::map<std::string, std::string> files{{"calendar", golden("calendar")}};
  struct Case {
    const char* lang;
    const char* golden;
  };
  for (const Case& c : {Case{"C", "agenda-2028-05.en.txt"}, Case{"zh_CN.UTF-8", "agenda-2028-05.zh.txt"}}) {
    const LocaleSetting locale(c.lang);
    const AgendaRun run = run_agenda({"--days", "75", "2028", "5", "1"}, files);
    EXPECT_EQ(run.status, 0) << c.golden;
    EXPECT_EQ(run.host.err, "") << c.golden;
    EXPECT_EQ(run.host.out, golden(c.golden)) << c.golden;
  }
}

// Urgent records stand first, once, before the first day; on a terminal the
// texts take the colours of the page; an agenda is only what the days hold.
TEST(Agenda, UrgentRecordsComeFirstOnceAndColoursOnlyOnATerminal) {
  const LocaleSetting locale("C");
  const std::map<std::string, std::string> files{{"calendar", "8 0\nW 1 0 Monday\n*1 1 0 Now\n"}};
  const AgendaRun plain = run_agenda({"--days", "8", "2027-01-04"}, files);
  EXPECT_EQ(plain.host.out,
            "2027-01-04 Mon  11-27       <Urgent> Now\n"
            "2027-01-04 Mon  11-27       Monday\n"
            "2027-01-05 Tue  11-28       Minor Cold\n"
            "2027-01-11 Mon  12-04       Monday\n");
  const AgendaRun screen = run_agenda({"--days", "2", "2027-01-04"}, files, true);
  EXPECT_EQ(screen.host.out,
            "2027-01-04 Mon  11-27       \x1b[1;33m<Urgent> Now\x1b[0m\n"
            "2027-01-04 Mon  11-27       Monday\n"
            "2027-01-05 Tue  11-28       \x1b[32mMinor Cold\x1b[0m\n");
}

TEST(Agenda, TheRangeStopsWhereTheLunarCalendarEnds) {
  const LocaleSetting locale("C");
  const AgendaRun run = run_agenda({"--days", "3660", "2101", "1", "20"}, {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.host.out,
            "2101-01-20 Thu  12-21       Major Cold\n"
            "2101-01-22 Sat  12-23       Little New Year\n"
            "2101-01-28 Fri  12-29       New Year's Eve\n");
  EXPECT_EQ(run.host.err, "lunarcal: the lunar calendar ends on 2101-01-28; the agenda stops there\n");
}

// A one-time record whose day has passed (up to 31 days back) waits to be
// pruned and is not listed; one still to come is listed on its day, even a
// year on.
TEST(Agenda, OneTimeRecordsAppearOnTheirNextDayOnly) {
  const LocaleSetting locale("C");
  const std::string calendar = "8 0\nd12 20 0 passed\nd12 25 0 ahead\nd1 3 0 next month\nd11 30 0 passed too\nd10 30 0 next year\n";
  const Agenda agenda =
      gather_agenda(MemoryFileReader{{{"calendar", calendar}}}, "calendar", false, date_of(2026, 12, 22), 400);
  std::vector<std::string> listed;
  for (const AgendaOccurrence& occurrence : agenda.occurrences) {
    const SolarDate& date = agenda.index.days[static_cast<std::size_t>(occurrence.day)].date;
    listed.push_back(std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day) +
                     " " + std::string(agenda.records[static_cast<std::size_t>(occurrence.record)].text));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"2026-12-25 ahead", "2027-1-3 next month", "2027-10-30 next year"}));
}

// Records of included files name their file, as a JSON string; the due
// reminders of --json carry the days until their day.
TEST(Agenda, JsonNamesTheFileAndLineAndTheDaysUntilADueReminder) {
  const LocaleSetting locale("C");
  const std::map<std::string, std::string> files{
      {"calendar", "8 0\n- a comment\n12 24 3 Eve\ninclude mo\"re\\\n"},
      {"mo\"re\\", "*1 1 0 Now\nL11 16 0 Lunar\n"},
  };
  const AgendaRun due = run_agenda({"--json"}, files);
  EXPECT_EQ(due.status, 0);
  EXPECT_EQ(due.host.out,
            R"({"date":"2026-12-24","weekday":4,"lunar":{"year":2026,"month":11,"day":16,"leap":false},)"
            R"("kind":"dated","text":"Eve","lead_days":3,"due_in":2,"file":"calendar","line":3})"
            "\n"
            R"({"date":"2026-12-22","weekday":2,"lunar":{"year":2026,"month":11,"day":14,"leap":false},)"
            R"("kind":"urgent","text":"Now","lead_days":0,"due_in":0,"file":"mo\"re\\","line":1})"
            "\n");
  const AgendaRun agenda = run_agenda({"--days", "2", "--json", "2026-12-24"}, files);
  EXPECT_NE(agenda.host.out.find(R"("kind":"lunar_yearly","text":"Lunar","lead_days":0,"file":"mo\"re\\","line":2})"),
            std::string::npos)
      << agenda.host.out;
}

}  // namespace
}  // namespace lunarcal
