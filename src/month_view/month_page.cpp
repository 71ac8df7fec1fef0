#include "month_view/month_page.h"

#include <algorithm>
#include <array>
#include <bit>

#include "calendar/calendar_days.h"
#include "calendar/lunar_date.h"
#include "month_view/calendar_names.h"
#include "text/display_width.h"
#include "text/format_text.h"
#include "text/line_ends.h"
#include "text/text_blocks.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

constexpr int CELL_COLUMNS = 11;  // 7 cells: 77 columns
constexpr int GRID_COLUMNS = 7 * CELL_COLUMNS;
constexpr char FESTIVAL_MARK = '*';
constexpr char SOLAR_TERM_MARK = '+';
constexpr char REMINDER_MARK = '!';

struct PageSegment {
  std::string text;
  PageStyle style = PageStyle::plain;
};
using PageLine = std::vector<PageSegment>;

// The widest a legend line leaves its text: behind the mark, a day of three
// columns and two blanks.
constexpr int LEGEND_TEXT_COLUMNS = PAGE_COLUMNS - 2 - 6;

// What the page knows of one day of the month.
struct PageDay {
  CalendarDay calendar;
  std::string festival;
  bool reminder = false;
};

std::string centred(const std::string& text, int columns) {
  const int width = text_columns(text);
  return std::string(static_cast<std::size_t>(std::max(0, (columns - width) / 2)), ' ') + text;
}

// The days and the text of a legend line, which stand behind its mark.
void append_legend_rest(std::string& out, std::uint32_t days, std::string_view text) {
  constexpr std::size_t DAY_LIST_COLUMNS = 3;
  const std::size_t begin = out.size();
  out += ' ';  // behind the mark, which stands in columns 1 and 2
  for (bool first = true; days != 0; days &= days - 1, first = false) {
    if (!first) out += ',';
    append_right_aligned(out, std::countr_zero(days) + 1, 0);
  }
  if (out.size() - begin < 1 + DAY_LIST_COLUMNS) out.append(1 + DAY_LIST_COLUMNS - (out.size() - begin), ' ');
  out += "  ";
  const int columns = PAGE_COLUMNS - 2 - static_cast<int>(out.size() - begin);
  out += columns >= LEGEND_TEXT_COLUMNS ? text : cut_to_columns(text, columns);
}

// " * 15   Mid-Autumn Festival": the mark, the days (at least three columns
// wide) and the text, cut to the page's width. The text takes at most
// LEGEND_TEXT_COLUMNS columns, as append_legend_text leaves a message and
// as every festival and solar term does: it is cut only where more days
// leave it less.
PageLine legend_line(char mark, PageStyle style, std::uint32_t days, std::string_view text) {
  std::string rest;
  append_legend_rest(rest, days, text);
  return PageLine{{std::string(" ") + mark, style}, {std::move(rest), PageStyle::plain}};
}

// The bit of day d of the month.
std::uint32_t day_bit(int d) { return std::uint32_t{1} << (d - 1); }

// Adds a segment of a line with the escapes of `output`; a blank one needs none.
void append_segment(std::string& out, std::string_view text, PageStyle style, PageOutput output) {
  const std::string_view start = style_escape(style, output);
  if (start.empty() || text.find_first_not_of(' ') == std::string_view::npos) {
    out += text;
  } else {
    (out += start) += text;
    out += "\x1b[0m";
  }
}

// Ends the line that begins at `begin` of `out`, without the blanks at its end.
void end_page_line(std::string& out, std::size_t begin) {
  while (out.size() > begin && out.back() == ' ') out.pop_back();
  out += '\n';
}

// Adds `line` to `out` as text, with the escapes of `output`.
void append_page_line(std::string& out, const PageLine& line, PageOutput output) {
  const std::size_t begin = out.size();
  for (const PageSegment& segment : line) append_segment(out, segment.text, segment.style, output);
  end_page_line(out, begin);
}

