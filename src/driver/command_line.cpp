/*
 * Turns the argument words into one CommandLine in two passes. The first takes the options at the
 * front and stops at "--" or at the first word that is none; the words left go to the reader for a
 * month page or for a date. Nothing is printed here: a mistake is left in option_error or
 * usage_error for the caller to report. Dates and page months are not checked against the
 * calendar, only the hour has its range tested at the end.
 */
#include "driver/command_line.h"

#include "text/decimal_number.h"

#include <utility>

namespace lunarcal {
namespace {

// A date written YYYY-MM-DD (one or two digits for the month and the day).
std::optional<SolarDate> iso_date(std::string_view word) {
  const std::size_t first = word.find('-');
  const std::size_t second = first == std::string_view::npos ? first : word.find('-', first + 1);
  // The year takes exactly four characters, so 27-2-1 is no date. A third dash ends up in the day,
  // which then fails the digit test. The ranges are not tested: 2027-13-45 passes.
  if (first != 4 || second == std::string_view::npos) return std::nullopt;
  const std::string_view year = word.substr(0, first), month = word.substr(first + 1, second - first - 1),
                         day = word.substr(second + 1);
  if (!is_digits(year) || !is_digits(month) || !is_digits(day) || month.size() > 2 || day.size() > 2)
    return std::nullopt;
  return SolarDate{decimal_value(year), decimal_value(month), decimal_value(day)};
}

// The words of the old command line, read as ever, and a date written
// YYYY-MM-DD [hour] behind the options.
void parse_date_words(const std::vector<std::string_view>& args, CommandLine& line) {
  // p counts the words taken so far: "-w" counts only as the first word, "-i" only first or right
  // behind "-w".
  std::size_t p = 0;
  const bool winter = !args.empty() && args[0] == "-w";
  p += winter ? 1 : 0;
  const bool lunar = p < args.size() && args[p] == "-i";
  p += lunar ? 1 : 0;
  // Tried before the word counts below, which would take "2027-02-01 5" for too few words and
  // report today instead.
  if (p < args.size() && args.size() - p <= 2) {
    if (const std::optional<SolarDate> date = iso_date(args[p])) {
      line.winter_time = winter;
      line.date = DateArguments{*date, 0, lunar};
      if (p + 1 < args.size()) line.date->local_hour = decimal_value(args[p + 1]);
      return;
    }
  }
  // The count includes "-w" and "-i". With fewer than three words the date stays empty, which
  // means today, and the words other than "-w" have no effect.
  if (args.size() < 3) {
    line.winter_time = winter;
    return;
  }
  line.winter_time = winter;
  // Three words or more, but the options used some of them: "-w 5 6" has p = 1, and 1 + 3 is past
  // its 3 words.
  if (p + 3 > args.size()) {
    line.usage_error = true;
    return;
  }
  DateArguments date;
  date.lunar_input = lunar;
  date.date = SolarDate{decimal_value(args[p]), decimal_value(args[p + 1]), decimal_value(args[p + 2])};
  if (p + 3 < args.size()) date.local_hour = decimal_value(args[p + 3]);
  line.date = date;
}

// The year and month of --month: "YEAR MONTH", or "MONTH YEAR" as cal takes
// them where the numbers tell the order.
void parse_month_page(const std::vector<std::string_view>& words, CommandLine& line) {
  // Year and month both stay empty, which the page code takes as the current month.
  if (words.empty()) return;
  if (words.size() != 2 || !is_digits(words[0]) || !is_digits(words[1])) {
    line.option_error = "option '--month' takes a year and a month, as in --month 2027 2, or nothing for this month";
    return;
  }
  int year = decimal_value(words[0]), month = decimal_value(words[1]);
  // "2 2027" is turned into year 2027, month 2. "2 3" does not tell the order and stays year 2,
  // month 3.
  if (year >= 1 && year <= 12 && month > 12) std::swap(year, month);
  line.page_year = year;
  line.page_month = month;
}

// Takes the option args[i]; returns how many words it used.
std::size_t parse_option(const std::vector<std::string_view>& args, std::size_t i, CommandLine& line) {
  const std::string_view word = args[i];
  const std::size_t equals = word.find('=');
  // Without a '=' the position is npos, and substr gives the whole word.
  const std::string_view name = word.substr(0, equals);
  if (name == "--file") {
    if (equals != std::string_view::npos) {
      line.reminder_file = std::string(word.substr(equals + 1));
      return 1;
    }
    // The next word is the path whatever it looks like, even one that begins with "-".
    if (i + 1 < args.size()) {
      line.reminder_file = std::string(args[i + 1]);
      return 2;
    }
    line.option_error = "option '--file' needs a file name";
    return 1;
  }
  if (name == "--year") {
    line.page = CommandLine::Page::year;
    const bool attached = equals != std::string_view::npos;
    // The year is optional, so a next word that begins with "-" is left to be read as an option:
    // "--year --monday" asks for this year.
    const bool follows = !attached && i + 1 < args.size() && !args[i + 1].starts_with("-");
    if (!attached && !follows) return 1;
    const std::string_view year = attached ? word.substr(equals + 1) : args[i + 1];
    if (is_digits(year))
      line.page_year = decimal_value(year);
    else if (!line.option_error)
      line.option_error = "option '--year' takes a year, as in --year 2027, or nothing for this year";
    return attached ? 1 : 2;
  }
  if (name == "--days" || name == "--years") {
    const bool days = name == "--days";
    const bool attached = equals != std::string_view::npos;
    const std::string_view value = attached ? word.substr(equals + 1) : i + 1 < args.size() ? args[i + 1] : "";
    const int most = days ? MAX_AGENDA_DAYS : MAX_EXPORT_YEARS;
    // The length is tested before the value is used, so at most four digits count here: "0030" is
    // taken as 30, "00030" is refused.
    if (is_digits(value) && value.size() <= 4 && decimal_value(value) >= 1 && decimal_value(value) <= most) {
      if (days)
        line.agenda_days = decimal_value(value);
      else
        line.export_years = decimal_value(value);
    } else if (!line.option_error) {
      line.option_error = "option '" + std::string(name) + "' takes a number of " + (days ? "days" : "years") +
                          " from 1 to " + std::to_string(most) + (days ? ", as in --days 30" : ", as in --years 10");
    }
    // A refused value is used up as well, so that it is not read again as part of the date.
    return attached || i + 1 >= args.size() ? 1 : 2;
  }
  // Compared as a whole word, so "--month=2027" is an unknown option. The numbers behind it are
  // not taken here; they reach parse_month_page with the date words.
  if (word == "--month") {
    line.page = CommandLine::Page::month;
    return 1;
  }
  // These take no value, and the whole word must match: "--json=1" leaves the pointer null and is
  // reported as unknown.
  bool* const flag = word == "--help"      ? &line.help
                     : word == "--version" ? &line.version
                     : word == "--text"    ? &line.plain_text
                     : word == "--quiet"   ? &line.quiet
                     : word == "--monday"  ? &line.monday_first
                     : word == "--check"   ? &line.check
                     : word == "--json"    ? &line.json
                     : word == "--ics"     ? &line.ical
                     : word == "--festivals" ? &line.festivals
                     : word == "--leap"    ? &line.leap_month
                                           : nullptr;
  if (flag != nullptr) {
    *flag = true;
    return 1;
  }
  if (!line.option_error) line.option_error = "unknown option '" + std::string(word) + "'";
  return 1;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  CommandLine line;
  std::vector<std::string_view> date_words;
  std::size_t i = 0;
  while (i < args.size()) {
    const std::string_view word = args[i];
    // Must come before the test for a "--" prefix, which "--" alone would pass too.
    if (word == "--") {
      ++i;
      break;
    }
    if (word.starts_with("--")) {
      i += parse_option(args, i, line);
    } else if (word == "-h") {
      line.help = true;
      ++i;
    } else if (word == "-w" || word == "-i") {
      // Passed on in the order given, because parse_date_words depends on that order.
      date_words.push_back(word);
      ++i;
    } else {
      break;
    }
  }
  const bool ended = i > 0 && args[i - 1] == "--";
  if (line.page != CommandLine::Page::none && !ended) {
    // A page takes its options behind its numbers too.
    for (; i < args.size(); ++i) {
      if (args[i] == "--") {
        ++i;
        break;
      }
      if (args[i].starts_with("--")) {
        // One less than the words used, since the loop's own ++i adds the last: "--file PATH" uses
        // two and moves i by one here.
        i += parse_option(args, i, line) - 1;
      } else {
        date_words.push_back(args[i]);
      }
    }
  }
  // Everything from the first word that is no option, or from behind "--". For a page the loop
  // above has mostly used these up already.
  date_words.insert(date_words.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  // Both kinds of page return before the checks on hour, --days and --leap below, which concern a
  // date.
  if (line.page == CommandLine::Page::month) {
    parse_month_page(date_words, line);
    return line;
  }
  // parse_option has already taken the year, so a word left over is one too many, as in "--year
  // 2027 2".
  if (line.page == CommandLine::Page::year) {
    if (!date_words.empty() && !line.option_error)
      line.option_error = "option '--year' takes a year, as in --year 2027, or nothing for this year";
    return line;
  }
  parse_date_words(date_words, line);
  // These checks leave an earlier message in place. An hour of 0 cannot be told from none given,
  // so it passes here.
  if (line.agenda_days && line.date && line.date->local_hour != 0 && !line.option_error)
    line.option_error = "option '--days' takes a day without an hour, as in --days 30 2027 2 1";
  if (line.date && (line.date->local_hour < 0 || line.date->local_hour > 23) && !line.option_error)
    line.option_error = "the hour must be from 0 to 23";
  // A leap month exists only in the lunar calendar, so a date must be given and given with "-i".
  if (line.leap_month && !(line.date && line.date->lunar_input) && !line.option_error)
    line.option_error = "option '--leap' names a day of a leap month with -i, as in -i --leap 2025 6 1";
  return line;
}

}  // namespace lunarcal
