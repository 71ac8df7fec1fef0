// The festivals and traditional days of the lunar calendar, by ordinary
// lunar month and day (never a day of a leap month): the one table that the
// announcements, the pages, the agenda and the export name them from.
#pragma once

#include <array>
#include <optional>

namespace lunarcal {

enum class FestivalDay {
  new_year,         // 1/1
  lantern,          // 1/15
  dragon_boat,      // 5/5
  sixth_month,      // 6/1
  double_seventh,   // 7/7
  ghost,            // 7/15
  mid_autumn,       // 8/15
  double_ninth,     // 9/9
  laba,             // 12/8
  little_new_year,  // 12/23
  new_years_eve,    // the last day of the twelfth month
};

struct FestivalDate {
  FestivalDay festival;
  int lunar_month;
  int lunar_day;
};

inline constexpr std::array<FestivalDate, 10> FESTIVAL_DATES{{
    {FestivalDay::new_year, 1, 1},
    {FestivalDay::lantern, 1, 15},
    {FestivalDay::dragon_boat, 5, 5},
    {FestivalDay::sixth_month, 6, 1},
    {FestivalDay::double_seventh, 7, 7},
    {FestivalDay::ghost, 7, 15},
    {FestivalDay::mid_autumn, 8, 15},
    {FestivalDay::double_ninth, 9, 9},
    {FestivalDay::laba, 12, 8},
    {FestivalDay::little_new_year, 12, 23},
}};

// The festival of day `lunar_day` of the ordinary month `lunar_month`, whose
// length is `month_length` (0 where it is not known: then New Year's Eve is
// never found).
constexpr std::optional<FestivalDay> festival_on(int lunar_month, int lunar_day, int month_length = 0) {
  if (lunar_month == 12 && month_length != 0 && lunar_day == month_length) return FestivalDay::new_years_eve;
  for (const FestivalDate& date : FESTIVAL_DATES)
    if (date.lunar_month == lunar_month && date.lunar_day == lunar_day) return date.festival;
  return std::nullopt;
}

}  // namespace lunarcal
