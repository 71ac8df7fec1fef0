// The agenda of --days: every day of the next N days on which a record of
// the reminder file (or of a file it includes), a festival, a traditional
// day or a solar term falls. It only reads the file.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/clock.h"
#include "driver/command_line.h"
#include "text/output_buffer.h"
#include "text/text_blocks.h"
#include "month_view/month_page.h"
#include "io/file_reader.h"
#include "io/growing_array.h"
#include "reminders/record_days.h"
#include "reminders/reminder_selection.h"

namespace lunarcal {

struct Console;

// The messages as stored, or made safe to show on a terminal.
enum class AgendaTexts { as_stored, shown };

// Every day of a record, or of a record that a rule repeats (dated, monthly
// and weekly) its first day only, as an export that writes the rule needs.
enum class AgendaDays { every_day, first_of_rules };

// A record that falls in the agenda's days, with its message.
struct AgendaRecord {
  RecordKind kind = RecordKind::dated;
  int month = 0;  // its numbers, as the reading took them
  int day = 0;
  int lead_days = 0;
  std::uint16_t file = 0;
  std::uint32_t line = 0;
  std::string_view text;  // its message, kept in Agenda::texts
};

struct AgendaOccurrence {
  int day = 0;  // index into index.days
  int record = 0;
};

struct Agenda {
  RecordDayIndex index;
  GrowingArray<AgendaRecord> records;  // in file order
  // Their messages, one after another, in blocks that never move.
  TextBlocks texts;
  std::vector<int> urgent;            // records that stand before every day
  std::vector<AgendaOccurrence> occurrences;  // by day, then in file order
  std::vector<std::string> paths;     // of the files read: [0] the reminder file
  bool cut_short = false;             // the lunar calendar ends within the days asked for
  std::optional<FatalMessage> failure;
};

// The records and their texts lie in file order, the occurrences in day
// order: a loop over the occurrences asks early for those a little ahead of
// occurrence `next`, so that they are at hand when their turn comes. The
// record is asked for first, then, once it has come, its text. Always
// inline, as ask_for_bytes() is.
constexpr std::size_t PREFETCH_AHEAD = 16;  // occurrences
[[gnu::always_inline]] inline void prefetch_occurrences_ahead(const Agenda& agenda, std::size_t next) {
  const auto record_ahead = [&](std::size_t ahead) {
    return agenda.records.data() + agenda.occurrences[next + ahead].record;
  };
  // A record of 40 bytes lies across two cache lines about half the time.
  if (next + 2 * PREFETCH_AHEAD < agenda.occurrences.size())
    ask_for_bytes(record_ahead(2 * PREFETCH_AHEAD), sizeof(AgendaRecord));
  if (next + PREFETCH_AHEAD < agenda.occurrences.size()) ask_for_text(record_ahead(PREFETCH_AHEAD)->text);
}

// Gathers the agenda of `count` days from `first`, from one reading of the
// reminder file `path` (`named` with --file) as of that day.
Agenda gather_agenda(const FileReader& files, const std::string& path, bool named, const SolarDate& first, int count,
                     AgendaTexts texts = AgendaTexts::as_stored, AgendaDays which = AgendaDays::every_day);

// Writes the agenda as lines: the ISO date, the weekday, the lunar date and
// the text. Urgent records come first, under the first day; on each day its
// festival or traditional day and its solar term come before the records.
// Preconditions: the agenda was gathered with AgendaTexts::shown.
void write_agenda_text(const Agenda& agenda, PageLanguage language, PageOutput output, const OutputSink& write);

// Writes the agenda as JSON Lines, in the same order.
void write_agenda_json(const Agenda& agenda, PageLanguage language, const OutputSink& write);

// lunarcal --days N [--json] [year month day]: returns the exit status.
int show_agenda(const CommandLine& command_line, const ClockReading& now, Console& console, const FileReader& files);

}  // namespace lunarcal
