/*
 * Walks a reminder file line by line and gathers what is wrong with it as a list of problems,
 * changing nothing. check_reminder_file loads the file and hands its bytes to FileCheck::check,
 * which splits them into lines, looks at the offsets line first and then sends the records to
 * check_record. An include ends the walk of its file: include() loads the named file and calls
 * check again one level deeper. The calls share one problem list and one chain of file identities.
 * Lines and words are views into the loaded bytes, so a file has to stay loaded while it is
 * checked.
 */
#include "reminders/record_check.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "calendar/solar_date.h"
#include "reminders/record_keys.h"
#include "reminders/reminder_input.h"
#include "reminders/reminder_selection.h"
#include "text/line_scan.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

// The lines of `content` without their line ends (LF, CR LF or a lone CR),
// and whether each had one.
struct Line {
  std::string_view text;
  bool ended = false;
};

// Content that ends with a line end yields no empty line behind it: "a\nb\n" and "a\nb" both give
// two lines. Empty lines in between are kept, since a line's place in the vector, plus one, is its
// line number in the problems.
std::vector<Line> lines_of(std::string_view content) {
  std::vector<Line> lines;
  std::size_t from = 0;
  while (from < content.size()) {
    const std::size_t length = line_length(content.data() + from, content.size() - from);
    if (from + length == content.size()) break;  // the last line, without a line end
    lines.push_back(Line{content.substr(from, length), true});
    from += length + line_end_length(content, from + length);
  }
  if (from < content.size()) lines.push_back(Line{content.substr(from), false});
  return lines;
}


// The first words of a line, and where the text behind each begins. A
// check looks at no more than a key word and its two numbers, or an
// include's name: a line of more words than MOST counts MOST.
struct Words {
  // A count of MOST therefore means "three or more", which is enough for check_offsets to notice
  // words behind its two numbers.
  static constexpr std::size_t MOST = 3;
  std::array<std::string_view, MOST> words{};
  std::array<std::size_t, MOST> ends{};
  std::size_t count = 0;
};

Words words_of(std::string_view line) {
  Words words;
  for (std::size_t at = 0; at < line.size() && words.count < Words::MOST;) {
    while (at < line.size() && is_space_or_tab(line[at])) ++at;
    // Blanks at the end of a line would otherwise be taken as an empty word, and callers rely on a
    // counted word having a first character.
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !is_space_or_tab(line[at])) ++at;
    words.words[words.count] = line.substr(start, at - start);
    words.ends[words.count++] = at;
  }
  return words;
}

// The bytes of `text` that are no continuation byte (10xxxxxx), eight at a
// time: such a byte has bit 7 and not bit 6, which the shift by one puts
// under bit 7.
std::size_t characters(std::string_view text) {
  constexpr std::uint64_t TOP_BITS = 0x8080808080808080, ONES = 0x0101010101010101;
  std::size_t count = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, 8);
    // This leaves a 1 in the lowest bit of the bytes that are continuation bytes and 0 elsewhere.
    // The shift also carries a bit into the neighbouring byte, but only into its lowest bit, which
    // the mask drops.
    const std::uint64_t continuations = (bytes & ~(bytes << 1) & TOP_BITS) >> 7;
    // The multiplication adds the eight ones up in the top byte; the sum is at most 8, so nothing
    // overflows. For "ééabcd", eight bytes with two continuation bytes, it gives 2, and the count
    // grows by 6.
    count += 8 - static_cast<std::size_t>((continuations * ONES) >> 56);
  }
  for (; at < text.size(); ++at) count += (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
  return count;
}

// One object serves one reminder file with its includes. It keeps references to the reader and the
// problem list, so both must outlive it.
class FileCheck {
 public:
  FileCheck(const FileReader& files, std::vector<CheckProblem>& problems, FileIdentity reminder_file)
      : files_(files), problems_(problems), chain_{reminder_file} {}

