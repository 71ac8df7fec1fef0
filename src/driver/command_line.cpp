#include "driver/command_line.h"

#include "text/decimal_number.h"

namespace lunarcal {
namespace {

// The words of the old command line, read as ever.
void parse_date_words(const std::vector<std::string_view>& args, CommandLine& line) {
  if (args.size() < 3) {
    line.winter_time = !args.empty() && args[0] == "-w";
    return;
  }
  std::size_t p = 0;
  if (args[p] == "-w") {
    line.winter_time = true;
    ++p;
  }
  DateArguments date;
  if (args[p] == "-i") {
    date.lunar_input = true;
    ++p;
  }
  if (p + 3 > args.size()) {
    line.usage_error = true;
    return;
  }
  date.date = SolarDate{decimal_value(args[p]), decimal_value(args[p + 1]), decimal_value(args[p + 2])};
  if (p + 3 < args.size()) date.local_hour = decimal_value(args[p + 3]);
  line.date = date;
}

// Takes the option args[i]; returns how many words it used.
std::size_t parse_option(const std::vector<std::string_view>& args, std::size_t i, CommandLine& line) {
  const std::string_view word = args[i];
  const std::size_t equals = word.find('=');
  const std::string_view name = word.substr(0, equals);
  if (name == "--file") {
    if (equals != std::string_view::npos) {
      line.reminder_file = std::string(word.substr(equals + 1));
      return 1;
    }
    if (i + 1 < args.size()) {
      line.reminder_file = std::string(args[i + 1]);
      return 2;
    }
    line.option_error = "option '--file' needs a file name";
    return 1;
  }
  if (name == "--year") {
    line.page = CommandLine::Page::year;
    if (equals != std::string_view::npos) {
      line.page_year = decimal_value(word.substr(equals + 1));
      return 1;
    }
    if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
      line.page_year = decimal_value(args[i + 1]);
      return 2;
    }
    return 1;
  }
  if (word == "--month") {
    line.page = CommandLine::Page::month;
    return 1;
  }
  bool* const flag = word == "--help"      ? &line.help
                     : word == "--version" ? &line.version
                     : word == "--text"    ? &line.plain_text
                     : word == "--monday"  ? &line.monday_first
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
    if (word == "--") {
      ++i;
      break;
    }
    if (word.starts_with("--")) {
      i += parse_option(args, i, line);
    } else if (word == "-w" || word == "-i") {
      date_words.push_back(word);
      ++i;
    } else {
      break;
    }
  }
  date_words.insert(date_words.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (line.page == CommandLine::Page::month) {
    // --month alone, or --month YEAR MONTH.
    if (date_words.size() == 2) {
      line.page_year = decimal_value(date_words[0]);
      line.page_month = decimal_value(date_words[1]);
    } else if (!date_words.empty()) {
      line.usage_error = true;
    }
    return line;
  }
  if (line.page == CommandLine::Page::year) {
    if (!date_words.empty()) line.usage_error = true;
    return line;
  }
  parse_date_words(date_words, line);
  return line;
}

}  // namespace lunarcal
