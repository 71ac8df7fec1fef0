#include "calendar/occurrences.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/solar_term_table.h"
#include "support/data_files.h"

namespace lunarcal {
namespace {

LunarDayOffset offset_of(int year, int month, int day) {
  return lunar_day_offset(SolarDate{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                                    static_cast<std::int16_t>(day)});
}

ReportedDayCalendar calendar_at(LunarDayOffset offset) { return reported_day_calendar(solar_date_from_offset(offset)); }

// A day of the lunar calendar as the data file gives it, decoded on its own.
struct DataDay {
  int month = 0;  // the ordinary month, or 0 in a leap month
  int day = 0;
  int month_length = 0;
};

// Every day of the table from the New Year dates and month packings of the
// data file.
std::vector<DataDay> data_file_days() {
  std::vector<DataDay> days;
  for (const std::string& line : data_file_lines("lunar-years-1900-2100.txt")) {
    std::istringstream fields(line);
    int year = 0;
    std::string hex, new_year;
    fields >> year >> hex >> new_year;
    const unsigned long record = std::stoul(hex, nullptr, 16);
    const int leap = static_cast<int>(record % 16);
    EXPECT_EQ(static_cast<LunarDayOffset>(days.size()),
              offset_of(std::stoi(new_year.substr(0, 4)), std::stoi(new_year.substr(5, 2)), std::stoi(new_year.substr(8, 2))))
        << year;
    for (int m = 1; m <= 12; ++m) {
      const int length = (record >> (16 - m)) % 2 == 1 ? 30 : 29;
      for (int d = 1; d <= length; ++d) days.push_back({m, d, length});
      if (m == leap) {
        const int leap_length = (record >> 16) % 2 == 1 ? 30 : 29;
        for (int d = 1; d <= leap_length; ++d) days.push_back({0, d, leap_length});
      }
    }
  }
  return days;
}

TEST(LunarYearlyDay, EveryDayOfTheTableAgreesWithTheDataFile) {
  const std::vector<DataDay> days = data_file_days();
  ASSERT_EQ(static_cast<LunarDayOffset>(days.size()), LAST_LUNAR_OFFSET + 1);
  // The days on which "L<m> <d> 0" is due, by the data file: day d of the
  // ordinary month m, day 30 folded onto the last day of a month of 29.
  std::map<std::pair<int, int>, std::set<LunarDayOffset>> expected;
  for (LunarDayOffset t = 0; t <= LAST_LUNAR_OFFSET; ++t) {
    const DataDay& day = days[static_cast<std::size_t>(t)];
    if (day.month == 0) continue;
    expected[{day.month, day.day}].insert(t);
    if (day.day == 29 && day.month_length == 29) expected[{day.month, 30}].insert(t);
  }
  // Walking every day: each ordinary day is its own next day, a leap month's never.
  for (LunarDayOffset t = 0; t <= LAST_LUNAR_OFFSET; ++t) {
    const DataDay& day = days[static_cast<std::size_t>(t)];
    const ReportedDayCalendar calendar = calendar_at(t);
    if (day.month == 0) {
      ASSERT_NE(next_lunar_yearly_day(calendar, days[static_cast<std::size_t>(t - day.day)].month, day.day), t) << t;
    } else {
      ASSERT_EQ(next_lunar_yearly_day(calendar, day.month, day.day), t) << t;
    }
  }
  // And from every day due, the next one due: exactly the expected days.
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= 30; ++d) {
      std::set<LunarDayOffset> due;
      for (std::optional<LunarDayOffset> next = next_lunar_yearly_day(calendar_at(0), m, d); next;
           next = *next < LAST_LUNAR_OFFSET ? next_lunar_yearly_day(calendar_at(*next + 1), m, d) : std::nullopt)
        due.insert(*next);
      EXPECT_EQ(due, expected[std::make_pair(m, d)]) << m << "/" << d;
    }
  }
}

TEST(LunarMonthlyDay, OneDayInEveryLunarMonth) {
  const std::vector<DataDay> days = data_file_days();
  std::set<LunarDayOffset> first_days, last_days;
  for (LunarDayOffset t = 0; t <= LAST_LUNAR_OFFSET; ++t) {
    const DataDay& day = days[static_cast<std::size_t>(t)];
    if (day.day == 1) first_days.insert(t);
    if (day.day == day.month_length) last_days.insert(t);
  }
  for (const auto& [d, expected] : {std::pair{1, first_days}, std::pair{30, last_days}}) {
    std::set<LunarDayOffset> due;
    for (std::optional<LunarDayOffset> next = next_lunar_monthly_day(calendar_at(0), d); next;
         next = *next < LAST_LUNAR_OFFSET ? next_lunar_monthly_day(calendar_at(*next + 1), d) : std::nullopt)
      due.insert(*next);
    EXPECT_EQ(due, expected) << d;
  }
}

