// The command line: options that begin with "--", then "[-w]" alone, or
// "[-w] [-i] year month day [hour]".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/solar_date.h"

namespace lunarcal {

inline constexpr std::string_view USAGE_LINE =
    "usage: lunarcal [--text] [--file PATH] [-w] [-i] [year month day [hour]]\n"
    "       lunarcal --month [--monday] [year month] | --year [year]\n"
    "       lunarcal --days N [--json] [-i] [year month day] | --json | --quiet\n"
    "       lunarcal --ics [--years N] [--festivals] [-i] [year month day]\n"
    "       lunarcal --check [--file PATH]\n";

// The agenda of --days covers 1 to this many days: ten years.
inline constexpr int MAX_AGENDA_DAYS = 3660;
// The export of --ics covers this many years unless told, and at most the
// years of the lunar calendar.
inline constexpr int DEFAULT_EXPORT_YEARS = 10;
inline constexpr int MAX_EXPORT_YEARS = 202;

struct DateArguments {
  SolarDate date;                // Gregorian, or lunar with lunar_input
  std::int16_t local_hour = 0;   // 0 when no hour is given
  bool lunar_input = false;
};

struct CommandLine {
  bool winter_time = false;                   // "-w" was given
  std::optional<DateArguments> date;          // empty: report today at the clock hour
  bool usage_error = false;                   // options left fewer than three date numbers

  bool help = false;                          // --help
  bool version = false;                       // --version
  bool plain_text = false;                    // --text
  // --quiet: plain text with the due reminders and the day's festival or
  // memorial lines only; nothing at all when there are none.
  bool quiet = false;
  bool check = false;                         // --check: the problems of the reminder file
  std::optional<int> agenda_days;             // --days N: what falls on the next N days
  bool json = false;                          // --json: JSON Lines for scripts
  bool ical = false;                          // --ics: an iCalendar file of the reminders
  int export_years = DEFAULT_EXPORT_YEARS;    // --years N
  bool festivals = false;                     // --festivals: the calendar's own days too
  bool leap_month = false;                    // --leap: the lunar date of -i is in a leap month
  std::optional<std::string> reminder_file;   // --file PATH

  // The calendar page instead of the report.
  enum class Page { none, month, year };
  Page page = Page::none;                      // --month, --year
  bool monday_first = false;                  // --monday
  std::optional<int> page_year;               // given with --month YEAR MONTH or --year YEAR
  std::optional<int> page_month;
  // A word beginning with "--" that is no option, or an option without its
  // value: the message for it, "unknown option '--frobnicate'".
  std::optional<std::string> option_error;
};

// Reads the arguments behind the program name. Words that begin with "--"
// are options while they stand before the date ("--" alone ends them); "-w"
// and "-i" may stand among them. The other words are read as before: with
// fewer than three, only a first "-w" counts; otherwise "-w" and "-i" are
// options only at the front and in that order, and everything else is read
// as a number.
CommandLine parse_command_line(const std::vector<std::string_view>& args);

}  // namespace lunarcal
