#include "reminders/reminder_selection.h"

#include <memory>

#include "reminders/decimal_number.h"
#include "reminders/reminder_box.h"
#include "screen/console.h"
#include "screen/text_width.h"

namespace lunarcal {
namespace {

constexpr bool is_due(int day, int reference, int lead_days) {
  return day - reference <= lead_days && day >= reference;
}

// The reading of one run: the current input, the candidate entry and the
// lead days that carry over from record to record.
class ReminderReader {
 public:
  ReminderReader(ReminderInput& reminder_file, const FileIdentity& identity, std::int16_t month,
                 std::int16_t day, std::int16_t weekday)
      : reminder_file_(reminder_file), input_(&reminder_file), month_(month), day_(day),
        weekday_(weekday) {
    chain_.push_back(identity);
  }

  ReminderSelection read() {
    Word word;
    read_word(*input_, word);
    while (!input_->at_end) {
      while (!input_->at_end && word.text.front() == '-') {
        skip();
        read_word(*input_, word);
      }
      handle(word);
      if (result_.fatal_message) break;
      if (!input_->at_end) read_word(*input_, word);
    }
    ReminderList& list = result_.list;
    for (int i = 0; i < list.count; ++i) {
      const int columns = text_columns(list.entries[i].text);
      if (columns > list.widest) list.widest = static_cast<std::uint16_t>(columns);
    }
    return std::move(result_);
  }

 private:
  bool in_reminder_file() const { return input_ == &reminder_file_; }

  // The message of the record: the rest of its line, or nothing at the end.
  LinePiece read_message() {
    LinePiece piece;
    read_line_piece(*input_, piece);
    return piece;
  }

  void skip() { read_message(); }

  void select(std::string prefix = {}) {
    const LinePiece piece = read_message();
    ReminderList& list = result_.list;
    if (list.count < MAX_REMINDERS) {
      candidate_.text = std::move(prefix) + piece.text();
      list.entries[list.count++] = std::move(candidate_);
    }
    candidate_ = ReminderEntry{};
  }

  void select_when_due(int reference) {
    if (is_due(candidate_.day, reference, lead_days_))
      select();
    else
      skip();
  }

  void read_day_and_lead() {
    read_number(*input_, candidate_.day);
    read_number(*input_, lead_days_);
  }

  void handle(const Word& word) {
    const char key = word.text.front();
    if (key >= '0' && key <= '9') {
      candidate_.kind_or_month = decimal_value(word.text);
      if (candidate_.kind_or_month != month_) return skip();
      read_day_and_lead();
      return select_when_due(day_);
    }
    switch (key) {
      case '*':
        candidate_.kind_or_month = decimal_value(word.text.substr(1));
        read_day_and_lead();
        return select("<Urgent>");
      case 'M':
      case 'm':
        candidate_.kind_or_month = KIND_MONTHLY;
        read_day_and_lead();
        return select_when_due(day_);
      case 'W':
      case 'w':
        candidate_.kind_or_month = KIND_WEEKLY;
        read_day_and_lead();
        return select_when_due(weekday_);
      case 'd': return handle_one_time(word);
      case 'i':
        if (word.text == "include" || word.text == "input") include();
        return;
      default: return skip();
    }
  }

  void handle_one_time(const Word& word) {
    candidate_.kind_or_month = decimal_value(word.text.substr(1));
    bool expired = false;
    if (candidate_.kind_or_month != month_) {
      skip();
    } else {
      read_day_and_lead();
      expired = candidate_.day < day_;
      if (expired) {
        skip();
        ++result_.expired_count;
      } else {
        select_when_due(day_);
      }
    }
    result_.done.expired.push_back(expired);
    if (expired && in_reminder_file())
      result_.done.expired_records.push_back(RecordSpan{word.start, input_->pos});
  }

  void include() {
    Word name;
    if (!read_word(*input_, name)) return;
    const std::string path(name.text);
    std::optional<FileContents> file = read_file_contents(path);
    if (!file) {
      result_.fatal_message = "include file not found\n";
      return;
    }
    bool seen = false;
    for (const FileIdentity& identity : chain_) seen = seen || identity == file->identity;
    if (seen || static_cast<int>(chain_.size()) > MAX_INCLUDE_DEPTH) {
      result_.fatal_message = "include loop: " + path + "\n";
      return;
    }
    chain_.push_back(file->identity);
    included_.push_back(std::make_unique<ReminderInput>());
    included_.back()->content = std::move(file->bytes);
    input_ = included_.back().get();
  }

  ReminderInput& reminder_file_;
  ReminderInput* input_;
  // The included files; the last is read from then on. All stay in memory
  // until the reading ends, since words and pieces read earlier look into them.
  std::vector<std::unique_ptr<ReminderInput>> included_;
  std::vector<FileIdentity> chain_;
  const std::int16_t month_;
  const std::int16_t day_;
  const std::int16_t weekday_;
  ReminderEntry candidate_;
  std::int16_t lead_days_ = 0;
  ReminderSelection result_;
};

}  // namespace

ReminderSelection read_reminders(ReminderInput& reminder_file, const FileIdentity& identity,
                                 std::int16_t report_month, std::int16_t report_day,
                                 std::int16_t weekday) {
  return ReminderReader(reminder_file, identity, report_month, report_day, weekday).read();
}

ReminderSelection select_reminders(Console& console, ReminderInput& reminder_file,
                                   const FileIdentity& identity, std::int16_t report_month,
                                   std::int16_t report_day, std::int16_t weekday) {
  ReminderSelection selection =
      read_reminders(reminder_file, identity, report_month, report_day, weekday);
  if (!selection.fatal_message && selection.list.count > 0)
    show_reminder_box(console, selection.list, 15, report_month, report_day);
  return selection;
}

void print_missing_file_help(Console& console) {
  print_stdout(console, "\a");
  print_stdout(console, "Open file error, I need file <calendar> to remind you things.\n");
  print_stdout(console, "The format of the file is: xx(month) xx(date) [message].\n");
  print_stdout(console, "xx are two integers(1,2,etc), [message] is what to be reminded.\n");
  print_stdout(console, "The program is able to remind you three days earlier.\n\n\n");
}

}  // namespace lunarcal