// append_page_line() of a legend_line(), without the strings of a line
// apart: a year of a large file has hundreds of thousands of them.
void append_legend_line(std::string& out, char mark, PageStyle style, std::uint32_t days, std::string_view text,
                        PageOutput output) {
  const std::size_t begin = out.size();
  const char marked[] = {' ', mark};  // the mark stands in column 2
  append_segment(out, std::string_view(marked, sizeof marked), style, output);
  append_legend_rest(out, days, text);  // plain: no escapes
  end_page_line(out, begin);
}

std::vector<PageDay> month_days_of(const MonthPageRequest& request) {
  const SolarDate first{static_cast<std::int16_t>(request.year), static_cast<std::int16_t>(request.month), 1};
  std::vector<PageDay> days;
  for (const CalendarDay& day : calendar_days(lunar_day_offset(first), month_days(request.year, request.month))) {
    days.push_back(PageDay{day, std::string(day_names(request.language, day).festival), false});
  }
  return days;
}

// The column of the month's first day: 0 for the first weekday of a row.
int column_of_first_day(const std::vector<PageDay>& days, const MonthPageRequest& request) {
  return (days[0].calendar.weekday - (request.monday_first ? 1 : 0) + 7) % 7;
}

// The two lines of one week: the days with their marks, and the lunar days.
void add_week(std::vector<PageLine>& lines, const std::vector<PageDay>& days, int first_day,
              const MonthPageRequest& request) {
  PageLine numbers, lunar;
  const int first_column = column_of_first_day(days, request);
  for (int column = 0; column < 7; ++column) {
    const int d = first_day + column - (first_day == 1 ? first_column : 0);
    if ((first_day == 1 && column < first_column) || d > static_cast<int>(days.size())) {
      numbers.push_back({std::string(CELL_COLUMNS, ' ')});
      lunar.push_back({std::string(CELL_COLUMNS, ' ')});
      continue;
    }
    const PageDay& day = days[static_cast<std::size_t>(d - 1)];
    const bool today = request.today && request.today->year == request.year &&
                       request.today->month == request.month && request.today->day == d;
    const PageStyle day_style = today ? PageStyle::today : !day.festival.empty() ? PageStyle::festival : PageStyle::plain;
    numbers.push_back({" "});
    numbers.push_back({format_text(today ? "[%2d]" : " %2d ", d), day_style});
    numbers.push_back({day.festival.empty() ? " " : std::string(1, FESTIVAL_MARK), PageStyle::festival});
    numbers.push_back({day.calendar.solar_term == 0 ? " " : std::string(1, SOLAR_TERM_MARK), PageStyle::solar_term});
    numbers.push_back({day.reminder ? std::string(1, REMINDER_MARK) : " ", PageStyle::reminder});
    numbers.push_back({std::string(CELL_COLUMNS - 8, ' ')});
    const LunarDayInfo& info = day.calendar.lunar;
    const std::string label = lunar_day_label(request.language, info.month, info.day, info.leap_month);
    lunar.push_back({padded_to_columns("  " + label, CELL_COLUMNS)});
  }
  lines.push_back(numbers);
  lines.push_back(lunar);
}

}  // namespace

bool month_in_lunar_table(int year, int month) {
  if (month < 1 || month > 12 || year < LUNAR_FIRST_YEAR || year > LUNAR_LAST_YEAR) return false;
  const SolarDate first{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), 1};
  const SolarDate last{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                       static_cast<std::int16_t>(month_days(year, month))};
  return in_lunar_table(lunar_day_offset(first)) && in_lunar_table(lunar_day_offset(last));
}

void append_legend_text(std::string& out, std::string_view message) {
  while (!message.empty() && is_space_or_tab(message.front())) message.remove_prefix(1);
  while (!message.empty() && (is_line_end_byte(message.back()) || message.back() == ' ')) message.remove_suffix(1);
  const std::size_t begin = out.size();
  append_visible_text(out, message);
  out.resize(begin + cut_to_columns(std::string_view(out).substr(begin), LEGEND_TEXT_COLUMNS).size());
}

