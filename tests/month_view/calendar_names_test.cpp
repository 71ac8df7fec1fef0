/*
 * Pins the words of a month page in its languages: which language the locale variables select, how
 * lunar days, festivals, solar terms, titles and weekdays read in it, and which months the lunar
 * table covers. Each test calls free functions with plain values and compares the result, so the
 * tests share no state and can run in any order. Most walk a local table of cases and print the
 * failing input beside the difference. A changed wording, character or number in the tested
 * functions has to be changed here too.
 */
#include "month_view/calendar_names.h"

#include <gtest/gtest.h>

#include "month_view/month_page.h"
#include "month_view/page_language.h"

namespace lunarcal {
namespace {

TEST(PageLanguage, ChineseWhereTheFirstSetLocaleVariableBeginsWithZh) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    PageLanguage expected;
  };
  // The first variable that is neither null nor empty decides alone, even when a later one is
  // Chinese: "C" in LC_ALL gives English although LANG is zh_CN. TW, HK and MO select the
  // traditional characters, CN and SG the simplified ones. The match is case-sensitive, so "ZH_CN"
  // stays English.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, PageLanguage::english},
      {nullptr, nullptr, "zh_CN.UTF-8", PageLanguage::chinese},
      {"", "", "zh_TW.UTF-8", PageLanguage::traditional_chinese},     // empty ones do not count
      {"C", nullptr, "zh_CN.UTF-8", PageLanguage::english},  // LC_ALL wins
      {nullptr, "zh_HK", "en_GB.UTF-8", PageLanguage::traditional_chinese},
      {nullptr, nullptr, "zh_MO.UTF-8", PageLanguage::traditional_chinese},
      {nullptr, nullptr, "zh_SG.UTF-8", PageLanguage::chinese},
      {"en_US.UTF-8", "zh_CN", "zh_CN", PageLanguage::english},
      {nullptr, nullptr, "ZH_CN", PageLanguage::english},
      {nullptr, nullptr, "C.UTF-8", PageLanguage::english},
  };
  for (const Case& c : cases)
    EXPECT_EQ(page_language(c.lc_all, c.lc_messages, c.lang), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
}

