// A record of the reminder file as one reading meets it, and where records
// stand in their files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace lunarcal {

// A position in a reminder file, which holds at most 1 GiB: four bytes keep
// the records of a file of millions of them small.
using FileOffset = std::uint32_t;

// Where a record stands in its file: from its key word to the end of its
// message, in bytes, and where the blanks that the reading skipped before
// its key word begin (blanks before those belong to what was read earlier).
struct RecordSpan {
  FileOffset begin = 0;
  FileOffset end = 0;
  FileOffset skipped_from = 0;
  friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

// lunar_leap_yearly: on a day of the leap month of its number in years that
// have one, else of the ordinary month.
enum class RecordKind {
  dated, one_time, monthly, weekly, lunar_yearly, lunar_leap_yearly, lunar_monthly, solar_term, urgent
};

// The kind's name in the output that scripts read: "dated", "one_time" ...
constexpr std::string_view record_kind_name(RecordKind kind) {
  switch (kind) {
    case RecordKind::dated: return "dated";
    case RecordKind::one_time: return "one_time";
    case RecordKind::monthly: return "monthly";
    case RecordKind::weekly: return "weekly";
    case RecordKind::lunar_yearly: return "lunar_yearly";
    case RecordKind::lunar_leap_yearly: return "lunar_leap_yearly";
    case RecordKind::lunar_monthly: return "lunar_monthly";
    case RecordKind::solar_term: return "solar_term";
    case RecordKind::urgent: return "urgent";
  }
  return "dated";
}

// A record with its numbers as the reading took them: a number that the
// record leaves out is the one an earlier record left in force.
struct RecordRead {
  RecordKind kind = RecordKind::dated;
  int month = 0;  // of a dated, one-time or lunar yearly record; the term of a solar-term record
  int day = 0;    // day of the month, lunar day or weekday number
  int lead_days = 0;
  bool passed = false;     // a one-time record whose day has passed: pruning removes it
  std::uint16_t file = 0;  // 0: the reminder file; n: the n-th file included
  std::uint32_t line = 0;  // of its key word, from 1, where the reading counts lines
  // The message as stored: behind the blanks after the numbers, without the
  // line end, cut at the line piece. It looks into the file's content and
  // is only good while the record is handed on.
  std::string_view text;
};

// Takes each record of a reading in reading order.
using RecordSink = std::function<void(const RecordRead&)>;

// Days of the year by their numbers: bit d of [month] stands for day d of
// that month.
using MonthDaySet = std::array<std::uint32_t, 13>;

constexpr bool holds_day(const MonthDaySet& days, int month, int day) {
  return month >= 1 && month <= 12 && day >= 0 && day <= 31 &&
         (days[static_cast<std::size_t>(month)] >> day & 1u) != 0;
}

}  // namespace lunarcal
