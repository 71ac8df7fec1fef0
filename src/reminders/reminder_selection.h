// Reading the reminder records behind the settings numbers of the reminder
// file, selecting the due reminders into the reminder list and flagging the
// one-time reminders whose day has passed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reminders/file_contents.h"
#include "reminders/reminder_input.h"

namespace lunarcal {

struct Console;

inline constexpr int MAX_REMINDERS = 20;
inline constexpr std::int16_t KIND_MONTHLY = 13;
inline constexpr std::int16_t KIND_WEEKLY = 14;
// Included files may nest this deep; a deeper chain is taken for a loop.
inline constexpr int MAX_INCLUDE_DEPTH = 32;

struct ReminderEntry {
  std::int16_t kind_or_month = 0;  // month 1-12, KIND_MONTHLY, KIND_WEEKLY, or an urgent number
  std::int16_t day = 0;            // day of the month, or weekday number for a weekly reminder
  std::string text;                // the rest of the record's line, "<Urgent>" before urgent ones
};

// The due reminders in file order; at most MAX_REMINDERS, further due ones
// are left out.
struct ReminderList {
  std::array<ReminderEntry, MAX_REMINDERS> entries{};
  std::int16_t count = 0;
  std::uint16_t widest = 0;  // screen columns of the widest text, its newline counted
};

// Where a record stands in the reminder file: from its key word to the end of
// its message, in bytes.
struct RecordSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

// One flag for every one-time record in reading order (true: expired), and
// where the expired ones of the reminder file itself stand.
struct DoneItemFlags {
  std::vector<bool> expired;
  std::vector<RecordSpan> expired_records;
};

struct ReminderSelection {
  ReminderList list;
  DoneItemFlags done;
  std::int16_t expired_count = 0;
  // Set when an include directive ended the reading: "include file not
  // found\n" or "include loop: NAME\n".
  std::optional<std::string> fatal_message;
};

// Reads the records of `reminder_file` from its current position on (and of
// the files it includes) for the reported month, day and weekday.
// `identity` tells the reminder file apart from the files it may include.
ReminderSelection read_reminders(ReminderInput& reminder_file, const FileIdentity& identity,
                                 std::int16_t report_month, std::int16_t report_day,
                                 std::int16_t weekday);

// read_reminders(), then the reminder box when any reminder is due and the
// reading did not end on an include directive.
ReminderSelection select_reminders(Console& console, ReminderInput& reminder_file,
                                   const FileIdentity& identity, std::int16_t report_month,
                                   std::int16_t report_day, std::int16_t weekday);

// Writes the help text for a missing reminder file to standard output.
void print_missing_file_help(Console& console);

}  // namespace lunarcal
