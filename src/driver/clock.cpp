/*
 * Takes one reading of the real-time clock and lets localtime_r split it into local date, time of
 * day and UTC offset, so that the fields all describe the same instant.
 */
#include "driver/clock.h"

#include <ctime>

namespace lunarcal {

ClockReading read_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  ClockReading reading;
  // tm_year counts from 1900 and tm_mon from 0.
  reading.date = SolarDate{static_cast<std::int16_t>(local.tm_year + 1900),
                           static_cast<std::int16_t>(local.tm_mon + 1),
                           static_cast<std::int16_t>(local.tm_mday)};
  reading.time.hour = static_cast<std::uint8_t>(local.tm_hour);
  reading.time.minute = static_cast<std::uint8_t>(local.tm_min);
  // A leap second shows as second 59.
  reading.time.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  // Cut off, not rounded: 999,999,999 ns gives 99, never 100.
  reading.time.hundredths = static_cast<std::uint8_t>(now.tv_nsec / 10'000'000);
  reading.utc_offset_seconds = static_cast<int>(local.tm_gmtoff);
  return reading;
}

}  // namespace lunarcal
