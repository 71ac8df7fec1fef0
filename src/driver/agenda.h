// The agenda of --days: every day of the next N days on which a record of
// the reminder file (or of a file it includes), a festival, a traditional
// day or a solar term falls. It only reads the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/clock.h"
#include "driver/command_line.h"
#include "month_view/month_page.h"
#include "reminders/file_reader.h"
#include "reminders/record_days.h"
#include "reminders/reminder_selection.h"

namespace lunarcal {

struct Console;

// A record that falls in the agenda's days, with its message.
struct AgendaRecord {
  RecordKind kind = RecordKind::dated;
  int lead_days = 0;
  std::uint16_t file = 0;
  std::uint32_t line = 0;
  std::string text;
};

struct AgendaOccurrence {
  int day = 0;  // index into index.days
  int record = 0;
};

struct Agenda {
  RecordDayIndex index;
  std::vector<AgendaRecord> records;  // in file order
  std::vector<int> urgent;            // records that stand before every day
  std::vector<AgendaOccurrence> occurrences;  // by day, then in file order
  std::vector<std::string> paths;     // of the files read: [0] the reminder file
  bool cut_short = false;             // the lunar calendar ends within the days asked for
  std::optional<FatalMessage> failure;
};

// Gathers the agenda of `count` days from `first`, from one reading of the
// reminder file `path` (`named` with --file) as of that day.
Agenda gather_agenda(const FileReader& files, const std::string& path, bool named, const SolarDate& first, int count);

// The agenda as lines: the ISO date, the weekday, the lunar date and the
// text; festivals, traditional days and solar terms come first on their day.
std::string agenda_text(const Agenda& agenda, PageLanguage language, PageOutput output);

// The agenda as JSON Lines.
std::string agenda_json(const Agenda& agenda, PageLanguage language);

// The day that a question run asks about: the command line's date (a lunar
// one with -i), or the clock's today. Empty, with the line that says why in
// `error`, for a date outside the calendar.
std::optional<SolarDate> asked_day(const CommandLine& command_line, const SolarDate& today, std::string& error);

// lunarcal --days N [--json] [year month day]: returns the exit status.
int show_agenda(const CommandLine& command_line, const ClockReading& now, Console& console, const FileReader& files);

}  // namespace lunarcal