  // `path` is what the names of includes are resolved against, while `shown_name` only goes into
  // the problems. `depth` is 0 for the reminder file and one more for each include on the way.
  void check(const std::string& path, const std::string& shown_name, std::string_view content, int depth) {
    // With a byte order mark left in place, the first word of the file would not read as a number
    // or key word.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    const std::vector<Line> lines = lines_of(content);
    std::size_t first = 0;
    if (depth == 0) {
      check_offsets(shown_name, lines);
      // Only the reminder file has an offsets line. It is not checked as a record even when the
      // offsets are missing, whereas an included file holds records from its first line on.
      first = 1;
    }
    for (std::size_t i = first; i < lines.size(); ++i) {
      const Words words = words_of(lines[i].text);
      // The count is tested first because a line without words has no first word to look into.
      // Lines whose first word begins with '-' are passed over.
      if (words.count == 0 || words.words[0].front() == '-') continue;
      const std::string_view key = words.words[0];
      if (key == "include" || key == "input") {
        if (i + 1 < lines.size() && has_words_below(lines, i + 1))
          add(shown_name, i + 2, "lines below an include are never read");
        if (words.count < 2) return add(shown_name, i + 1, "an include without a file name");
        include(path, std::string(words.words[1]), shown_name, i + 1, depth);
        return;
      }
      check_record(shown_name, i + 1, lines[i], words);
    }
  }

 private:
  void add(const std::string& file, std::size_t line, std::string what) {
    problems_.push_back(CheckProblem{file, line, std::move(what)});
  }

