// Reading the reminder records behind the settings numbers of the reminder
// file, selecting the due reminders into the reminder list and flagging the
// one-time reminders whose day has passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/solar_date.h"
#include "io/file_reader.h"
#include "reminders/one_time_records.h"
#include "reminders/record_read.h"
#include "reminders/reminder_input.h"
#include "text/text_blocks.h"

namespace lunarcal {

inline constexpr std::int16_t KIND_MONTHLY = 13;
inline constexpr std::int16_t KIND_WEEKLY = 14;
// A one-time record of another month has expired when its day lies 1 to this
// many days before the reported day; one further back is next year's.
inline constexpr int MAX_DAYS_EXPIRED = 31;
// Included files may nest this deep.
inline constexpr int MAX_INCLUDE_DEPTH = 32;

struct ReminderEntry {
  std::int16_t kind_or_month = 0;  // month 1-12, KIND_MONTHLY, KIND_WEEKLY, or an urgent number
  std::int16_t day = 0;            // day of the month, or weekday number for a weekly reminder
  // The rest of the record's line, "<Urgent>" before urgent ones, kept in
  // the texts of its list.
  std::string_view text;
  // The record it comes from: a lunar or solar-term one is labelled with
  // the Gregorian day it falls on.
  RecordKind kind = RecordKind::dated;
  std::int16_t lead_days = 0;
  std::uint16_t file = 0;  // 0: the reminder file; n: the n-th file included
  std::uint32_t line = 0;  // of its key word, from 1, where the reading counts lines
};

// Every due reminder, in file order, with their texts.
struct ReminderList {
  GrowingArray<ReminderEntry> entries;
  // The entries' texts, one after another, in blocks that never move: a
  // large file's due reminders cost no allocation each. A list is moved,
  // never copied, since a copy's entries would look into these blocks.
  TextBlocks texts;
  ReminderList() = default;
  ReminderList(ReminderList&&) = default;
  ReminderList& operator=(ReminderList&&) = default;
  ReminderList(const ReminderList&) = delete;
  ReminderList& operator=(const ReminderList&) = delete;
};

// Keeps `prefix`, then `piece` with its newline where it has one, as one
// text of `list`.
std::string_view keep_entry_text(ReminderList& list, std::string_view prefix, const LinePiece& piece);

// The one-time records in reading order, across included files.
using DoneItemFlags = OneTimeRecords;

// A reading that cannot go on ends the run with this message, before the
// report: "include loop: NAME", "include chain too deep: NAME" on standard
// output, or "lunarcal: NAME: file too large" on standard error.
struct FatalMessage {
  std::string text;  // with its newline
  bool on_stderr = false;
};

struct ReminderSelection {
  ReminderList list;
  DoneItemFlags done;
  std::vector<std::string> includes;  // the names of the files included, in order
  std::vector<std::string> include_paths;  // and their paths, as they were opened
  std::optional<FatalMessage> fatal;
  // An include whose file is missing or cannot be read ends the reading
  // there, as an empty file would: "include file not found: NAME (FILE line
  // N)" with its newline. The run goes on, but prunes nothing.
  std::optional<std::string> missing_include;
  // Lines that begin with a word that is no key word, and so read as nothing.
  std::size_t unread_lines = 0;
};

// The day the reminders are selected for.
struct ReportDay {
  SolarDate date;
  std::int16_t weekday = 0;  // [0, 6], 0 = Sunday
};

// The reminder file as the reading takes it: its content, read up to where
// the records begin, which file it is, and its name.
struct ReminderFileRef {
  ReminderInput& input;
  FileIdentity identity;  // tells it apart from the files it may include
  std::string path;
};

// Hears now and then, while the reminder file itself is read, how far its
// one-time records are settled: the first `settled` of `done` keep their
// flags and spans from then on, and neither a record read later nor one not
// settled yet takes out any byte of the reminder file before `read_to`. The
// last call, once the reading has reached the end, settles all of them.
struct SettledSink {
  std::function<void(const DoneItemFlags& done, std::size_t settled, std::size_t read_to)> tell;
  std::size_t every = 64 << 10;  // bytes of the reminder file read from one call to the next
};

// What a reading hands on besides the due reminders.
struct ReadingOptions {
  const RecordSink* records = nullptr;  // takes every record with its numbers and message
  bool line_numbers = false;            // the records and due reminders carry their lines
  const SettledSink* settled = nullptr;
  // Plain records are read in fewer steps, to the same records; false reads
  // every line step by step, for the tests that hold the two to each other.
  bool plain_records = true;
  // Whether the one-time records are kept in `done`, which only a pruning
  // needs; a reading that tells how far they are settled always keeps them.
  bool one_time_records = true;
  // Where set, `records` needs no dated or one-time record whose month and
  // day are none of these: the reading may pass such records without
  // handing them on.
  const MonthDaySet* records_on = nullptr;
  // Where the processor has AVX2, the plain records that no one is told
  // of are passed by a loop built for it; false takes the loop of any
  // processor, for the tests that hold the two to each other.
  bool wide_scan = true;
};

// Reads the records of the reminder file from its current position on (and
// of the files it includes, loaded through `files`) for the day `day`. An
// include name is taken relative to the folder of the file that names it.
ReminderSelection select_reminders(const FileReader& files, const ReminderFileRef& reminder_file,
                                   const ReportDay& day, const ReadingOptions& options = {});

// The path of the file that `name` names in an include directive of the file
// at `including_path`: relative to that file's folder.
std::string include_path(const std::string& including_path, const std::string& name);

// Whether pruning removes the record: an expired one of the reminder file
// itself that no later record needs.
constexpr bool is_pruned(const OneTimeRecord& record) { return record.expired && !record.needed && record.file == 0; }

// Where the records that pruning removes stand, in reading order.
std::vector<RecordSpan> expired_records(const DoneItemFlags& done);

}  // namespace lunarcal
