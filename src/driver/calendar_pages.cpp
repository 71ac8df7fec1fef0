#include "driver/calendar_pages.h"

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "driver/record_reading.h"
#include "calendar/calendar_days.h"
#include "month_view/legend_texts.h"
#include "month_view/month_page.h"
#include "reminders/record_days.h"
#include "io/file_reader.h"
#include "reminders/reminder_file_rewrite.h"
#include "screen/console.h"
#include "text/output_buffer.h"

namespace lunarcal {
namespace {

// The reminders of each page, [month - first month], from one reading of the
// file for the pages' first day. Their legend texts are kept in `texts`,
// once for all pages.
std::vector<std::deque<PageReminder>> page_reminders(const FileReader& files, const CommandLine& command_line,
                                                      int year, const std::vector<int>& months, LegendTexts& texts,
                                                      std::optional<FatalMessage>& failure) {
  const SolarDate first_day{static_cast<std::int16_t>(year), static_cast<std::int16_t>(months.front()), 1};
  int count = 0;
  for (const int month : months) count += month_days(year, month);
  const RecordDayIndex index = record_day_index(calendar_days(lunar_day_offset(first_day), count));
  std::vector<std::deque<PageReminder>> pages(months.size());
  const RecordSink sink = [&](const RecordRead& read) {
    // A page marks a one-time record on its day of the page's year, as a
    // page of that month alone does, even where the reading, as of the first
    // page, takes it for one that has passed.
    RecordRead record = read;
    if (record.kind == RecordKind::one_time) record.passed = false;
    const std::span<const int> days = record_days(record, index);
    if (days.empty()) return;
    const std::uint32_t text = keep_legend_text(texts, record.text);
    int page_month = 0;  // the page the record was last put on
    for (const int at : days) {
      const SolarDate& date = index.days[static_cast<std::size_t>(at)].date;
      std::deque<PageReminder>& page = pages[static_cast<std::size_t>(date.month - months.front())];
      if (date.month != page_month) page.push_back(PageReminder{0, text});
      page_month = date.month;
      page.back().days |= std::uint32_t{1} << (date.day - 1);
    }
  };
  const MonthDaySet record_days_of_pages = dated_record_days(index);
  ReadingOptions options;
  options.records = &sink;
  options.records_on = &record_days_of_pages;
  failure = read_for_question(files, command_line.reminder_file.value_or(REMINDER_FILE_NAME),
                              command_line.reminder_file.has_value(), first_day, options)
                .failure;
  return pages;
}

}  // namespace

PageOutput page_output(const Console& console) {
  if (!console.host.stdout_is_screen()) return PageOutput::plain;
  return console.host.colour_mode() == ColourMode::monochrome ? PageOutput::monochrome : PageOutput::colour;
}

int show_calendar_pages(const CommandLine& command_line, const ClockReading& now, Console& console,
                        const FileReader& files) {
  const int year = command_line.page_year.value_or(now.date.year);
  std::vector<int> months;
  if (command_line.page == CommandLine::Page::year)
    for (int m = 1; m <= 12; ++m) months.push_back(m);
  else
    months.push_back(command_line.page_month.value_or(command_line.page_year ? 0 : now.date.month));

  for (const int month : months) {
    if (month < 1 || month > 12 || year < EPOCH_YEAR) {
      print_stdout(console, "Solar Date out of range.\n");
      return 1;
    }
    if (!month_in_lunar_table(year, month)) {
      print_stdout(console, "Lunar Date out of range.\n");
      return 1;
    }
  }

  MonthPageRequest request;
  request.year = year;
  request.today = now.date;
  request.monday_first = command_line.monday_first;
  request.language = environment_page_language();
  const PageOutput output = page_output(console);
  std::optional<FatalMessage> failure;
  LegendTexts texts;  // of the reminders of every page
  std::vector<std::deque<PageReminder>> reminders = page_reminders(files, command_line, year, months, texts, failure);
  request.texts = &texts;
  const OutputSink write = [&](std::string_view piece) { console.host.write_stdout(piece); };
  OutputBuffer out(write);
  // Each page is written as it is made, apart from the one before by a blank line.
  for (std::size_t page = 0; page < months.size(); ++page) {
    request.month = months[page];
    request.reminders = std::move(reminders[page]);
    if (page != 0) out.text() += '\n';
    write_month_page(request, output, out);
    request.reminders = {};
  }
  out.flush();
  if (failure) {
    print_reading_failure(console, *failure);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