  // Blank lines do not count, but a line beginning with '-' does.
  static bool has_words_below(const std::vector<Line>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i)
      if (words_of(lines[i].text).count != 0) return true;
    return false;
  }

  void check_offsets(const std::string& file, const std::vector<Line>& lines) {
    const Words words = lines.empty() ? Words{} : words_of(lines[0].text);
    const bool two_numbers = words.count >= 2 && word_number(words.words[0]) && word_number(words.words[1]);
    if (!two_numbers) {
      add(file, 1, "no offsets line: the file begins with the hours and minutes to add for Beijing time (0 0 in China)");
    } else if (words.count > 2) {
      add(file, 1, "more than the two offset numbers: the rest of the line is read as a record");
    }
  }

  // The record of one line: its key word, then its numbers, then its message.
  void check_record(const std::string& file, std::size_t line_number, const Line& line, const Words& words) {
    const std::string_view key = words.words[0];
    const auto say = [&](const std::string& what) { add(file, line_number, what); };
    const auto shown_key = [key] { return "'" + visible_text(key) + "'"; };  // for what is said only
    std::optional<int> month;  // of a dated or one-time record
    // Solar-term records lower this to 1, as they carry lead days only. It is also the index of
    // the lead days among the words, and of the end behind which the message begins.
    int numbers = 2;  // day and lead days
    enum class Day { month_day, monthly, weekday, lunar, none } day_kind = Day::month_day;
    const char first = key.front();
    if (is_digits(key)) {
      month = word_number(key);
    } else if (first == '*') {
      if (!is_digits(key.substr(1))) return say("unknown key word " + shown_key() + ": an urgent record is *N DAY LEAD");
      day_kind = Day::none;
    } else if (first == 'd' && is_digits(key.substr(1))) {
      month = word_number(key.substr(1));
    } else if (key == "M" || key == "m") {
      day_kind = Day::monthly;
    } else if (key == "W" || key == "w") {
      day_kind = Day::weekday;
    } else if ((first == 'L' || first == 'l') && is_lunar_monthly_key(key)) {
      // The key helpers look only from the second letter on, so the first has to be tested here.
      day_kind = Day::lunar;
    } else if ((first == 'L' || first == 'l') && (is_letter_and_number(key) || is_leap_yearly_key(key))) {
      // The number starts behind one letter or two: "L8" gives 8 and "LL6" gives 6.
      const int lunar_month = decimal_value(key.substr(is_leap_yearly_key(key) ? 2 : 1));
      day_kind = Day::lunar;
      if (lunar_month < 1 || lunar_month > 12) return say("lunar month " + std::to_string(lunar_month) + " is outside 1-12");
    } else if ((first == 'T' || first == 't') && is_digits(key.substr(1))) {
      // A number that cannot be read becomes 0, which the range test below turns into a problem.
      const int term = word_number(key.substr(1)).value_or(0);
      if (term < 1 || term > 24) return say("solar term " + std::to_string(term) + " is outside 1-24");
      numbers = 1;
      day_kind = Day::none;
    } else {
      return say("unknown key word " + shown_key() + "; the line reads as no record");
    }
    // Lunar months and solar terms were tested in their own branches; `month` stays empty for
    // them.
    if (month && (*month < 1 || *month > 12)) return say("month " + std::to_string(*month) + " is outside 1-12");
    if (words.count < static_cast<std::size_t>(numbers) + 1 ||
        !word_number(words.words[1]) || (numbers == 2 && !word_number(words.words[2]))) {
      return say(numbers == 2 ? "the day and the lead days must follow " + shown_key() +
                                    " on its line; the reading takes them from the lines below"
                              : "the lead days must follow " + shown_key() +
                                    " on its line; the reading takes them from the lines below");
    }
    // The test above makes it sound to dereference these. For "T24 3 text" the lead days are word
    // 1 and there is no day; for "3 15 7 text" they are word 2.
    const int day = numbers == 2 ? *word_number(words.words[1]) : 0;
    const int lead = *word_number(words.words[static_cast<std::size_t>(numbers)]);
    switch (day_kind) {
      case Day::month_day:
        // "2 29 3 text" passes, while "4 31 3 text" is reported, since April has 30 days.
        if (day < 1 || day > month_days(2000, month.value_or(1)))  // 2000: a leap year, so 29 February is a day
          return say("day " + std::to_string(day) + " is a day month " + std::to_string(month.value_or(1)) + " never has");
        break;
      case Day::monthly:
        if (day < 1 || day > 31) return say("day " + std::to_string(day) + " is outside 1-31");
        break;
      case Day::weekday:
        if (day < 0 || day > 6) return say("weekday " + std::to_string(day) + " is outside 0-6 (0 is Sunday)");
        break;
      case Day::lunar:
        if (day < 1 || day > 30) return say("lunar day " + std::to_string(day) + " is outside 1-30");
        break;
      // Urgent records may carry any day number, and solar-term records carry none.
      case Day::none:
        break;
    }
    if (lead < 0) return say("lead days " + std::to_string(lead) + " are negative: the record is never shown");
    // The view starts directly behind the last number, blank included: in "3 15 7 Call" that is
    // offset 6.
    const std::string_view message = line.text.substr(words.ends[static_cast<std::size_t>(numbers)]);
    // No message holds more characters than bytes.
    if (message.size() > static_cast<std::size_t>(LINE_PIECE_CHARS) &&
        characters(message) > static_cast<std::size_t>(LINE_PIECE_CHARS))
      say("the message is cut at " + std::to_string(LINE_PIECE_CHARS) +
          " characters; the rest of the line is read as records");
  }

  // Failures are put on the include line of the including file, not in the included one. `file`
  // owns the bytes that the nested check looks into, so it has to live until that call returns.
  void include(const std::string& including_path, const std::string& name, const std::string& including_name,
               std::size_t line, int depth) {
    const std::string path = include_path(including_path, name);
    LoadedFile file = files_.load(path);
    if (!file.contents) {
      return add(including_name, line,
                 "include file " + visible_text(name) + " cannot be read: " + std::strerror(file.error));
    }
    // Files are compared by identity, so a loop is found even when the same file is named by
    // different paths. A file that includes itself is caught too, as it is already in the chain.
    for (const FileIdentity& identity : chain_)
      if (identity == file.contents->identity) return add(including_name, line, "include loop: " + visible_text(name));
    // `depth` is that of the including file, so included files are checked at depths 1 to
    // MAX_INCLUDE_DEPTH. A loop is reported as a loop even at the limit, since it is tested first.
    if (depth >= MAX_INCLUDE_DEPTH) return add(including_name, line, "include chain too deep: " + visible_text(name));
    // Nothing is taken off the chain again: check returns right after its include, so there are no
    // sibling includes and the chain only grows.
    chain_.push_back(file.contents->identity);
    check(path, visible_text(path), file.contents->bytes.view(), depth + 1);
  }

  const FileReader& files_;
  std::vector<CheckProblem>& problems_;
  std::vector<FileIdentity> chain_;  // the files of the include chain, the reminder file first
};

}  // namespace

std::vector<CheckProblem> check_reminder_file(const FileReader& files, const std::string& path) {
  std::vector<CheckProblem> problems;
  LoadedFile file = files.load(path);
  if (!file.contents) {
    problems.push_back(CheckProblem{visible_text(path), 0, std::strerror(file.error)});
    return problems;
  }
  FileCheck check(files, problems, file.contents->identity);
  check.check(path, visible_text(path), file.contents->bytes.view(), 0);
  return problems;
}

// Names and key words taken from the files went through visible_text when the problem was added,
// so they are joined here as they are.
std::string problem_line(const CheckProblem& problem) {
  return problem.file + ":" + std::to_string(problem.line) + ": " + problem.what + "\n";
}

}  // namespace lunarcal
