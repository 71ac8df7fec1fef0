// A month at a glance: the calendar page of one Gregorian month, its weeks
// in rows with the lunar day under each day, the festivals, solar terms and
// reminder days marked, and a legend below.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/solar_date.h"
#include "month_view/legend_texts.h"
#include "month_view/page_language.h"
#include "text/output_buffer.h"

namespace lunarcal {

// What a piece of the page stands for, so that a terminal can colour it.
enum class PageStyle { plain, today, festival, solar_term, reminder };

// The page fits this many columns, a Chinese character counted as two.
inline constexpr int PAGE_COLUMNS = 80;

// A reminder of the file on a page: the days of the month it falls on, bit
// d - 1 for day d, and the number of its message as the legend shows it in
// the request's `texts`.
struct PageReminder {
  std::uint32_t days = 0;
  std::uint32_t text = 0;
};

struct MonthPageRequest {
  int year = 0;
  int month = 0;                   // [1, 12]
  std::optional<SolarDate> today;  // highlighted when it lies in the month
  bool monday_first = false;
  PageLanguage language = PageLanguage::english;
  // In file order. A year of a large file holds millions: they grow in
  // blocks, never copied whole into more room.
  std::deque<PageReminder> reminders;
  // Of the reminders (kept by the caller while the page is written).
  const LegendTexts* texts = nullptr;
};

// Adds a reminder's message to `out` as the legend of a page shows it:
// without its leading blanks, its line end or control characters, and cut
// to the most columns a legend line leaves it. It holds no NUL.
void append_legend_text(std::string& out, std::string_view message);

// True when every day of the month lies in the lunar year table: February
// 1900 to December 2100.
bool month_in_lunar_table(int year, int month);

// The page as text: plain, or with the escapes of a colour or a monochrome
// terminal.
enum class PageOutput { plain, colour, monochrome };

// Writes the page to `out` a line at a time, so that the legend of a large
// file never stands whole in memory. Preconditions: month_in_lunar_table(year,
// month).
void write_month_page(const MonthPageRequest& request, PageOutput output, OutputBuffer& out);

// The escape that starts a piece of `style` (ended by "\x1b[0m"); empty
// where the piece stays plain.
std::string_view style_escape(PageStyle style, PageOutput output);

}  // namespace lunarcal
