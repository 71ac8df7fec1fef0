#include "driver/command_line.h"

#include "text/decimal_number.h"

namespace lunarcal {

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  CommandLine line;
  if (args.size() < 3) {
    line.winter_time = !args.empty() && args[0] == "-w";
    return line;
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
    return line;
  }
  date.date = SolarDate{decimal_value(args[p]), decimal_value(args[p + 1]), decimal_value(args[p + 2])};
  if (p + 3 < args.size()) date.local_hour = decimal_value(args[p + 3]);
  line.date = date;
  return line;
}

}  // namespace lunarcal
