// The system clock, read once per run.
#pragma once

#include <cstdint>

#include "calendar/solar_date.h"

namespace lunarcal {

struct ClockTime {
  std::uint8_t hour = 0;        // [0, 23]
  std::uint8_t minute = 0;      // [0, 59]
  std::uint8_t second = 0;      // [0, 59]
  std::uint8_t hundredths = 0;  // [0, 99]
};

// The date and the time of one reading of the clock, so that the two agree
// also at midnight.
struct ClockReading {
  SolarDate date;
  ClockTime time;
  int utc_offset_seconds = 0;  // of the local time zone at that instant, east positive
};

// Reads the real-time clock in local time.
ClockReading read_clock();

}  // namespace lunarcal