// On day 1 the label is the name of the month, on other days the number of the day. The leap flag
// therefore shows on day 1 alone: leap month 5 gives "Leap 5" on its first day but a plain "17" on
// day 17.
TEST(CalendarNames, LunarDaysAndTheMonthsOnTheirFirstDays) {
  struct Case {
    int month, day;
    bool leap;
    const char* chinese;
    const char* english;
  };
  // The days sit where the Chinese numerals change their form: 初 up to 10, 十 up to 19, 廿 from 21,
  // with 二十 and 三十 on their own. English numbers are padded to two places, so day 2 is " 2".
  const Case cases[] = {
      {3, 2, false, "初二", " 2"},   {3, 10, false, "初十", "10"}, {3, 11, false, "十一", "11"},
      {3, 19, false, "十九", "19"},  {3, 20, false, "二十", "20"}, {3, 21, false, "廿一", "21"},
      {3, 29, false, "廿九", "29"},  {3, 30, false, "三十", "30"}, {5, 17, true, "十七", "17"},
      {1, 1, false, "正月", "Month 1"}, {8, 1, false, "八月", "Month 8"}, {10, 1, false, "十月", "Month 10"},
      {11, 1, false, "冬月", "Month 11"}, {12, 1, false, "腊月", "Month 12"}, {5, 1, true, "闰五月", "Leap 5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lunar_day_label(PageLanguage::chinese, c.month, c.day, c.leap), c.chinese) << c.month << "/" << c.day;
    EXPECT_EQ(lunar_day_label(PageLanguage::english, c.month, c.day, c.leap), c.english) << c.month << "/" << c.day;
  }
}

TEST(CalendarNames, FestivalsIncludingNewYearsEveOnTheLastDayOfEitherLength) {
  struct Case {
    int month, day, month_length;
    const char* english;
    const char* chinese;
    const char* traditional;
  };
  // The month length matters for New Year's Eve: day 29 of month 12 is the eve when the month has
  // 29 days, but gives an empty name when it has 30. Day 30 of month 11 shows that the last day of
  // another month is no eve.
  const Case cases[] = {
      {1, 1, 30, "Chinese New Year's Day", "春节", "春節"},
      {1, 15, 29, "Chinese Lantern Festival", "元宵节", "元宵節"},
      {5, 5, 30, "Dragon Boat Festival", "端午节", "端午節"},
      {6, 1, 29, "Liu4 Yue1 Chu2 Yi1", "六月初一", "六月初一"},
      {7, 7, 30, "Double Seventh Festival", "七夕", "七夕"},
      {7, 15, 29, "Ghost Festival", "中元节", "中元節"},
      {8, 15, 30, "Mid-Autumn Festival", "中秋节", "中秋節"},
      {9, 9, 30, "Double Ninth Festival", "重阳节", "重陽節"},
      {12, 8, 29, "Laba Festival", "腊八节", "臘八節"},
      {12, 23, 30, "Little New Year", "小年", "小年"},
      {12, 29, 29, "New Year's Eve", "除夕", "除夕"},
      {12, 30, 30, "New Year's Eve", "除夕", "除夕"},
      {12, 29, 30, "", "", ""},  // not the last day
      {11, 30, 30, "", "", ""},
      {8, 16, 30, "", "", ""},
      {7, 8, 30, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(festival_name(PageLanguage::english, c.month, c.day, c.month_length), c.english) << c.month << "/" << c.day;
    EXPECT_EQ(festival_name(PageLanguage::chinese, c.month, c.day, c.month_length), c.chinese) << c.month << "/" << c.day;
    EXPECT_EQ(festival_name(PageLanguage::traditional_chinese, c.month, c.day, c.month_length), c.traditional)
        << c.month << "/" << c.day;
  }
  // Solar terms in both sets of characters: term 8 is 谷雨, 穀雨.
  EXPECT_EQ(solar_term_name(PageLanguage::chinese, 8), "谷雨");
  EXPECT_EQ(solar_term_name(PageLanguage::traditional_chinese, 8), "穀雨");
  EXPECT_EQ(solar_term_name(PageLanguage::traditional_chinese, 3), "立春");
  // The year names follow the sixty-year cycle, counted from a year 甲子 such as 1984. For 2026,
  // 2026 - 4 = 2022 leaves 2 by 10 and 6 by 12, which gives 丙 and 午.
  EXPECT_EQ(lunar_years_title(PageLanguage::traditional_chinese, 2026, 2027), "農曆丙午年至丁未年");
  EXPECT_EQ(lunar_day_label(PageLanguage::traditional_chinese, 12, 1, false), "臘月");
  EXPECT_EQ(lunar_day_label(PageLanguage::traditional_chinese, 5, 1, true), "閏五月");
  EXPECT_EQ(weekday_heading(PageLanguage::traditional_chinese, 0), "週日");
}

TEST(CalendarNames, TitlesAndTheFirstAndLastSolarTerms) {
  EXPECT_EQ(month_title(PageLanguage::english, 2027, 2), "February 2027");
  EXPECT_EQ(month_title(PageLanguage::chinese, 2027, 2), "2027年2月");
  EXPECT_EQ(lunar_years_title(PageLanguage::english, 2026, 2027), "Lunar years 2026-2027");
  EXPECT_EQ(lunar_years_title(PageLanguage::chinese, 2026, 2027), "农历丙午年至丁未年");
  // Equal first and last years give one name without 至. 1984 begins a cycle and 1983 ends the one
  // before, so the pair checks the wrap from 癸亥 to 甲子.
  EXPECT_EQ(lunar_years_title(PageLanguage::chinese, 1984, 1984), "农历甲子年");
  EXPECT_EQ(lunar_years_title(PageLanguage::chinese, 1983, 1983), "农历癸亥年");
  EXPECT_EQ(solar_term_name(PageLanguage::english, 1), "Minor Cold");
  EXPECT_EQ(solar_term_name(PageLanguage::chinese, 7), "清明");
  EXPECT_EQ(solar_term_name(PageLanguage::chinese, 24), "冬至");
}

TEST(MonthInLunarTable, TheMonthsWhoseEveryDayTheTableHolds) {
  struct Case {
    int year, month;
    bool inside;
  };
  // Months 0 and 13 are refused, not carried into the neighbouring year: 2026-13 is not taken as
  // January 2027, though that month lies within the table.
  const Case cases[] = {
      {1900, 1, false},  // the table begins on 31 January 1900
      {1900, 2, true},  {2100, 12, true}, {2101, 1, false}, {1899, 12, false},
      {2026, 0, false}, {2026, 13, false}, {2026, 12, true},
  };
  for (const Case& c : cases) EXPECT_EQ(month_in_lunar_table(c.year, c.month), c.inside) << c.year << "-" << c.month;
}

}  // namespace
}  // namespace lunarcal
