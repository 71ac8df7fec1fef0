#include "reminders/reminder_selection.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>

#include "calendar/occurrences.h"
#include "reminders/record_keys.h"
#include "text/decimal_number.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

constexpr bool is_due(int day, int reference, int lead_days) {
  return day - reference <= lead_days && day >= reference;
}

constexpr int NO_RECORD = -1;

// The day and lead days that stand at the start of a line piece, read as
// the numbers of a record are read but never past the piece.
struct PieceNumbers {
  std::optional<std::int16_t> day;
  std::optional<std::int16_t> lead_days;
  std::size_t message_start = 0;  // where the message begins in the piece
};

PieceNumbers numbers_in_piece(std::string_view body) {
  PieceNumbers numbers;
  std::size_t pos = 0;
  for (std::optional<std::int16_t>* target : {&numbers.day, &numbers.lead_days}) {
    while (pos < body.size() && is_blank(body[pos])) ++pos;
    const DecimalScan scan = scan_decimal(body, pos);
    if (!scan.has_digits) break;
    *target = scan.value;
    pos = scan.end;
  }
  numbers.message_start = pos;
  return numbers;
}

constexpr bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The value of the 1 to `most` digits at p, which p passes; -1 where there
// are none or more. Far from the end of the text, the byte behind the
// digits that ends them is known to be there.
template <bool NEAR_END, int MOST>
[[gnu::always_inline]] inline int plain_digits(const char*& p, const char* end) {
  int value = 0;
#pragma GCC unroll 5
  for (int count = 0; count <= MOST; ++count) {
    const unsigned digit = NEAR_END && p + count == end ? 10 : static_cast<unsigned char>(p[count]) - static_cast<unsigned>('0');
    if (digit > 9) {
      p += count;
      return count == 0 ? -1 : value;
    }
    if (count == MOST) return -1;
    value = value * 10 + static_cast<int>(digit);
  }
  return -1;
}

// Passes the spaces at p, as far as `stop`; false where there is none. Far
// from the end, the byte at p is known to be there, and so is the byte
// behind a space: the space after it is looked for first, as most heads
// have one space alone.
template <bool NEAR_END>
[[gnu::always_inline]] inline bool plain_spaces(const char*& p, const char* stop) {
  if ((NEAR_END && p >= stop) || *p != ' ') return false;
  ++p;
  if constexpr (NEAR_END) {
    while (p < stop && *p == ' ') ++p;
  } else {
    while (*p == ' ' && p < stop) ++p;
  }
  return true;
}

// The head of a plain record: a key word of one or two digits, M, m, W or w
// alone, or d and one or two digits, then its day and lead days of one to
// four digits, parted by spaces, and something after them. It reads as the
// reading word by word reads it, without its many small steps.
struct PlainHead {
  // '0' a dated record, 'M' monthly, 'W' weekly, 'd' one-time; 0 where a
  // line has no plain head (no optional: GCC keeps that in memory).
  char key = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t lead_days = 0;
  std::size_t key_end = 0;      // where the key word ends
  std::size_t numbers_end = 0;  // where the lead days end
};

// The head of the record at p, read up to `end`, the end of the text; or,
// far from it, with the spaces looked at as far as `stop`, which leaves
// room behind it for the digits and the byte that ends them. A head that
// does not fit is none, of key 0: the reading word by word takes it, as
// rightly.
template <bool NEAR_END>
[[gnu::always_inline]] inline PlainHead plain_head_to(const char* begin, const char* p,
                                                      const char* stop, const char* end) {
  PlainHead head;
  const PlainHead none;
  const char key = *p;
  if (key == 'M' || key == 'm' || key == 'W' || key == 'w') {
    head.key = key == 'M' || key == 'm' ? 'M' : 'W';
    ++p;
  } else if (is_digit(key) || key == 'd') {  // the month, behind the d of a one-time record
    head.key = key == 'd' ? 'd' : '0';
    if (key == 'd') ++p;
    head.month = static_cast<std::int16_t>(plain_digits<NEAR_END, 2>(p, end));
    if (head.month < 0) return none;
  } else {
    return none;
  }
  head.key_end = static_cast<std::size_t>(p - begin);
  if (!plain_spaces<NEAR_END>(p, stop)) return none;
  const int day = plain_digits<NEAR_END, 4>(p, end);
  if (day < 0 || !plain_spaces<NEAR_END>(p, stop)) return none;
  const int lead_days = plain_digits<NEAR_END, 4>(p, end);
  // Digits that ran to the end would have looked past the last character.
  if (lead_days < 0 || (NEAR_END && p == end)) return none;
  head.day = static_cast<std::int16_t>(day);
  head.lead_days = static_cast<std::int16_t>(lead_days);
  head.numbers_end = static_cast<std::size_t>(p - begin);
  return head;
}

// Far from the end, the spaces of a head stop 48 bytes on: the key word,
// the digits and the bytes that end them reach at most 10 bytes behind.
constexpr std::size_t PLAIN_SPACES_WITHIN = 48, PLAIN_HEAD_WITHIN = 64;

[[gnu::always_inline]] inline PlainHead plain_head(std::string_view text, std::size_t start) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  if (text.size() - start >= PLAIN_HEAD_WITHIN)
    return plain_head_to<false>(begin, begin + start, begin + start + PLAIN_SPACES_WITHIN, end);
  return plain_head_to<true>(begin, begin + start, end, end);
}

