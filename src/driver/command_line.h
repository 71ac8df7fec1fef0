// The command line: "[-w]" alone, or "[-w] [-i] year month day [hour]".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calendar/solar_date.h"

namespace lunarcal {

inline constexpr std::string_view USAGE_LINE = "usage: lunarcal [-w] [-i] year month day [hour]\n";

struct DateArguments {
  SolarDate date;                // Gregorian, or lunar with lunar_input
  std::int16_t local_hour = 0;   // 0 when no hour is given
  bool lunar_input = false;
};

struct CommandLine {
  bool winter_time = false;                   // "-w" was given
  std::optional<DateArguments> date;          // empty: report today at the clock hour
  bool usage_error = false;                   // options left fewer than three date numbers
};

// Reads the arguments behind the program name. With fewer than three, only a
// first "-w" counts; otherwise "-w" and "-i" are options only at the front
// and in that order, and everything else is read as a number.
CommandLine parse_command_line(const std::vector<std::string_view>& args);

}  // namespace lunarcal
