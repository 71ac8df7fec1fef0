#include "month_view/month_page.h"

#include <algorithm>
#include <iterator>

#include "calendar/calendar_days.h"
#include "calendar/lunar_date.h"
#include "month_view/calendar_names.h"
#include "text/display_width.h"
#include "text/format_text.h"
#include "text/line_ends.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

constexpr int CELL_COLUMNS = 11;  // 7 cells: 77 columns
constexpr int GRID_COLUMNS = 7 * CELL_COLUMNS;
constexpr char FESTIVAL_MARK = '*';
constexpr char SOLAR_TERM_MARK = '+';
constexpr char REMINDER_MARK = '!';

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

// A record's message as the legend shows it: without its leading blanks,
// its line end or control characters.
std::string legend_text(std::string_view text) {
  while (!text.empty() && is_space_or_tab(text.front())) text.remove_prefix(1);
  while (!text.empty() && (is_line_end_byte(text.back()) || text.back() == ' ')) text.remove_suffix(1);
  return visible_text(text);
}

// " * 15   Mid-Autumn Festival": the mark, the days (at least three columns
// wide) and the text, cut to the page's width.
PageLine legend_line(char mark, PageStyle style, const std::vector<int>& days, std::string_view text) {
  constexpr int DAY_LIST_COLUMNS = 3;
  std::string rest = " ";  // behind the mark, which stands in columns 1 and 2
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i != 0) rest += ',';
    append_right_aligned(rest, days[i], 0);
  }
  if (rest.size() < 1 + DAY_LIST_COLUMNS) rest.append(1 + DAY_LIST_COLUMNS - rest.size(), ' ');
  rest += "  ";
  rest += cut_to_columns(text, PAGE_COLUMNS - 2 - static_cast<int>(rest.size()));
  return PageLine{{std::string(" ") + mark, style}, {std::move(rest), PageStyle::plain}};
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

std::vector<PageLine> month_page(const MonthPageRequest& request) {
  std::vector<PageDay> days = month_days_of(request);
  std::vector<const PageReminder*> reminders;
  for (const PageReminder& reminder : request.reminders) {
    if (reminder.days.empty()) continue;
    for (const int d : reminder.days) days[static_cast<std::size_t>(d - 1)].reminder = true;
    reminders.push_back(&reminder);
  }

  std::stable_sort(reminders.begin(), reminders.end(),
                   [](const PageReminder* a, const PageReminder* b) { return a->days.front() < b->days.front(); });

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
    if (!days[d - 1].festival.empty()) legend.push_back(legend_line(FESTIVAL_MARK, PageStyle::festival, {d}, days[d - 1].festival));
  for (int d = 1; d <= static_cast<int>(days.size()); ++d)
    if (const int term = days[d - 1].calendar.solar_term; term != 0)
      legend.push_back(legend_line(SOLAR_TERM_MARK, PageStyle::solar_term, {d},
                                   std::string(solar_term_name(request.language, term))));
  for (const PageReminder* reminder : reminders)
    legend.push_back(legend_line(REMINDER_MARK, PageStyle::reminder, reminder->days, legend_text(reminder->text)));
  if (!legend.empty()) {
    lines.push_back({});
    lines.insert(lines.end(), std::make_move_iterator(legend.begin()), std::make_move_iterator(legend.end()));
  }
  return lines;
}

std::string page_text(const std::vector<PageLine>& lines, PageOutput output) {
  std::string text;
  for (const PageLine& line : lines) {
    std::string row;
    for (const PageSegment& segment : line) {
      const std::string_view start = style_escape(segment.style, output);
      const bool blank = segment.text.find_first_not_of(' ') == std::string::npos;
      if (start.empty() || blank) {
        row += segment.text;
      } else {
        (row += start) += segment.text;
        row += "\x1b[0m";
      }
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += row;
    text += '\n';
  }
  return text;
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
