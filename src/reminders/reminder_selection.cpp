#include "reminders/reminder_selection.h"

#include <memory>

#include "text/decimal_number.h"

namespace lunarcal {
namespace {

constexpr bool is_due(int day, int reference, int lead_days) {
  return day - reference <= lead_days && day >= reference;
}

// The reading of one run: the current input, the candidate entry and the
// lead days that carry over from record to record.
class ReminderReader {
 public:
  ReminderReader(const FileReader& files, ReminderInput& reminder_file, const FileIdentity& identity,
                 const ReportDay& day)
      : files_(files), input_(&reminder_file), month_(day.date.month), day_(day.date.day),
        weekday_(day.weekday) {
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
    return std::move(result_);
  }

 private:
  // The message of the record: the rest of its line, or nothing at the end.
  LinePiece read_message() {
    LinePiece piece;
    read_line_piece(*input_, piece);
    return piece;
  }

  void skip() { read_message(); }

  void select(std::string prefix = {}) {
    const LinePiece piece = read_message();
    candidate_.text = std::move(prefix) + piece.text();
    result_.list.entries.push_back(std::move(candidate_));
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
      if (expired)
        skip();
      else
        select_when_due(day_);
    }
    result_.done.push_back(OneTimeRecord{RecordSpan{word.start, input_->pos}, file_number_, expired});
  }

  void include() {
    Word name;
    if (!read_word(*input_, name)) return;
    const std::string path(name.text);
    LoadedFile file = files_.load(path);
    if (!file.contents) {
      result_.fatal_message = "include file not found\n";
      return;
    }
    bool seen = false;
    for (const FileIdentity& identity : chain_) seen = seen || identity == file.contents->identity;
    if (seen || static_cast<int>(chain_.size()) > MAX_INCLUDE_DEPTH) {
      result_.fatal_message = "include loop: " + path + "\n";
      return;
    }
    chain_.push_back(file.contents->identity);
    included_.push_back(std::make_unique<ReminderInput>());
    included_.back()->content = std::move(file.contents->bytes);
    input_ = included_.back().get();
    file_number_ = static_cast<int>(included_.size());
  }

  const FileReader& files_;
  ReminderInput* input_;
  int file_number_ = 0;  // of the current input: 0 for the reminder file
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

ReminderSelection select_reminders(const FileReader& files, ReminderInput& reminder_file,
                                   const FileIdentity& identity, const ReportDay& day) {
  return ReminderReader(files, reminder_file, identity, day).read();
}

std::vector<RecordSpan> expired_records(const DoneItemFlags& done) {
  std::vector<RecordSpan> spans;
  for (const OneTimeRecord& record : done)
    if (record.expired && record.file == 0) spans.push_back(record.span);
  return spans;
}

}  // namespace lunarcal
