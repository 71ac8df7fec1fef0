// A month at a glance: the calendar page of one Gregorian month, its weeks
// in rows with the lunar day under each day, the festivals, solar terms and
// reminder days marked, and a legend below.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/solar_date.h"
#include "month_view/page_language.h"

namespace lunarcal {

// What a piece of the page stands for, so that a terminal can colour it.
enum class PageStyle { plain, today, festival, solar_term, reminder };

struct PageSegment {
  std::string text;
  PageStyle style = PageStyle::plain;
};
using PageLine = std::vector<PageSegment>;

// The page fits this many columns, a Chinese character counted as two.
inline constexpr int PAGE_COLUMNS = 80;

// A reminder of the file with the days of the month it falls on, in order,
// and its message as stored (kept by the caller while the page is made).
struct PageReminder {
  std::vector<int> days;
  std::string_view text;
};

struct MonthPageRequest {
  int year = 0;
  int month = 0;                   // [1, 12]
  std::optional<SolarDate> today;  // highlighted when it lies in the month
  bool monday_first = false;
  PageLanguage language = PageLanguage::english;
  std::vector<PageReminder> reminders;  // in file order
};

// True when every day of the month lies in the lunar year table: February
// 1900 to December 2100.
bool month_in_lunar_table(int year, int month);

// The lines of the page. Preconditions: month_in_lunar_table(year, month).
std::vector<PageLine> month_page(const MonthPageRequest& request);

// The page as text: plain, or with the escapes of a colour or a monochrome
// terminal.
enum class PageOutput { plain, colour, monochrome };
std::string page_text(const std::vector<PageLine>& lines, PageOutput output);

// The escape that starts a piece of `style` (ended by "\x1b[0m"); empty
// where the piece stays plain.
std::string_view style_escape(PageStyle style, PageOutput output);

}  // namespace lunarcal