TEST(SolarTermDay, TermsOfTheDataFile) {
  int years = 0;
  for (const std::string& line : data_file_lines("solar-terms-1900-2100.txt")) {
    std::istringstream fields(line);
    int year = 0;
    fields >> year;
    for (int term = 1; term <= 24; ++term) {
      int day = 0;
      fields >> day;
      const SolarDate expected{static_cast<std::int16_t>(year), static_cast<std::int16_t>((term + 1) / 2),
                               static_cast<std::int16_t>(day)};
      EXPECT_EQ(solar_term_date(year, term), expected) << year << " term " << term;
    }
    ++years;
  }
  EXPECT_EQ(years, 201);
  // Counted from a day: that day itself, else the next year's.
  const ReportedDayCalendar solstice = reported_day_calendar({2026, 12, 22});
  EXPECT_EQ(next_solar_term_day(solstice, 24), offset_of(2026, 12, 22));
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2026, 12, 23}), 24), offset_of(2027, 12, 22));
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2026, 4, 6}), 7), offset_of(2027, 4, 5));
  // The last terms inside the lunar calendar: Minor Cold and Major Cold of January 2101.
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2100, 12, 31}), 1), offset_of(2101, 1, 5));
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2101, 1, 5}), 1), offset_of(2101, 1, 5));
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2101, 1, 6}), 1), std::nullopt);
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2101, 1, 19}), 2), offset_of(2101, 1, 20));
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2101, 1, 21}), 2), std::nullopt);
  EXPECT_EQ(next_solar_term_day(reported_day_calendar({2100, 12, 31}), 3), std::nullopt);
  EXPECT_EQ(next_solar_term_day(solstice, 0), std::nullopt);
  EXPECT_EQ(next_solar_term_day(solstice, 25), std::nullopt);
}

// The table made once for a reported day answers as the functions do, for
// every month and day they are asked for, on days around month and year ends
// and leap days, at the start of the day count, and on days that no month
// has, which a reading may still be asked for.
TEST(GregorianDistances, TheTableOfDistancesAnswersAsTheFunctions) {
  constexpr int MOST_SINCE = 31;
  for (const SolarDate date : {SolarDate{1995, 6, 15}, SolarDate{2026, 12, 31}, SolarDate{2027, 1, 1},
                               SolarDate{2027, 1, 20}, SolarDate{2028, 2, 29}, SolarDate{2028, 3, 1},
                               SolarDate{2027, 2, 28}, SolarDate{2029, 3, 31}, SolarDate{2028, 1, 31},
                               SolarDate{2100, 12, 31}, SolarDate{1900, 1, 30}, SolarDate{1201, 1, 12},
                               SolarDate{1995, 6, 0}, SolarDate{1995, 6, -5}, SolarDate{1995, 6, 31},
                               SolarDate{1995, 12, 127}, SolarDate{2027, 2, 29}}) {
    const ReportedDayCalendar calendar = reported_day_calendar(date);
    const DayDistances distances = day_distances(calendar, MOST_SINCE);
    const std::string on = std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
    for (int month = -1; month <= 14; ++month)
      for (int day = -1; day <= 33; ++day) {
        ASSERT_EQ(dated_days_ahead(distances, month, day), days_to_dated_day(calendar, month, day))
            << on << ": " << month << "/" << day;
        const std::optional<int> since = days_since(calendar, month, day);
        ASSERT_EQ(recent_days_since(distances, month, day), since && *since <= MOST_SINCE ? since : std::nullopt)
            << on << ": " << month << "/" << day;
      }
    for (int day = -1; day <= 33; ++day)
      ASSERT_EQ(monthly_days_ahead(distances, day), days_to_monthly_day(date, day)) << on << ": " << day;
  }
}

TEST(GregorianDistances, AcrossMonthAndYearEnds) {
  const ReportedDayCalendar december_29 = reported_day_calendar({2026, 12, 29});
  EXPECT_EQ(days_into_next_month(december_29, 1, 1), 3);
  EXPECT_EQ(days_into_next_month(december_29, 2, 1), std::nullopt);   // not the next month
  EXPECT_EQ(days_into_next_month(december_29, 12, 30), std::nullopt);  // this month
  EXPECT_EQ(days_into_next_month(reported_day_calendar({2028, 1, 31}), 2, 29), 29);  // a leap year
  EXPECT_EQ(days_into_next_month(reported_day_calendar({2027, 1, 31}), 2, 29), std::nullopt);

  const ReportedDayCalendar january_1 = reported_day_calendar({2027, 1, 1});
  EXPECT_EQ(days_since(january_1, 12, 31), 1);
  EXPECT_EQ(days_since(january_1, 12, 1), 31);
  EXPECT_EQ(days_since(january_1, 1, 1), 0);
  EXPECT_EQ(days_since(reported_day_calendar({2027, 3, 1}), 1, 30), 30);  // February has 28 days
  EXPECT_EQ(days_since(january_1, 2, 30), std::nullopt);
  EXPECT_EQ(days_since(january_1, 13, 1), std::nullopt);
}

}  // namespace
}  // namespace lunarcal