void write_month_page(const MonthPageRequest& request, PageOutput output, OutputBuffer& out) {
  std::vector<PageDay> days = month_days_of(request);
  // The reminders in the order of their first days, each day's in file
  // order: begins[d - 1] is where those from day d begin in `order`.
  std::uint32_t marked = 0;
  std::array<std::uint32_t, 32> begins{};
  for (const PageReminder& reminder : request.reminders) {
    marked |= reminder.days;
    if (reminder.days != 0) ++begins[static_cast<std::size_t>(std::countr_zero(reminder.days)) + 1];
  }
  for (std::size_t d = 1; d < begins.size(); ++d) begins[d] += begins[d - 1];
  std::vector<std::uint32_t> order(begins.back());
  for (std::uint32_t r = 0; r < request.reminders.size(); ++r)
    if (const std::uint32_t set = request.reminders[r].days; set != 0)
      order[begins[static_cast<std::size_t>(std::countr_zero(set))]++] = r;
  for (int d = 1; d <= static_cast<int>(days.size()); ++d) days[d - 1].reminder = (marked & day_bit(d)) != 0;

  std::vector<PageLine> lines;
  lines.push_back({{centred(month_title(request.language, request.year, request.month), GRID_COLUMNS)}});
  lines.push_back({{centred(lunar_years_title(request.language, days.front().calendar.lunar.year, days.back().calendar.lunar.year),
                            GRID_COLUMNS)}});
  lines.push_back({});
  PageLine heading;
  for (int column = 0; column < 7; ++column)
    heading.push_back({padded_to_columns("  " + std::string(weekday_heading(request.language, (column + (request.monday_first ? 1 : 0)) % 7)),
                              CELL_COLUMNS)});
  lines.push_back(heading);
  const int first_column = column_of_first_day(days, request);
  for (int first_day = 1; first_day <= static_cast<int>(days.size());
       first_day += first_day == 1 ? 7 - first_column : 7)
    add_week(lines, days, first_day, request);

  std::vector<PageLine> legend;
  for (int d = 1; d <= static_cast<int>(days.size()); ++d)
    if (!days[d - 1].festival.empty())
      legend.push_back(legend_line(FESTIVAL_MARK, PageStyle::festival, day_bit(d), days[d - 1].festival));
  for (int d = 1; d <= static_cast<int>(days.size()); ++d)
    if (const int term = days[d - 1].calendar.solar_term; term != 0)
      legend.push_back(legend_line(SOLAR_TERM_MARK, PageStyle::solar_term, day_bit(d), solar_term_name(request.language, term)));
  if (!legend.empty() || !order.empty()) lines.push_back({});
  for (const PageLine& line : lines) append_page_line(out.text(), line, output);
  for (const PageLine& line : legend) append_page_line(out.text(), line, output);
  // The reminders lie in file order and their lines go in day order: those
  // a little ahead are asked for early, so that they are at hand when their
  // lines are written (the reminder first, then where its text begins and
  // ends, then the text).
  constexpr std::size_t AHEAD = 16;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 3 * AHEAD < order.size()) __builtin_prefetch(&request.reminders[order[i + 3 * AHEAD]]);
    if (i + 2 * AHEAD < order.size())
      ask_for_legend_text_bounds(*request.texts, request.reminders[order[i + 2 * AHEAD]].text);
    if (i + AHEAD < order.size())
      ask_for_text(legend_text(*request.texts, request.reminders[order[i + AHEAD]].text));
    const PageReminder& reminder = request.reminders[order[i]];
    append_legend_line(out.text(), REMINDER_MARK, PageStyle::reminder, reminder.days,
                       legend_text(*request.texts, reminder.text), output);
    out.line_done();
  }
  out.line_done();
}

std::string_view style_escape(PageStyle style, PageOutput output) {
  if (output == PageOutput::colour) {
    switch (style) {
      case PageStyle::plain: return {};
      case PageStyle::today: return "\x1b[7m";
      case PageStyle::festival: return "\x1b[1;31m";
      case PageStyle::solar_term: return "\x1b[32m";
      case PageStyle::reminder: return "\x1b[1;33m";
    }
  } else if (output == PageOutput::monochrome) {
    if (style == PageStyle::today) return "\x1b[7m";
    if (style == PageStyle::festival) return "\x1b[1m";
  }
  return {};
}

}  // namespace lunarcal
