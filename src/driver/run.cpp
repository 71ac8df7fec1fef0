#include "driver/run.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "calendar/day_summary.h"
#include "driver/agenda.h"
#include "driver/calendar_pages.h"
#include "driver/command_line.h"
#include "driver/due_json.h"
#include "driver/help_text.h"
#include "driver/ical_export.h"
#include "driver/report.h"
#include "io/file_reader.h"
#include "reminders/missing_file_help.h"
#include "reminders/pruned_content.h"
#include "reminders/record_check.h"
#include "reminders/reminder_box.h"
#include "reminders/reminder_file_rewrite.h"
#include "reminders/reminder_input.h"
#include "reminders/reminder_selection.h"
#include "screen/announcements.h"
#include "screen/console.h"
#include "text/decimal_number.h"
#include "text/line_ends.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

constexpr std::string_view SOLAR_OUT_OF_RANGE = "Solar Date out of range.";
constexpr std::string_view LUNAR_OUT_OF_RANGE = "Lunar Date out of range.";
constexpr int BEIJING_UTC_OFFSET_SECONDS = 8 * 3600;

struct OpenReminderFile {
  ReminderInput input;
  FileIdentity identity;
  std::optional<FileStamp> stamp;
};

// Opens the reminder file and reads the hour and minute offsets from its head.
std::optional<OpenReminderFile> open_reminder_file(LoadedFile& file, ClockSettings& settings) {
  if (!file.contents) return std::nullopt;
  OpenReminderFile open{ReminderInput{std::move(file.contents->bytes)}, file.contents->identity,
                        file.contents->stamp};
  read_settings_numbers(open.input, settings.hour_offset, settings.minute_offset);
  return open;
}

// Without a reminder file, the offsets that turn the local time of the
// clock's time zone into Beijing time.
void take_offsets_from_time_zone(const ClockReading& now, ClockSettings& settings) {
  const int seconds = BEIJING_UTC_OFFSET_SECONDS - now.utc_offset_seconds;
  settings.hour_offset = static_cast<std::int16_t>(seconds / 3600);
  settings.minute_offset = static_cast<std::int16_t>(seconds % 3600 / 60);
}

// lunarcal --check: each problem of the reminder file and its includes, or
// a line that says there is none; status 1 when there are problems.
int check_reminder_file_command(const CommandLine& command_line, Console& console, const FileReader& files) {
  const std::string path = command_line.reminder_file.value_or(REMINDER_FILE_NAME);
  const std::vector<CheckProblem> problems = check_reminder_file(files, path);
  std::string text;
  for (const CheckProblem& problem : problems) text += problem_line(problem);
  if (problems.empty()) text = visible_text(path) + ": no problems found\n";
  console.host.write_stdout(text);
  return problems.empty() ? 0 : 1;
}

// The command that checks the reminder file `path`.
std::string check_command(const CommandLine& command_line) {
  return command_line.reminder_file ? "lunarcal --check --file " + visible_text(*command_line.reminder_file)
                                    : "lunarcal --check";
}

// Whether the first line holds a word behind the two offset numbers (as a
// file without its offsets line does, whose first record they are).
bool offsets_line_has_more(std::string_view content) {
  std::size_t at = content.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  const auto at_line_end = [&] { return at == content.size() || is_line_end_byte(content[at]); };
  for (int word = 0;; ++word) {
    while (!at_line_end() && is_space_or_tab(content[at])) ++at;
    if (at_line_end()) return false;
    if (word == 2) return true;
    const std::size_t start = at;
    while (!at_line_end() && !is_space_or_tab(content[at])) ++at;
    if (!word_number(content.substr(start, at - start))) return false;
  }
}

}  // namespace

int print_fatal_message(Console& console, std::string_view text) {
  print_stdout(console, std::string(text) + "\n");
  return 1;
}

