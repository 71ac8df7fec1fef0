#include "driver/report.h"

#include <string>

#include "text/format_text.h"

namespace lunarcal {

std::string date_line(const SolarDate& date, const DaySummary& summary) {
  const LunarDate& lunar = summary.lunar_date;
  return format_text("Solar : %02d-%02d-%04d;         Lunar : %02d-%02d-%04d;   %s\n", date.month,
                     date.day, date.year, lunar.month, lunar.day, lunar.year,
                     std::string(summary.weekday_name).c_str());
}

std::string time_line(int local_hour, const ClockTime& clock, int beijing_minute,
                      const DaySummary& summary, bool summer_time) {
  return format_text("Local Time: %02d:%02d:%02d.%02d;   ", local_hour, clock.minute, clock.second,
                     clock.hundredths) +
         format_text(" Beijing %s Time:  %s, %02d:%02d:%02d.%02d\n", summer_time ? "Summer" : "Winter",
                     std::string(summary.beijing_weekday_name).c_str(), summary.beijing_hour,
                     beijing_minute, clock.second, clock.hundredths);
}

}  // namespace lunarcal
