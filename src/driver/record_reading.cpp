#include "driver/record_reading.h"

#include <cerrno>

#include "driver/run.h"
#include "reminders/reminder_input.h"

namespace lunarcal {

std::vector<std::string> read_records(const FileReader& files, const std::string& path, bool named,
                                      const SolarDate& day, const RecordSink& sink,
                                      std::optional<FatalMessage>& failure, bool line_numbers) {
  LoadedFile file = files.load(path);
  if (!file.contents) {
    if (named || file.error != ENOENT) failure = FatalMessage{unreadable_file_message(path, file.error), true};
    return {path};
  }
  ReminderInput input{std::move(file.contents->bytes)};
  std::int16_t hour_offset = 0, minute_offset = 0;
  read_settings_numbers(input, hour_offset, minute_offset);
  ReadingOptions options;
  options.records = &sink;
  options.line_numbers = line_numbers;
  ReminderSelection selection =
      select_reminders(files, ReminderFileRef{input, file.contents->identity, path},
                       ReportDay{day, static_cast<std::int16_t>(weekday_of(day))}, options);
  if (selection.fatal) failure = selection.fatal;
  if (selection.missing_include && !failure) failure = FatalMessage{*selection.missing_include, true};
  std::vector<std::string> paths{path};
  paths.insert(paths.end(), selection.include_paths.begin(), selection.include_paths.end());
  return paths;
}

}  // namespace lunarcal
