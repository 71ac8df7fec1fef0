#include "driver/calendar_pages.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "driver/run.h"
#include "month_view/month_page.h"
#include "reminders/file_reader.h"
#include "reminders/reminder_file_rewrite.h"
#include "reminders/reminder_input.h"
#include "reminders/reminder_selection.h"
#include "screen/console.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

// The records of the reminder file for the month of `first_day`; none
// without a file. A reading that ends on an include error gives its message.
// A file `named` with --file must be there.
std::vector<RecordRead> month_records(const FileReader& files, const std::string& path, bool named,
                                      const SolarDate& first_day, std::optional<FatalMessage>& failure) {
  LoadedFile file = files.load(path);
  if (!file.contents) {
    if (named || file.error != ENOENT) failure = FatalMessage{unreadable_file_message(path, file.error), true};
    return {};
  }
  ReminderInput input{std::move(file.contents->bytes)};
  std::int16_t hour_offset = 0, minute_offset = 0;
  read_settings_numbers(input, hour_offset, minute_offset);
  const auto weekday = static_cast<std::int16_t>(weekday_of(first_day));
  ReminderSelection selection = select_reminders(files, ReminderFileRef{input, file.contents->identity, path},
                                                 ReportDay{first_day, weekday}, RecordListing::all);
  if (selection.fatal) failure = selection.fatal;
  if (selection.missing_include && !failure) failure = FatalMessage{*selection.missing_include, true};
  return std::move(selection.records);
}

}  // namespace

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
  request.language = page_language(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  const PageOutput output = !console.host.stdout_is_screen() ? PageOutput::plain
                            : console.host.colour_mode() == ColourMode::monochrome ? PageOutput::monochrome
                                                                                  : PageOutput::colour;
  const std::string path = command_line.reminder_file.value_or(REMINDER_FILE_NAME);
  std::optional<FatalMessage> failure;
  std::string pages;
  for (const int month : months) {
    request.month = month;
    const SolarDate first_day{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month), 1};
    request.records = month_records(files, path, command_line.reminder_file.has_value(), first_day, failure);
    if (!pages.empty()) pages += "\n";
    pages += page_text(month_page(request), output);
  }
  console.host.write_stdout(pages);
  if (failure) {
    print_stderr(console, failure->on_stderr ? failure->text : "lunarcal: " + failure->text);
    return 1;
  }
  return 0;
}

}  // namespace lunarcal
