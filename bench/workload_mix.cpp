/*
 * Builds the text of a whole reminder file with no clock or random source, so equal arguments give
 * equal bytes. workload_file() counts through the indexes; record_of() derives a record's kind,
 * date and message from a hash of its index alone, and line_of() writes it in the syntax of the
 * chosen dialect. The dialect plays no part before that last step, so record i is the same in each
 * format, as far as the format can express it.
 */
#include "workload_mix.h"

#include <array>
#include <string_view>

namespace lunarcal_bench {
namespace {

constexpr int MESSAGE_CHARACTERS = 60;

enum class Kind { dated, monthly, weekly, one_time, urgent, comment };

// line_of() does not read `due`; the flag only steers the dates that record_of() picks. Urgent and
// comment records keep the default 15 June, which their lines leave out.
struct Record {
  Kind kind = Kind::comment;
  bool due = false;
  int month = 6, day = 15;  // weekday 0-6 of a weekly record
  std::string message;
};

std::uint64_t mixed(std::uint64_t x) {  // splitmix64: the same records every time
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::string message_of(std::int64_t i, std::uint64_t r) {
  if (r % 4 == 0) {
    constexpr std::array<std::string_view, 16> HAN{"春", "节", "中", "秋", "月", "饼", "回", "家",
                                                   "看", "望", "父", "母", "生", "日", "祭", "祖"};
    std::string text;
    // Each character takes four bits of r, XORed with its position so that a run of equal nibbles
    // still varies; % binds tighter than ^, and both sides stay below 16. The shift starts over
    // after 16 characters and so stops at 60.
    for (int c = 0; c < MESSAGE_CHARACTERS; ++c) text += HAN[(r >> (c % 16 * 4)) % 16 ^ c % 16];
    return text;
  }
  std::string text = "reminder " + std::to_string(i) + " about the things to do and the people to see";
  // The fixed words take 54 characters, so an index of six digits fills the 60 exactly. Shorter
  // ones are padded with dots; longer ones lose the end of the sentence, not the number.
  text.resize(MESSAGE_CHARACTERS, '.');
  return text;
}

// Record i of the read mix: 40% dated, 15% monthly, 10% weekly, 20% one-time,
// 1% urgent, 14% comments; 2% of those with a day fall due on it, and every
// urgent one is due.
Record record_of(std::int64_t i) {
  const std::uint64_t r = mixed(static_cast<std::uint64_t>(i));
  const int share = static_cast<int>(r % 100);
  Record record;
  record.message = message_of(i, r >> 7);
  record.kind = share < 40 ? Kind::dated
                : share < 55 ? Kind::monthly
                : share < 65 ? Kind::weekly
                : share < 85 ? Kind::one_time
                : share < 86 ? Kind::urgent
                             : Kind::comment;
  record.due = record.kind == Kind::urgent || (record.kind != Kind::comment && (r >> 40) % 100 < 2);
  // Days stop at 28 so that each exists in every month.
  const int month = 1 + static_cast<int>((r >> 20) % 12), day = 1 + static_cast<int>((r >> 28) % 28);
  switch (record.kind) {
    case Kind::dated:  // any other day of the year
      record.month = record.due ? 6 : month;
      record.day = record.due ? 15 : (month == 6 && day == 15 ? 16 : day);
      break;
    case Kind::monthly: record.day = record.due ? 15 : (day == 15 ? 16 : day); break;
    // The extra 1 lets weekday 6 occur, but the sum can still be 4, the weekday of due records: r
    // >> 28 = 3 gives 3 and day 4, which adds 1. The check after the switch turns that 4 into 5.
    case Kind::weekly: record.day = record.due ? 4 : static_cast<int>((r >> 28) % 6) + (day % 6 >= 4 ? 1 : 0); break;
    case Kind::one_time:  // still to come: after 15 June, never one that has expired
      // Months run from 7 to 12: 12 gives July, 5 gives December.
      record.month = record.due ? 6 : 7 + month % 6;
      record.day = record.due ? 15 : day;
      break;
    default: break;
  }
  if (record.kind == Kind::weekly && !record.due && record.day == 4) record.day = 5;
  return record;
}

constexpr std::array<std::string_view, 12> MONTH_NAMES{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> WEEKDAY_NAMES{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string two_digits(int n) {
  std::string digits = std::to_string(n);
  if (n < 10) digits.insert(digits.begin(), '0');
  return digits;
}

std::string line_of(Dialect dialect, const Record& r) {
  const std::string m = std::to_string(r.month), d = std::to_string(r.day);
  switch (dialect) {
    case Dialect::lunarcal:
      switch (r.kind) {
        case Kind::dated: return m + " " + d + " 0 " + r.message;
        case Kind::monthly: return "M " + d + " 0 " + r.message;
        case Kind::weekly: return "W " + d + " 0 " + r.message;
        case Kind::one_time: return "d" + m + " " + d + " 0 " + r.message;
        case Kind::urgent: return "*1 1 0 " + r.message;
        case Kind::comment: return "- " + r.message;
      }
      break;
    case Dialect::remind:
      switch (r.kind) {
        case Kind::dated: return "REM " + std::string(MONTH_NAMES[r.month - 1]) + " " + d + " MSG " + r.message;
        case Kind::monthly: return "REM " + d + " MSG " + r.message;
        case Kind::weekly: return "REM " + std::string(WEEKDAY_NAMES[r.day]) + " MSG " + r.message;
        case Kind::one_time:
          return "REM " + d + " " + std::string(MONTH_NAMES[r.month - 1]) + " 1995 MSG " + r.message;
        case Kind::urgent: return "REM MSG " + r.message;
        case Kind::comment: return "# " + r.message;
      }
      break;
    case Dialect::gcal:
      switch (r.kind) {
        case Kind::dated: return "0000" + two_digits(r.month) + two_digits(r.day) + " " + r.message;
        case Kind::monthly: return "000000" + two_digits(r.day) + " " + r.message;
        case Kind::weekly: return "000000" + std::string(WEEKDAY_NAMES[r.day]).substr(0, 3) + " " + r.message;
        case Kind::one_time: return "1995" + two_digits(r.month) + two_digits(r.day) + " " + r.message;
        case Kind::urgent: return "00000000 " + r.message;
        case Kind::comment: return "; " + r.message;
      }
      break;
    case Dialect::bsd_calendar:
      switch (r.kind) {
        case Kind::dated:
        case Kind::one_time:  // no years here: a one-time record is a yearly one
          return two_digits(r.month) + "/" + two_digits(r.day) + "\t" + r.message;
        case Kind::monthly: return "* " + d + "\t" + r.message;
        case Kind::weekly: return std::string(WEEKDAY_NAMES[r.day]) + "\t" + r.message;
        case Kind::urgent: return "06/15\t" + r.message;  // no every-day date: the report day
        case Kind::comment: return "// " + r.message;
      }
      break;
  }
  return {};
}

}  // namespace

std::string workload_file(Dialect dialect, Mix mix, std::int64_t records) {
  std::string file = dialect == Dialect::lunarcal ? "14 0\n" : "";
  // An estimate, not a limit: messages average 90 bytes, three in four having 60 and one 180,
  // before prefix and newline. `records` must not be negative, as the cast would make it enormous.
  file.reserve(static_cast<std::size_t>(records) * 100 + 16);
  for (std::int64_t i = 0; i < records; ++i) {
    Record record = record_of(i);
    // Replaces records 0, 4, 8 and so on, whatever their kind, but keeps their messages; the
    // others stay identical to the read mix.
    if (mix == Mix::prune && i % 4 == 0) {
      record.kind = Kind::one_time;
      record.due = false;
      record.month = 6;
      record.day = 1;
    }
    (file += line_of(dialect, record)) += '\n';
  }
  return file;
}

}  // namespace lunarcal_bench