// Whether `days` leaves out any day of a common year: a sink that needs
// every day leaves no record to pass.
bool leaves_out_a_day(const MonthDaySet& days) {
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= month_days(1999, month); ++day)
      if (!holds_day(days, month, day)) return true;
  return false;
}

// The reading of one run: the current input, the candidate entry and the
// lead days that carry over from record to record.
class ReminderReader {
 public:
  ReminderReader(const FileReader& files, const ReminderFileRef& reminder_file, const ReportDay& day,
                 const ReadingOptions& options)
      : files_(files), input_(&reminder_file.input), own_input_(reminder_file.input), input_path_(reminder_file.path),
        sink_(options.records), records_on_(options.records_on), settled_sink_(options.settled),
        tell_at_(options.settled != nullptr ? 0 : std::numeric_limits<std::size_t>::max()),
        plain_records_allowed_(options.plain_records), wide_(options.wide_scan && wide_scan()),
        keep_one_time_records_(options.one_time_records || options.settled != nullptr),
        count_lines_(options.line_numbers),
        month_(day.date.month),
        day_(day.date.day), weekday_(day.weekday) {
    chain_.push_back(reminder_file.identity);
    if (has_day_number(day.date)) {
      calendar_ = reported_day_calendar(day.date);
      distances_ = day_distances(*calendar_, MAX_DAYS_EXPIRED);
      month_days_ = static_cast<std::int16_t>(month_days(calendar_->date.year, calendar_->date.month));
    }
    quiet_ = (sink_ == nullptr || (records_on_ != nullptr && leaves_out_a_day(*records_on_))) && calendar_;
  }

  ReminderSelection read() {
    Word word;
    next_word(word);
    first_word_start_ = word.start;
    plain_records_ = plain_records_allowed_;
    while (!input_->at_end) {
      plain_read_ = false;
      bool word_read = true;
      while (!input_->at_end && word.text.front() == '-') {
        skip();
        // A word that runs into the end is read when a comment comes right
        // before it. That comment may stand in the cut rest of the last
        // expired record, which must then stay, so that the word is still read.
        word_read = next_word(word);
        if (word_read && input_->at_end) mark_needed(last_expired_);
        if (plain_read_) break;
      }
      // The word was read behind plain records, as it is read behind any
      // record, and is handled as such.
      if (plain_read_) continue;
      // Comments that end the file leave no word to handle: the last comment
      // is no line that reads as nothing.
      if (!word_read) break;
      handle(word);
      if (result_.fatal || result_.missing_include) break;
      after_record();
      if (!input_->at_end) {
        const bool read = next_word(word);
        // A word that runs into the end is left unread here, but read when
        // a comment comes right before it: the last record before it stays,
        // so that it never does.
        if (read && input_->at_end) mark_needed(last_expired_);
      }
    }
    if (file_number_ == 0) settle_cut_rest(input_->content.size());
    if (settled_sink_ != nullptr && !result_.fatal && !result_.missing_include)
      settled_sink_->tell(result_.done, result_.done.size(), own_input_.content.size());
    return std::move(result_);
  }

 private:
  // Lets the system take back the memory of a large reminder file behind the
  // reading; what is looked at there again comes back from the file.
  void release_read_pages() {
    if (file_number_ == 0) input_->content.release_behind(input_->pos);
  }

  // What follows every record of the reading.
  void after_record() {
    tell_settled();
    release_read_pages();
  }

  // Tells how far the one-time records are settled, each time the reading
  // of the reminder file has gone a stretch further. A record stays open to
  // change while a later one may still take its day or lead days, or need
  // it as the last expired one; the record whose cut line waits for its end
  // is the last expired one.
  void tell_settled() {
    if (own_input_.pos < tell_at_ || file_number_ != 0) return;
    tell_at_ = own_input_.pos + settled_sink_->every;
    std::size_t settled = result_.done.size();
    for (const int open : {day_from_, lead_from_, last_expired_})
      if (open != NO_RECORD) settled = std::min(settled, static_cast<std::size_t>(open));
    std::size_t read_to = own_input_.pos;
    for (std::size_t i = settled; i < result_.done.size(); ++i) {
      if (result_.done[i].file != 0) continue;
      read_to = std::min<std::size_t>(read_to, result_.done[i].span.skipped_from);
      break;
    }
    settled_sink_->tell(result_.done, settled, read_to);
  }

  // The reading of the plain records and the comments before the next word,
  // then of the word.
  [[gnu::flatten]] bool next_word(Word& word) {
    plain_read_ = false;
    if (quiet_) {
      for (;;) {
        if (pass_quiet_records()) plain_read_ = true;
        if (!read_plain_record()) break;
        plain_read_ = true;
      }
    } else {
      while (read_plain_record()) plain_read_ = true;
    }
    word_read_from_ = input_->pos;
    return read_word(*input_, word);
  }

  // Reads the comments and plain records from the reading position on, as
  // read_plain_record() would, where the reading hands no record on, or
  // none of some days. Those that are neither due nor expired, nor handed
  // on, most lines of a large file, are passed in the fewest steps, with
  // the reading position in a register from line to line. True where it
  // read any; the first line that is no plain record, and those near the
  // end, are left to read_plain_record().
  // The reading that hands none on keeps a loop of its own, and so does a
  // processor that finds the end of a short line 32 bytes at a time.
  bool pass_quiet_records() {
#if LUNARCAL_WIDE_SCAN
    if (wide_) return sink_ == nullptr ? pass_quiet_records_32<false>() : pass_quiet_records_32<true>();
#endif
    return sink_ == nullptr ? pass_quiet_records_16<false>() : pass_quiet_records_16<true>();
  }

