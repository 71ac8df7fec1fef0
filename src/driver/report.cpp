#include "driver/report.h"

#include <string>

#include "text/format_text.h"

namespace lunarcal {

namespace {

// Appends month, day and year as "%02d-%02d-%04d" puts them.
void append_date(std::string& out, int month, int day, int year) {
  append_zero_padded(out, month, 2);
  out += '-';
  append_zero_padded(out, day, 2);
  out += '-';
  append_zero_padded(out, year, 4);
}

// Appends a time of day as "%02d:%02d:%02d.%02d" puts it.
void append_time(std::string& out, int hour, int minute, int second, int hundredths) {
  append_zero_padded(out, hour, 2);
  out += ':';
  append_zero_padded(out, minute, 2);
  out += ':';
  append_zero_padded(out, second, 2);
  out += '.';
  append_zero_padded(out, hundredths, 2);
}

}  // namespace

// The report lines are put together without a format: a run prints little
// else, and its start-up is most of its time.
std::string date_line(const SolarDate& date, const DaySummary& summary) {
  const LunarDate& lunar = summary.lunar_date;
  std::string line = "Solar : ";
  append_date(line, date.month, date.day, date.year);
  line += ";         Lunar : ";
  append_date(line, lunar.month, lunar.day, lunar.year);
  line += ";   ";
  line += summary.weekday_name;
  line += '\n';
  return line;
}

std::string time_line(int local_hour, const ClockTime& clock, int beijing_minute,
                      const DaySummary& summary, bool summer_time) {
  std::string line = "Local Time: ";
  append_time(line, local_hour, clock.minute, clock.second, clock.hundredths);
  line += summer_time ? ";    Beijing Summer Time:  " : ";    Beijing Winter Time:  ";
  line += summary.beijing_weekday_name;
  line += ", ";
  append_time(line, summary.beijing_hour, beijing_minute, clock.second, clock.hundredths);
  line += '\n';
  return line;
}

}  // namespace lunarcal
