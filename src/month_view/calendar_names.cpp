/*
 * Turns the numbers of a calendar day into the words a page shows, in English or in either Chinese
 * script. Fixed names come straight from constant tables as views of string literals, which stay
 * valid for the whole run; names put together from parts are returned as new strings. Months,
 * lunar days and solar terms count from 1 and weekdays from 0, and the tables are indexed without
 * a range check, so callers must pass numbers in range. day_names() joins the festival and solar
 * term lookups for one day.
 */
#include "month_view/calendar_names.h"

#include <array>

#include "calendar/festival_days.h"
#include "text/format_text.h"

namespace lunarcal {
namespace {

constexpr std::array<std::string_view, 12> ENGLISH_MONTHS{"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> ENGLISH_WEEKDAYS{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> CHINESE_WEEKDAYS{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
constexpr std::array<std::string_view, 7> TRADITIONAL_WEEKDAYS{"週日", "週一", "週二", "週三", "週四", "週五", "週六"};

// The empty first entry lets a number from 1 to 10 serve as its own index.
constexpr std::array<std::string_view, 11> CHINESE_DIGITS{"", "一", "二", "三", "四", "五",
                                                          "六", "七", "八", "九", "十"};
// The names of the lunar months: 正月 for the first, 冬月 and 腊月 for the last two.
constexpr std::array<std::string_view, 12> CHINESE_LUNAR_MONTHS{"正月", "二月", "三月", "四月", "五月", "六月",
                                                                "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr std::array<std::string_view, 12> TRADITIONAL_LUNAR_MONTHS{"正月", "二月", "三月", "四月", "五月", "六月",
                                                                    "七月", "八月", "九月", "十月", "冬月", "臘月"};
constexpr std::array<std::string_view, 10> HEAVENLY_STEMS{"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<std::string_view, 12> EARTHLY_BRANCHES{"子", "丑", "寅", "卯", "辰", "巳",
                                                            "午", "未", "申", "酉", "戌", "亥"};

// A name in English, simplified and traditional Chinese.
struct Names {
  std::string_view english;
  std::string_view chinese;
  std::string_view traditional;
};

// A switch without a default lets the compiler warn when a language is added and not handled; the
// return behind it serves values outside the enumeration.
std::string_view in_language(PageLanguage language, const Names& names) {
  switch (language) {
    case PageLanguage::english: return names.english;
    case PageLanguage::chinese: return names.chinese;
    case PageLanguage::traditional_chinese: return names.traditional;
  }
  return names.english;
}

// In the order of the term numbers, one place lower: term 1 is at index 0, term 24 at index 23.
constexpr std::array<Names, 24> SOLAR_TERM_NAMES{{
    {"Minor Cold", "小寒", "小寒"},           {"Major Cold", "大寒", "大寒"},
    {"Start of Spring", "立春", "立春"},      {"Rain Water", "雨水", "雨水"},
    {"Awakening of Insects", "惊蛰", "驚蟄"}, {"Spring Equinox", "春分", "春分"},
    {"Clear and Bright", "清明", "清明"},     {"Grain Rain", "谷雨", "穀雨"},
    {"Start of Summer", "立夏", "立夏"},      {"Grain Full", "小满", "小滿"},
    {"Grain in Ear", "芒种", "芒種"},         {"Summer Solstice", "夏至", "夏至"},
    {"Minor Heat", "小暑", "小暑"},           {"Major Heat", "大暑", "大暑"},
    {"Start of Autumn", "立秋", "立秋"},      {"End of Heat", "处暑", "處暑"},
    {"White Dew", "白露", "白露"},            {"Autumn Equinox", "秋分", "秋分"},
    {"Cold Dew", "寒露", "寒露"},             {"Frost Descent", "霜降", "霜降"},
    {"Start of Winter", "立冬", "立冬"},      {"Minor Snow", "小雪", "小雪"},
    {"Major Snow", "大雪", "大雪"},           {"Winter Solstice", "冬至", "冬至"},
}};

// The festivals by the names a reader knows, in the order of FestivalDay.
constexpr std::array<Names, 11> FESTIVAL_NAMES{{
    {"Chinese New Year's Day", "春节", "春節"},
    {"Chinese Lantern Festival", "元宵节", "元宵節"},
    {"Dragon Boat Festival", "端午节", "端午節"},
    {"Liu4 Yue1 Chu2 Yi1", "六月初一", "六月初一"},
    {"Double Seventh Festival", "七夕", "七夕"},
    {"Ghost Festival", "中元节", "中元節"},
    {"Mid-Autumn Festival", "中秋节", "中秋節"},
    {"Double Ninth Festival", "重阳节", "重陽節"},
    {"Laba Festival", "腊八节", "臘八節"},
    {"Little New Year", "小年", "小年"},
    {"New Year's Eve", "除夕", "除夕"},
}};
// Compares the counts only, with new_years_eve as the last enumerator: a missing name stops the
// build, but two names in the wrong order would pass.
static_assert(FESTIVAL_NAMES.size() == static_cast<std::size_t>(FestivalDay::new_years_eve) + 1);

// True for both scripts; where their characters differ, the caller still has to choose between
// them.
bool chinese(PageLanguage language) { return language != PageLanguage::english; }

// 初一 ... 初十, 十一 ... 二十, 廿一 ... 廿九, 三十.
std::string chinese_lunar_day(int day) {
  if (day <= 10) return "初" + std::string(CHINESE_DIGITS[day]);
  // Day 17 takes entry 7 and becomes 十七.
  if (day < 20) return "十" + std::string(CHINESE_DIGITS[day - 10]);
  // 20 and 30 need forms of their own: the rule above would turn 20 into 十十, and the one below
  // would turn 30 into 廿十.
  if (day == 20) return "二十";
  if (day < 30) return "廿" + std::string(CHINESE_DIGITS[day - 20]);
  return "三十";
}

// The year's name in the sixty-year cycle: 丙午 for 2026.
std::string stem_and_branch(int year) {
  // Year 4 opens a cycle. For 2027, 2023 % 60 is 43, so the stem is entry 3, 丁, and the branch
  // entry 7, 未. Adding 60 before the second remainder keeps earlier years from giving a negative
  // index: year 3 gives -1, then 59, which is 癸亥.
  const int cycle = ((year - 4) % 60 + 60) % 60;
  return std::string(HEAVENLY_STEMS[cycle % 10]) + std::string(EARTHLY_BRANCHES[cycle % 12]);
}

}  // namespace

std::string month_title(PageLanguage language, int year, int month) {
  if (chinese(language)) return format_text("%d年%d月", year, month);
  return std::string(ENGLISH_MONTHS[month - 1]) + " " + std::to_string(year);
}

std::string lunar_years_title(PageLanguage language, int first_year, int last_year) {
  if (chinese(language)) {
    // Stems, branches, 年 and 至 are written alike in both scripts, so only the word in front
    // depends on the language.
    std::string title = std::string(language == PageLanguage::chinese ? "农历" : "農曆") + stem_and_branch(first_year) + "年";
    if (last_year != first_year) title += "至" + stem_and_branch(last_year) + "年";
    return title;
  }
  if (last_year == first_year) return "Lunar year " + std::to_string(first_year);
  return "Lunar years " + std::to_string(first_year) + "-" + std::to_string(last_year);
}

std::string_view weekday_heading(PageLanguage language, int weekday) {
  switch (language) {
    case PageLanguage::english: return ENGLISH_WEEKDAYS[weekday];
    case PageLanguage::chinese: return CHINESE_WEEKDAYS[weekday];
    case PageLanguage::traditional_chinese: return TRADITIONAL_WEEKDAYS[weekday];
  }
  return ENGLISH_WEEKDAYS[weekday];
}

std::string lunar_day_label(PageLanguage language, int month, int day, bool leap_month) {
  if (chinese(language)) {
    // Only day 1 goes on to the month's name; the other days show their own number.
    if (day != 1) return chinese_lunar_day(day);
    const bool simplified = language == PageLanguage::chinese;
    // The month is made a std::string because + cannot join a character pointer and a string_view.
    // A leap month 5 gives 闰 and 五月.
    return (leap_month ? (simplified ? "闰" : "閏") : "") +
           std::string(simplified ? CHINESE_LUNAR_MONTHS[month - 1] : TRADITIONAL_LUNAR_MONTHS[month - 1]);
  }
  // Padded to two columns, so that one-digit and two-digit days line up under each other.
  if (day != 1) return format_text("%2d", day);
  return (leap_month ? "Leap " : "Month ") + std::to_string(month);
}

std::string lunar_date_name(PageLanguage language, int month, int day, bool leap_month) {
  if (!chinese(language)) return format_text("%s%02d-%02d", leap_month ? "leap " : "", month, day);
  const bool simplified = language == PageLanguage::chinese;
  // Unlike lunar_day_label(), this gives month and day together even on day 1, since the date
  // stands alone.
  return (leap_month ? (simplified ? "闰" : "閏") : "") +
         std::string(simplified ? CHINESE_LUNAR_MONTHS[month - 1] : TRADITIONAL_LUNAR_MONTHS[month - 1]) +
         chinese_lunar_day(day);
}

std::string_view festival_name(PageLanguage language, int lunar_month, int lunar_day, int month_length) {
  // A lunar month has 29 or 30 days, so New Year's Eve can be told only with the length of the
  // month.
  const std::optional<FestivalDay> festival = festival_on(lunar_month, lunar_day, month_length);
  if (!festival) return {};
  // The enumerator's value is the index, which is why FESTIVAL_NAMES must keep the order of
  // FestivalDay.
  return in_language(language, FESTIVAL_NAMES[static_cast<std::size_t>(*festival)]);
}

std::string_view solar_term_name(PageLanguage language, int term) {
  // `term` must not be 0, the value a CalendarDay holds when no term falls on it; day_names()
  // tests for that before it calls.
  return in_language(language, SOLAR_TERM_NAMES[term - 1]);
}

DayNames day_names(PageLanguage language, const CalendarDay& day) {
  DayNames names;
  // A leap month bears the number of the month it follows, so without this test day 5 of a leap
  // month 5 would be a second Dragon Boat Festival. Solar terms do not depend on the lunar month
  // and are looked up either way.
  if (!day.lunar.leap_month)
    names.festival = festival_name(language, day.lunar.month, day.lunar.day, day.lunar.month_length);
  if (day.solar_term != 0) names.solar_term = solar_term_name(language, day.solar_term);
  return names;
}

}  // namespace lunarcal
