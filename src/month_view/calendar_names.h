// The names that a calendar page shows, in English and in Chinese: months
// and weekdays, lunar days and months, festivals and solar terms.
#pragma once

#include <string>
#include <string_view>

#include "calendar/calendar_days.h"
#include "month_view/page_language.h"

namespace lunarcal {

// "September 2026", "2026年9月". Preconditions: month in [1, 12].
std::string month_title(PageLanguage language, int year, int month);

// The lunar year or years a page spans: "Lunar year 2026", "Lunar years
// 2026-2027"; "农历丙午年", "农历丙午年至丁未年".
std::string lunar_years_title(PageLanguage language, int first_year, int last_year);

// Short weekday names, 0 = Sunday: "Sun", "周日".
std::string_view weekday_heading(PageLanguage language, int weekday);

// What stands under a day: its lunar day (" 2", "16", "十六"), or on the first day
// of a lunar month the month's name ("Month 8", "八月"; "Leap 5", "闰五月").
std::string lunar_day_label(PageLanguage language, int month, int day, bool leap_month);

// A lunar date in a line of its own: "12-07", "leap 06-03"; "腊月初七",
// "闰六月初三".
std::string lunar_date_name(PageLanguage language, int month, int day, bool leap_month);

// The festivals a page marks, by ordinary lunar month and day; New Year's
// Eve is the last day of the twelfth month.
std::string_view festival_name(PageLanguage language, int lunar_month, int lunar_day, int month_length);

// Solar term 1 (Minor Cold) to 24 (Winter Solstice).
std::string_view solar_term_name(PageLanguage language, int term);

// What falls on a day besides the records: its festival, traditional day or
// New Year's Eve (on a day of an ordinary month only) and its solar term;
// empty where there is none.
struct DayNames {
  std::string_view festival;
  std::string_view solar_term;
};
DayNames day_names(PageLanguage language, const CalendarDay& day);

}  // namespace lunarcal