int run_lunarcal(const std::vector<std::string_view>& args, const ClockReading& now, Console& console,
                 const FileReader& files) {
  const CommandLine command_line = parse_command_line(args);
  if (command_line.option_error) {
    print_stderr(console, "lunarcal: " + visible_text(*command_line.option_error) + "\n");
    print_stderr(console, USAGE_LINE);
    return 2;
  }
  if (command_line.help) {
    print_stdout(console, std::string(USAGE_LINE) + std::string(HELP_TEXT));
    return 0;
  }
  if (command_line.version) {
    print_stdout(console, VERSION_TEXT);
    return 0;
  }
  if (command_line.check) return check_reminder_file_command(command_line, console, files);
  // The questions that only list: an agenda, the due reminders for scripts, a page.
  const bool listing = command_line.agenda_days || command_line.json || command_line.ical ||
                       command_line.page != CommandLine::Page::none;
  if (listing && command_line.usage_error) {
    print_stderr(console, USAGE_LINE);
    return 2;
  }
  if (command_line.ical) return show_ical_export(command_line, now, console, files);
  if (command_line.agenda_days) return show_agenda(command_line, now, console, files);
  if (command_line.json) return show_due_json(command_line, now, console, files);
  if (command_line.page != CommandLine::Page::none) return show_calendar_pages(command_line, now, console, files);
  // Plain text where the screen is not drawn: a pipe, a file, TERM=dumb, --text.
  const bool plain_text = !console.host.stdout_is_screen();
  const std::string reminder_path = command_line.reminder_file.value_or(REMINDER_FILE_NAME);
  const std::string backup_path = reminder_path + ".bak";

  // A run for a date of the command line is a question: it only reads.
  // Only a run for the clock's today prunes, backs up and hides the file.
  const bool question = command_line.date.has_value();
  // What a killed run left is settled before the file is read, so that the
  // settling does not look like an edit made during the run.
  if (!question) print_stderr(console, settle_rewrite_leftovers(reminder_path, backup_path));

  ClockSettings settings;
  std::optional<OpenReminderFile> reminder_file;
  {
    LoadedFile file = question ? files.load(reminder_path) : files.load_to_rewrite(reminder_path);
    // A file named with --file must be there; so must a ./calendar that is
    // there but cannot be read. Only a missing ./calendar gets the help.
    if (!file.contents && (command_line.reminder_file || file.error != ENOENT)) {
      print_stderr(console, unreadable_file_message(reminder_path, file.error));
      return 1;
    }
    reminder_file = open_reminder_file(file, settings);
  }
  if (!reminder_file) {
    if (!command_line.quiet) print_plain(console, MISSING_FILE_HELP);
    take_offsets_from_time_zone(now, settings);
  }

  if (command_line.usage_error) {
    print_stderr(console, USAGE_LINE);
    return 2;
  }
  if (command_line.winter_time) settings.summer_time = 0;
  SolarDate date = now.date;
  int local_hour = now.time.hour;
  if (command_line.date) {
    date = command_line.date->date;
    local_hour = command_line.date->local_hour;
  }

  const int minute_sum = now.time.minute + settings.minute_offset;
  const int minute_carry = floor_div(minute_sum, 60);
  const int beijing_minute = floor_mod(minute_sum, 60);

  if (command_line.date && command_line.date->lunar_input) {
    const std::optional<LunarDayOffset> offset =
        offset_from_lunar_date(LunarDate{date.year, date.month, date.day, command_line.leap_month});
    if (!offset) return print_fatal_message(console, LUNAR_OUT_OF_RANGE);
    date = solar_date_from_offset(*offset);
  }

  if (!has_day_number(date) || date.day > month_days(date.year, date.month))
    return print_fatal_message(console, SOLAR_OUT_OF_RANGE);
  const std::optional<DaySummary> summary = summarize_day(date, local_hour, minute_carry, settings);
  if (!summary) return print_fatal_message(console, LUNAR_OUT_OF_RANGE);

  ReminderSelection selection;
  std::vector<ByteRange> kept;
  std::size_t expired_count = 0;
  // A run that may prune writes the new content while it reads the file.
  std::optional<PrunedCopy> copy;
  if (reminder_file) {
    SettledSink settled;
    ReadingOptions options;
    if (!question) {
      copy.emplace(reminder_path);
      settled.tell = [&copy, &content = reminder_file->input.content](const DoneItemFlags& done, std::size_t count,
                                                                       std::size_t read_to) {
        copy->take(content, done, count, read_to);
      };
      options.settled = &settled;
    }
    options.one_time_records = !question;  // only a pruning looks at them
    selection = select_reminders(files, ReminderFileRef{reminder_file->input, reminder_file->identity, reminder_path},
                                 ReportDay{date, summary->weekday}, options);
    if (selection.fatal) {
      if (selection.fatal->on_stderr)
        print_stderr(console, selection.fatal->text);
      else
        print_stdout(console, selection.fatal->text);
      return 1;
    }
    if (selection.missing_include) print_stderr(console, *selection.missing_include);
    if (offsets_line_has_more(reminder_file->input.content.view()))
      print_stderr(console, "lunarcal: " + visible_text(reminder_path) + " line 1: more than the two offset numbers; " +
                                check_command(command_line) + " tells more\n");
    // What a pruning keeps, worked out while the content is as it was read:
    // a large file's own pages could change while the box waits. Their
    // memory goes back as it is passed.
    const FileBytes& content = reminder_file->input.content;
    // A reading cut short by a missing include is no ground for pruning.
    if (!question && !selection.missing_include) {
      if (copy && copy->ready()) {
        expired_count = copy->removed();
      } else {
        const std::vector<RecordSpan> expired = expired_records(selection.done);
        expired_count = expired.size();
        content.restart_release();
        kept = kept_ranges(content, expired, [&content](std::size_t before) { content.release_behind(before); });
      }
    }
    content.release_all();
    if (!selection.list.entries.empty()) {
      if (plain_text) {
        print_plain(console, "\a");  // apart: the listing of a large file is not copied for it
        write_reminder_listing(selection.list, date.month, date.day,
                               [&console](std::string_view piece) { print_plain(console, piece); });
      } else {
        show_reminder_box(console, selection.list, BOX_FIRST_COLOUR, date.month, date.day);
        // A terminal too small for the box cuts it: the reminders follow in full.
        if (!screen_shown_whole(console))
          write_reminder_listing(selection.list, date.month, date.day,
                                 [&console](std::string_view piece) { print_stdout(console, piece); });
      }
    }
  }

  if (!command_line.quiet) {
    print_stdout(console, date_line(date, *summary));
    print_stdout(console, time_line(local_hour, now.time, beijing_minute, *summary, settings.summer_time != 0));
  }

  // The festivals fall on days of the ordinary months, never of a leap month.
  const int festival_month = summary->lunar_date.leap ? 0 : summary->lunar_date.month;
  if (plain_text) {
    print_plain(console, announcement_text(date.month, date.day, festival_month, summary->lunar_date.day));
  } else {
    announce_memorial(console, date.month, date.day);
    announce_festival(console, festival_month, summary->lunar_date.day);
    // The banners leave a blank screen: the run ends with the report on it.
    if (!announcement_text(date.month, date.day, festival_month, summary->lunar_date.day).empty()) {
      print_stdout(console, date_line(date, *summary));
      print_stdout(console, time_line(local_hour, now.time, beijing_minute, *summary, settings.summer_time != 0));
    }
    flush_screen(console);
  }
  check_interrupted(console);  // a run ended by a signal prunes nothing
  if (selection.unread_lines != 0)
    print_stderr(console, "lunarcal: " + visible_text(reminder_path) + ": " + std::to_string(selection.unread_lines) +
                              (selection.unread_lines == 1 ? " line reads" : " lines read") + " as no record; " +
                              check_command(command_line) + " names them\n");

  if (!reminder_file || question) return selection.missing_include ? 1 : 0;
  if (selection.missing_include) return 1;
  if (expired_count == 0) {
    hide_reminder_file(reminder_path);
    return 0;
  }
  // A large file shortened by another program while it was read has been
  // read in part as zeros: what the reading found there is no ground for
  // removing anything.
  const FileBytes& content = reminder_file->input.content;
  PruneOutcome outcome;
  if (content.lost_bytes())
    outcome.warnings = changed_during_run_warning(reminder_path);
  else
    outcome = copy && copy->ready()
                  ? prune_reminder_file(reminder_path, backup_path, content, *copy, reminder_file->stamp)
                  : prune_reminder_file(reminder_path, backup_path, content, kept, reminder_file->stamp);
  if (!outcome.pruned) {
    print_stderr(console, outcome.warnings);
    hide_reminder_file(reminder_path);
    return 1;
  }
  const std::string done = prune_summary(expired_count, reminder_path, backup_path);
  if (plain_text)
    print_stderr(console, done);
  else
    print_stdout(console, done);
  print_stderr(console, outcome.warnings);
  return outcome.needs_attention ? 1 : 0;
}

std::string unreadable_file_message(const std::string& path, int error) {
  const std::string why = error == EFBIG    ? "file too large"
                          : error == EINVAL ? "not a regular file"
                                            : std::strerror(error);
  return "lunarcal: " + visible_text(path) + ": " + why + "\n";
}

std::string prune_summary(std::size_t removed, const std::string& path, const std::string& backup_path) {
  return "lunarcal: removed " + std::to_string(removed) + " passed one-time reminder" + (removed == 1 ? "" : "s") +
         " from " + visible_text(path) + "; the old content is in " + visible_text(backup_path) + "\n";
}

}  // namespace lunarcal