  // Flattened, as next_word() is: every step of a record's reading is
  // inlined, where GCC would leave those that both call out of line.
  template <bool HANDS_ON>
  [[gnu::noinline, gnu::flatten]] bool pass_quiet_records_16() {
    return pass_quiet_records_with<HANDS_ON, short_line_length, line_piece_end>();
  }

#if LUNARCAL_WIDE_SCAN
  // The whole loop is built for AVX2, which its look for the end of a
  // short line needs.
  template <bool HANDS_ON>
  [[gnu::noinline, gnu::flatten, gnu::target("avx2,bmi,popcnt")]] bool pass_quiet_records_32() {
    return pass_quiet_records_with<HANDS_ON, short_line_length_32, line_piece_end_32>();
  }
#endif

  // HANDS_ON where the sink takes the records of some days; SHORT_LINE_LENGTH
  // and PIECE_END are short_line_length() and line_piece_end(), or
  // functions that find the same. Not always inline: GCC then works on the
  // loop alone, before the loop built for AVX2 takes in the look for a
  // line's end built for it too, and the loop took 5 instructions more a
  // line.
  template <bool HANDS_ON, std::size_t (*SHORT_LINE_LENGTH)(const char*),
            PieceEnd (*PIECE_END)(std::string_view, std::size_t)>
  bool pass_quiet_records_with() {
    if (!plain_records_ || file_number_ != 0 || cut_record_ != NO_RECORD) return false;
    // Far enough from the end that a head and the look for the end of a
    // short line behind it stay within the text.
    constexpr std::size_t MARGIN = PLAIN_HEAD_WITHIN + SHORT_LINE_REACH;
    const std::string_view text = input_->content.view();
    if (text.size() < MARGIN) return false;
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - MARGIN);
    const bool comments = is_blank(text.back());
    // Every line passed moves p on: true where it has moved.
    const char* const first = begin + input_->pos;
    const char* p = first;
    // What follows a record does something only from here on.
    std::size_t after_record_at = next_after_record_at();
    while (p <= last) {
      if (*p == '-') {
        if (!comments) break;
        std::size_t line = SHORT_LINE_LENGTH(p);
        if (line >= static_cast<std::size_t>(LINE_PIECE_CHARS)) {
          const PieceEnd end = PIECE_END(text, static_cast<std::size_t>(p - begin));
          if (!end.line_ends) break;
          line = end.length;
        }
        p += line + line_end_length(text, static_cast<std::size_t>(p - begin) + line);
        continue;
      }
      const PlainHead head = plain_head_to<false>(begin, p, p + PLAIN_SPACES_WITHIN, text.end());
      if (head.key == 0) break;
      // A dated or one-time record of another month keeps the numbers in
      // force, and its piece begins behind its key word; any other, behind
      // its numbers.
      const bool other_month = (head.key == '0' || head.key == 'd') && head.month != month_;
      const std::size_t start = static_cast<std::size_t>(p - begin);
      // A one-time record of the reported month that has passed is no more
      // due; it is passed here too, unless its piece is cut.
      const bool expired = head.key == 'd' && !other_month && passed_in_month(head.day);
      if ((HANDS_ON && handed_on(head, other_month)) || (!expired && quiet_record_due(head, other_month))) {
        // Read as any plain record is, where it could leave the rest of a
        // cut line to be read.
        input_->pos = start;
        // A copy of its own, whose address the reading may hand out: the
        // head of every other record stays in registers.
        const PlainHead due_head = head;
        read_plain_head(start, due_head);
        if (cut_record_ != NO_RECORD) return true;
        p = begin + input_->pos;
        after_record_at = next_after_record_at();
        continue;
      }
      const std::size_t piece_from = other_month ? head.key_end : head.numbers_end;
      // A message that begins beyond ASCII, as Chinese does, is looked at
      // once, as a long line is.
      const char* const message = begin + head.numbers_end;
      const std::size_t line =
          begins_beyond_ascii(message) ? SHORT_LINE_REACH : head.numbers_end - piece_from + SHORT_LINE_LENGTH(message);
      if (line < static_cast<std::size_t>(LINE_PIECE_CHARS)) {
        p = begin + piece_from + line;
        p += line_end_length(text, static_cast<std::size_t>(p - begin));
      } else {
        const PieceEnd end = PIECE_END(text, piece_from);
        // The rest of an expired record's cut line is looked at when it is read.
        if ((!end.line_ends && !end.cut) || (expired && !end.line_ends)) break;
        p = begin + piece_from + end.length;
        if (end.line_ends) p += line_end_length(text, static_cast<std::size_t>(p - begin));
      }
      const std::size_t pos = static_cast<std::size_t>(p - begin);
      last_expired_ = NO_RECORD;
      // The kind and the month of a record are set anew by every record
      // before they are used; the day and lead days carry over.
      if (head.key == 'd') {
        word_read_from_ = start;
        // Where the one-time records are not kept, this one is counted
        // alone: nothing reads it again, as it is neither due nor cut.
        const int index = keep_one_time_records_ ? note_one_time(start, head.month) : one_time_count_++;
        if (keep_one_time_records_) {
          OneTimeRecord& record = one_time_record(index);
          record.span.end = static_cast<FileOffset>(pos);
          record.expired = expired;
        }
        if (expired) last_expired_ = index;
        // One of the reported month leaves its numbers in force: a later
        // record that takes them needs it to stay.
        if (!other_month) {
          candidate_.day = head.day;
          day_from_ = lead_from_ = index;
          lead_days_ = head.lead_days;
        }
      } else if (!other_month) {
        candidate_.day = head.day;
        day_from_ = lead_from_ = NO_RECORD;
        lead_days_ = head.lead_days;
      }
      if (pos >= after_record_at) {
        input_->pos = pos;
        after_record();
        after_record_at = next_after_record_at();
      }
    }
    input_->pos = static_cast<std::size_t>(p - begin);
    return p != first;
  }

  // Whether the plain record of `head` goes to the sink, which needs only
  // some days: a dated or one-time record of another month goes on those
  // alone.
  bool handed_on(const PlainHead& head, bool other_month) const {
    return !other_month || holds_day(*records_on_, head.month, head.day);
  }

  // Where after_record() next has something to do, in the reminder file.
  std::size_t next_after_record_at() const { return std::min(tell_at_, input_->content.next_release_at()); }

  // Whether the plain record of `head`, one of its kind and month that
  // pass_quiet_records() takes, is due, as read_plain_record() selects it;
  // a one-time one of another month also where it has expired. One of the
  // reported month is asked about only where it has not.
  bool quiet_record_due(const PlainHead& head, bool other_month) const {
    if (other_month) {
      if (head.key == 'd') {
        const std::optional<int> since = recent_days_since(distances_, head.month, head.day);
        if (since && *since >= 1) return true;
      }
      return dated_day_within(distances_, head.month, head.day, head.lead_days);
    }
    if (head.key == 'd') return is_due(head.day, day_, head.lead_days);
    if (head.key == '0') return head.day <= month_days_ && dated_day_within(distances_, month_, head.day, head.lead_days);
    if (head.key == 'M') return monthly_day_within(distances_, head.day, head.lead_days);
    const std::optional<int> days = weekday_days_ahead(head.day);
    return days && *days <= head.lead_days;
  }

  // Days from the reported day to the next day of `weekday`; weekdays 0-6
  // come round again in the following week, and no other number does.
  std::optional<int> weekday_days_ahead(int weekday) const {
    if (weekday >= weekday_) return weekday - weekday_;
    if (weekday >= 0) return weekday + 7 - weekday_;
    return std::nullopt;
  }

  // Reads the plain record (see PlainHead) that begins at the reading
  // position as the reading word by word would, in fewer steps; false where
  // none begins there.
  bool read_plain_record() {
    const std::string_view text = input_->content.view();
    const std::size_t start = input_->pos;
    if (!plain_records_ || start >= text.size()) return false;
    // A comment on a line that one piece takes whole, from its word on,
    // goes as the comments that read() skips, where no word can run into the
    // end: such a word is handled behind a comment, and left unread behind
    // a record.
    if (text[start] == '-') return is_blank(text.back()) && pass_whole_line(*input_);
    const PlainHead head = plain_head(text, start);
    if (head.key == 0) return false;
    read_plain_head(start, head);
    return true;
  }

  // Reads the plain record whose head begins at `start`, once its head is read.
  [[gnu::always_inline]] void read_plain_head(std::size_t start, const PlainHead& head) {
    key_start_ = start;
    found_at(start);
    if ((head.key == 'd' || head.key == '0') && head.month != month_) {
      plain_of_another_month(start, head);
    } else if (head.key == 'd') {
      word_read_from_ = start;
      input_->pos = head.key_end;
      // A copy of its own: the head whose address is handed out stays in
      // memory, and the reading of every other record keeps it in registers.
      const PlainHead own_head = head;
      handle_one_time(start, head.month, &own_head);
    } else {
      take_plain_numbers(head, NO_RECORD);
      if (head.key == '0') {
        candidate_.kind_or_month = month_;
        dated_in_month();
      } else if (head.key == 'M') {
        candidate_.kind_or_month = KIND_MONTHLY;
        monthly();
      } else {
        candidate_.kind_or_month = KIND_WEEKLY;
        weekly();
      }
    }
    after_record();
  }

  // A plain dated or one-time record of another month than the reported one.
  void plain_of_another_month(std::size_t start, const PlainHead& head) {
    int one_time = NO_RECORD;
    if (head.key == 'd') {
      word_read_from_ = start;
      one_time = note_one_time(start, head.month);
    } else {
      candidate_.kind_or_month = head.month;
    }
    input_->pos = head.key_end;
    LinePiece piece;
    const bool read = read_line_piece_after(*input_, piece, head.numbers_end);
    list_record(piece);
    // Most such records have their numbers in their piece, hand on
    // nothing, and are not due; a one-time one has not expired either.
    const bool quick = sink_ == nullptr && calendar_ && piece.body.size() >= head.numbers_end - head.key_end;
    if (one_time == NO_RECORD) {
      if (!quick) return dated_in_other_month(head.month, piece, head_or_piece_numbers(&head, piece));
      kind_ = RecordKind::dated;
      const std::optional<int> days = dated_days_ahead(distances_, head.month, head.day);
      if (days && *days <= head.lead_days)
        select_from_piece(piece, PieceNumbers{head.day, head.lead_days, head.numbers_end - head.key_end}, head.month);
      return;
    }
    const bool piece_cut = read && !piece.has_newline && input_->pos < input_->content.size();
    if (!quick)
      return one_time_in_other_month(one_time, head.month, piece, piece_cut, head_or_piece_numbers(&head, piece));
    kind_ = RecordKind::one_time;
    const std::optional<int> since = recent_days_since(distances_, head.month, head.day);
    const bool expired = since && *since >= 1;
    if (!expired) {
      const std::optional<int> days = dated_days_ahead(distances_, head.month, head.day);
      if (days && *days <= head.lead_days)
        select_from_piece(piece, PieceNumbers{head.day, head.lead_days, head.numbers_end - head.key_end}, head.month);
    }
    settle_one_time(one_time, expired, expired && piece_cut);
  }

  // The message of the record: the rest of its line, or nothing at the end.
  LinePiece read_message() {
    LinePiece piece;
    read_line_piece(*input_, piece);
    list_record(piece);
    return piece;
  }

  // The record whose message is read next: handed on with its message.
  void note_record(RecordKind kind, int month, int day) {
    kind_ = kind;
    if (sink_ != nullptr)
      record_ = RecordRead{kind, month, day, lead_days_, false, static_cast<std::uint16_t>(file_number_),
                           key_line(), {}};
  }

  void list_record(const LinePiece& piece) {
    if (!record_) return;
    record_->text = stored_message(piece.body);
    (*sink_)(*record_);
    record_.reset();
  }

  // A record of another month, whose numbers were taken from its piece.
  void list_from_piece(RecordKind kind, int month, const LinePiece& piece, const PieceNumbers& numbers,
                       bool passed) {
    if (sink_ == nullptr || !numbers.day) return;
    (*sink_)(RecordRead{kind, month, *numbers.day, numbers.lead_days.value_or(lead_days_), passed,
                        static_cast<std::uint16_t>(file_number_), key_line(),
                        stored_message(piece.body.substr(numbers.message_start))});
  }

  // The message behind the blanks that part it from the numbers.
  static std::string_view stored_message(std::string_view body) {
    while (!body.empty() && is_blank(body.front())) body.remove_prefix(1);
    return body;
  }

  // The line of the key word of the record being read, where lines are counted.
  std::uint32_t key_line() {
    if (!count_lines_) return 0;
    const std::string_view text = input_->content.view();
    lines_before_ += count_line_ends(text, lines_counted_to_, key_start_);
    lines_counted_to_ = key_start_;
    return static_cast<std::uint32_t>(lines_before_ + 1);
  }

  // Skips the message; true when it was cut at the piece length, so that
  // the rest of its line is read as further words.
  bool skip() {
    LinePiece piece;
    return skip(piece);
  }

  bool skip(LinePiece& piece) {
    const bool read = read_line_piece(*input_, piece);
    list_record(piece);
    return read && !piece.has_newline && input_->pos < input_->content.size();
  }

  // Selects a record that the old rules skip without reading its numbers
  // (one of the next month), from the piece that was skipped. What is read
  // and what carries over to later records stay as they were.
  void select_from_piece(const LinePiece& piece, const PieceNumbers& numbers, int month) {
    ReminderEntry entry;
    entry.kind_or_month = static_cast<std::int16_t>(month);
    entry.day = *numbers.day;
    entry.text = keep_entry_text(result_.list, {}, LinePiece{piece.body.substr(numbers.message_start), piece.has_newline});
    entry.kind = kind_;
    entry.lead_days = numbers.lead_days.value_or(lead_days_);
    entry.file = static_cast<std::uint16_t>(file_number_);
    entry.line = key_line();
    result_.list.entries.push_back(std::move(entry));
  }

  // A dated or one-time record of another month than the reported one, due
  // within its lead days, across any number of month and year ends. Without
  // lead days of its own it takes those in force, as any record does.
  bool due_in_another_month(const PieceNumbers& numbers, int month) {
    if (!calendar_ || !numbers.day) return false;
    const std::optional<int> days = dated_days_ahead(distances_, month, *numbers.day);
    if (!days) return false;
    if (!numbers.lead_days) mark_needed(lead_from_);
    const int lead = numbers.lead_days.value_or(lead_days_);
    return lead >= 0 && *days <= lead;
  }

  // Selects a record whose next day is `occurrence`, labelled with its
  // Gregorian date, when that lies within the lead days.
  void select_occurrence(std::optional<LunarDayOffset> occurrence) {
    if (!occurrence || lead_days_ < 0 || *occurrence - calendar_->offset > lead_days_) {
      skip();
      return;
    }
    const SolarDate date = solar_date_from_offset(*occurrence);
    candidate_.kind_or_month = date.month;
    candidate_.day = date.day;
    select();
  }

  void select(std::string_view prefix = {}) {
    candidate_.kind = kind_;
    candidate_.lead_days = lead_days_;
    candidate_.file = static_cast<std::uint16_t>(file_number_);
    candidate_.line = key_line();
    const LinePiece piece = read_message();
    candidate_.text = keep_entry_text(result_.list, prefix, piece);
    result_.list.entries.push_back(std::move(candidate_));
    candidate_ = ReminderEntry{};
    day_from_ = NO_RECORD;
  }

  void select_when_due(int reference) {
    if (is_due(candidate_.day, reference, lead_days_))
      select();
    else
      skip();
  }

  // Reads the day and the lead days. A number that is missing keeps the
  // value an earlier record left; when a one-time record left it, that
  // record must stay in the file.
  void read_day_and_lead(int one_time_index = NO_RECORD) {
    if (read_number(*input_, candidate_.day))
      day_from_ = one_time_index;
    else
      mark_needed(day_from_);
    read_lead(one_time_index);
  }

  void read_lead(int one_time_index = NO_RECORD) {
    if (read_number(*input_, lead_days_))
      lead_from_ = one_time_index;
    else
      mark_needed(lead_from_);
  }

  // Selects the record when its next day, `days` ahead, lies within its lead days.
  void select_within_lead(std::optional<int> days) {
    if (days && lead_days_ >= 0 && *days <= lead_days_)
      select();
    else
      skip();
  }

  // Whether the reported month has the record's day: 29 February only in a leap year.
  bool month_has_day() const { return candidate_.day <= month_days_; }

  // Whether a one-time record of day `day` of the reported month has
  // passed. One of a day that the month lacks, such as 29 February of a
  // common year, never passes: it waits for a year that has its day.
  bool passed_in_month(int day) const { return day < day_ && day <= month_days_; }

  // One-time record `index`; where they are not kept, what the reading
  // notes of them goes nowhere.
  OneTimeRecord& one_time_record(int index) {
    return keep_one_time_records_ ? result_.done[static_cast<std::size_t>(index)] : unkept_;
  }

  void mark_needed(int index) {
    if (index != NO_RECORD) one_time_record(index).needed = true;
  }

  // The numbers of a record of another month, from its plain head where it
  // has one; a piece that a long run of spaces cut before the lead days end
  // holds fewer of them.
  static PieceNumbers head_or_piece_numbers(const PlainHead* head, const LinePiece& piece) {
    if (head != nullptr && piece.body.size() >= head->numbers_end - head->key_end)
      return PieceNumbers{head->day, head->lead_days, head->numbers_end - head->key_end};
    return numbers_in_piece(piece.body);
  }

  // The day and lead days of a plain head, as read_day_and_lead() reads them.
  void take_plain_numbers(const PlainHead& head, int one_time_index) {
    candidate_.day = head.day;
    day_from_ = one_time_index;
    lead_days_ = head.lead_days;
    lead_from_ = one_time_index;
    input_->pos = head.numbers_end;
  }

  // A dated record of another month than the reported one, whose numbers
  // the old rules skip: they are taken from its piece.
  void dated_in_other_month(int month, const LinePiece& piece, const PieceNumbers& numbers) {
    kind_ = RecordKind::dated;
    list_from_piece(RecordKind::dated, month, piece, numbers, false);
    if (due_in_another_month(numbers, month)) select_from_piece(piece, numbers, month);
  }

  // The rest of a dated record of the reported month, of a monthly and of a
  // weekly record, once their numbers are read.
  void dated_in_month() {
    note_record(RecordKind::dated, month_, candidate_.day);
    if (!month_has_day()) {
      skip();
      return;
    }
    if (!calendar_) return select_when_due(day_);
    return select_within_lead(dated_days_ahead(distances_, month_, candidate_.day));
  }

  void monthly() {
    note_record(RecordKind::monthly, 0, candidate_.day);
    if (!calendar_) return select_when_due(day_);
    return select_within_lead(monthly_days_ahead(distances_, candidate_.day));
  }

  void weekly() {
    note_record(RecordKind::weekly, 0, candidate_.day);
    return select_within_lead(weekday_days_ahead(candidate_.day));
  }

  void handle(const Word& word) {
    key_start_ = word.start;
    const char key = word.text.front();
    if (key >= '0' && key <= '9') {
      found_at(word.start);
      candidate_.kind_or_month = decimal_value(word.text);
      if (candidate_.kind_or_month != month_) {
        LinePiece piece;
        skip(piece);
        return dated_in_other_month(candidate_.kind_or_month, piece, numbers_in_piece(piece.body));
      }
      read_day_and_lead();
      return dated_in_month();
    }
    switch (key) {
      case '*':
        found_at(word.start);
        candidate_.kind_or_month = decimal_value(word.text.substr(1));
        read_day_and_lead();
        note_record(RecordKind::urgent, candidate_.kind_or_month, candidate_.day);
        return select("<Urgent>");
      case 'M':
      case 'm':
        found_at(word.start);
        candidate_.kind_or_month = KIND_MONTHLY;
        read_day_and_lead();
        return monthly();
      case 'W':
      case 'w':
        found_at(word.start);
        candidate_.kind_or_month = KIND_WEEKLY;
        read_day_and_lead();
        return weekly();
      case 'L':
      case 'l':
        if (is_lunar_monthly_key(word.text)) {
          found_at(word.start);
          read_day_and_lead();
          note_record(RecordKind::lunar_monthly, 0, candidate_.day);
          return select_occurrence(calendar_ ? next_lunar_monthly_day(*calendar_, candidate_.day) : std::nullopt);
        }
        if (is_leap_yearly_key(word.text)) {
          found_at(word.start);
          const int month = decimal_value(word.text.substr(2));
          read_day_and_lead();
          note_record(RecordKind::lunar_leap_yearly, month, candidate_.day);
          return select_occurrence(calendar_ ? next_lunar_leap_yearly_day(*calendar_, month, candidate_.day)
                                             : std::nullopt);
        }
        if (is_letter_and_number(word.text)) {
          found_at(word.start);
          const int month = decimal_value(word.text.substr(1));
          read_day_and_lead();
          note_record(RecordKind::lunar_yearly, month, candidate_.day);
          return select_occurrence(calendar_ ? next_lunar_yearly_day(*calendar_, month, candidate_.day) : std::nullopt);
        }
        skip_unread_line(word);
        return;
      case 'T':
      case 't':
        if (is_letter_and_number(word.text)) {
          found_at(word.start);
          const int term = decimal_value(word.text.substr(1));
          read_lead();
          note_record(RecordKind::solar_term, term, 0);
          return select_occurrence(calendar_ ? next_solar_term_day(*calendar_, term) : std::nullopt);
        }
        skip_unread_line(word);
        return;
      case 'd':
        found_at(word.start);
        return handle_one_time(word.start, decimal_value(word.text.substr(1)));
      case 'i':
        if (word.text == "include" || word.text == "input") {
          found_at(word.start);
          include();
        }
        return;
      default: skip_unread_line(word); return;
    }
  }

  // Skips the line of a word that is no key word; where it begins its line,
  // the line reads as nothing and is counted.
  void skip_unread_line(const Word& word) {
    const std::string_view text = input_->content.view();
    std::size_t at = word.start;
    while (at > 0 && is_space_or_tab(text[at - 1])) --at;
    if (at == 0 || is_line_end_byte(text[at - 1])) ++result_.unread_lines;
    skip();
  }

  // A one-time record whose key word begins at `start`, for `month`; its
  // head is read already where it is a plain one.
  void handle_one_time(std::size_t start, int month, const PlainHead* head = nullptr) {
    const int index = note_one_time(start, month);
    if (candidate_.kind_or_month != month_) {
      LinePiece piece;
      const bool piece_cut = skip(piece);
      return one_time_in_other_month(index, month, piece, piece_cut, head_or_piece_numbers(head, piece));
    }
    if (head != nullptr)
      take_plain_numbers(*head, index);
    else
      read_day_and_lead(index);
    // Numbers taken from the lines below belong to those lines too:
    // removing the record would take them along. A plain head holds no
    // line end.
    if (head == nullptr && runs_past_line_end(start, input_->pos)) one_time_record(index).needed = true;
    note_record(RecordKind::one_time, month_, candidate_.day);
    const bool expired = passed_in_month(candidate_.day);
    if (record_) record_->passed = expired;
    bool cut = false;
    if (expired)
      cut = skip();
    else if (!month_has_day())
      skip();
    else
      select_when_due(day_);
    settle_one_time(index, expired, cut);
  }

  // Adds the one-time record whose key word begins at `start` to those
  // met; its index among them.
  int note_one_time(std::size_t start, int month) {
    const int index = one_time_count_++;
    // Settings numbers that stopped at this record would read on into what follows it.
    const bool first_word = start == first_word_start_ && file_number_ == 0;
    const OneTimeRecord record{RecordSpan{static_cast<FileOffset>(start), 0, static_cast<FileOffset>(word_read_from_)},
                               static_cast<std::uint16_t>(file_number_), false,
                               first_word && input_->settings_cut_short};
    if (keep_one_time_records_)
      result_.done.push_back(record);
    else
      unkept_ = record;
    candidate_.kind_or_month = static_cast<std::int16_t>(month);
    return index;
  }

  // A one-time record of another month than the reported one, once its
  // piece is skipped: due across the month's end, or expired up to 31 days
  // back across month and year ends. Its numbers are taken from the piece,
  // so that the reading goes on as for any other month.
  void one_time_in_other_month(int index, int month, const LinePiece& piece, bool piece_cut,
                               const PieceNumbers& numbers) {
    bool expired = false;
    if (calendar_ && numbers.day) {
      const std::optional<int> days = recent_days_since(distances_, month, *numbers.day);
      expired = days && *days >= 1;
    }
    kind_ = RecordKind::one_time;
    list_from_piece(RecordKind::one_time, month, piece, numbers, expired);
    if (!expired && due_in_another_month(numbers, month)) select_from_piece(piece, numbers, month);
    settle_one_time(index, expired, expired && piece_cut);
  }

  // What the reading of one-time record `index` found, once it is read.
  void settle_one_time(int index, bool expired, bool cut) {
    OneTimeRecord& record = one_time_record(index);
    record.span.end = input_->pos;
    record.expired = expired;
    if (expired && file_number_ == 0) last_expired_ = index;
    if (cut && file_number_ == 0) {
      cut_record_ = index;
      cut_scanned_to_ = input_->pos;
    }
  }

  // Whether a line ends between `from` and `to` of the content.
  bool runs_past_line_end(std::size_t from, std::size_t to) const {
    const std::string_view text = input_->content.view();
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to),
                       is_line_end_byte);
  }

  // A record, one-time record or include directive starts at `pos`. When it
  // stands in the rest of the line of an expired record whose message was
  // cut, that rest stays in the file; when the rest ended before it, the
  // rest goes with the record.
  void found_at(std::size_t pos) {
    if (file_number_ != 0) return;
    if (cut_record_ != NO_RECORD) settle_cut_rest(pos);
    last_expired_ = NO_RECORD;
  }

  void settle_cut_rest(std::size_t pos) {
    if (cut_record_ == NO_RECORD) return;
    const std::string_view text = input_->content;
    for (std::size_t at = cut_scanned_to_; at < pos; ++at) {
      const std::size_t terminator = line_end_length(text, at);
      if (terminator != 0) {
        one_time_record(cut_record_).span.end = at + terminator;
        cut_record_ = NO_RECORD;
        return;
      }
    }
    cut_scanned_to_ = pos;
    OneTimeRecord& record = one_time_record(cut_record_);
    if (pos == text.size()) {
      record.span.end = pos;  // the rest runs to the end of the file, and nothing stood in it
    } else {
      // The rest stays: it must not run into text that touches the key word.
      const std::size_t begin = record.span.begin;
      if (begin > 0 && line_end_length(text, begin - 1) == 0 && !is_blank(text[begin - 1])) record.needed = true;
    }
    cut_record_ = NO_RECORD;
  }


  void fail(std::string text, bool on_stderr = false) {
    result_.fatal = FatalMessage{std::move(text), on_stderr};
  }

  void include() {
    Word name;
    if (!read_word(*input_, name)) return;
    const std::string path(name.text);
    const std::string resolved = include_path(input_path_, path);
    LoadedFile file = files_.load(resolved);
    if (!file.contents) {
      if (file.error == EFBIG) return fail("lunarcal: " + visible_text(path) + ": file too large\n", true);
      result_.missing_include = "include file not found: " + visible_text(path) + " (" + visible_text(input_path_) +
                                " line " + std::to_string(count_line_ends(input_->content.view(), 0, name.start) + 1) + ")\n";
      return;
    }
    for (const FileIdentity& identity : chain_)
      if (identity == file.contents->identity) return fail("include loop: " + visible_text(path) + "\n");
    if (static_cast<int>(chain_.size()) > MAX_INCLUDE_DEPTH)
      return fail("include chain too deep: " + visible_text(path) + "\n");
    result_.includes.push_back(path);
    result_.include_paths.push_back(resolved);
    lines_before_ = 0;
    lines_counted_to_ = 0;
    chain_.push_back(file.contents->identity);
    included_.push_back(std::make_unique<ReminderInput>());
    included_.back()->content = std::move(file.contents->bytes);
    input_ = included_.back().get();
    input_path_ = resolved;
    skip_byte_order_mark(*input_);
    file_number_ = static_cast<int>(included_.size());
  }

  const FileReader& files_;
  ReminderInput* input_;
  const ReminderInput& own_input_;  // of the reminder file itself
  std::string input_path_;  // the name of the current input
  const RecordSink* const sink_;
  const MonthDaySet* const records_on_;  // the only days of dated and one-time records the sink needs
  const SettledSink* const settled_sink_;
  // How far the reading of the reminder file goes before settled records are told again.
  std::size_t tell_at_;
  // Plain lines are read in fewer steps from the second word on: the first
  // word is told apart as the first.
  const bool plain_records_allowed_;
  const bool wide_;  // those records are passed by the loop built for AVX2
  bool plain_records_ = false;
  bool plain_read_ = false;  // the last look for a word read plain records first
  // No record is handed on, or none of some days, and the day has a
  // calendar: the records that are neither due nor expired, nor handed on,
  // are passed in the fewest steps.
  bool quiet_ = false;
  const bool keep_one_time_records_;
  int one_time_count_ = 0;  // the one-time records met so far
  OneTimeRecord unkept_;    // the last of them, where they are not kept
  const bool count_lines_;
  int file_number_ = 0;  // of the current input: 0 for the reminder file
  // The included files; the last is read from then on. All stay in memory
  // until the reading ends, since words and pieces read earlier look into them.
  std::vector<std::unique_ptr<ReminderInput>> included_;
  std::vector<FileIdentity> chain_;
  const std::int16_t month_;
  const std::int16_t day_;
  const std::int16_t weekday_;
  std::optional<ReportedDayCalendar> calendar_;  // of the reported day, when it has one
  // The days of the reported month, where the day has a calendar; any day
  // is one of them where it has none.
  std::int16_t month_days_ = std::numeric_limits<std::int16_t>::max();
  DayDistances distances_;                       // of calendar_, where there is one
  ReminderEntry candidate_;
  std::int16_t lead_days_ = 0;
  // The one-time records whose day and lead days are in force, if those
  // came from one.
  int day_from_ = NO_RECORD;
  int lead_from_ = NO_RECORD;
  std::size_t word_read_from_ = 0;    // where the reading of the last word began
  std::size_t first_word_start_ = 0;  // of the records of the reminder file
  // The last expired one-time record of the reminder file, while no other
  // record has followed it.
  int last_expired_ = NO_RECORD;
  // The expired record of the reminder file whose cut message leaves the
  // rest of its line to be read, and how far that rest is known to hold no
  // line end.
  int cut_record_ = NO_RECORD;
  std::size_t cut_scanned_to_ = 0;
  std::optional<RecordRead> record_;  // noted, waiting for its message
  RecordKind kind_ = RecordKind::dated;  // of the record being read
  std::size_t key_start_ = 0;            // where its key word begins
  // Of the current input: the lines that end before lines_counted_to_.
  std::size_t lines_before_ = 0;
  std::size_t lines_counted_to_ = 0;
  ReminderSelection result_;
};

}  // namespace

ReminderSelection select_reminders(const FileReader& files, const ReminderFileRef& reminder_file,
                                   const ReportDay& day, const ReadingOptions& options) {
  return ReminderReader(files, reminder_file, day, options).read();
}

std::string_view keep_entry_text(ReminderList& list, std::string_view prefix, const LinePiece& piece) {
  std::string& block = block_with_room(list.texts, prefix.size() + piece.body.size() + 1);
  const std::size_t begin = block.size();
  piece.append_to(block, prefix);
  return std::string_view(block).substr(begin);
}

std::string include_path(const std::string& including_path, const std::string& name) {
  const std::size_t slash = including_path.rfind('/');
  if (name.empty() || name.front() == '/' || slash == std::string::npos) return name;
  return including_path.substr(0, slash + 1) + name;
}

std::vector<RecordSpan> expired_records(const DoneItemFlags& done) {
  std::vector<RecordSpan> spans;
  for (const OneTimeRecord& record : done)
    if (is_pruned(record)) spans.push_back(record.span);
  return spans;
}

}  // namespace lunarcal
