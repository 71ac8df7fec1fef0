#include "text/line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "reminders/reminder_input.h"
#include "support/walked_scan.h"
#include "text/utf8.h"

namespace lunarcal {
namespace {

std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST(ScanLine, FindsTheLineEndAndCountsPlainCharacters) {
  const std::string han = "\xE6\x98\xA5";  // one character of three bytes
  struct Case {
    std::string text;
    std::size_t length;
    bool line_ends;
    int characters;
  };
  std::string sixty_han;
  for (int i = 0; i < 60; ++i) sixty_han += han;
  const Case cases[] = {
      {"abc\ndef", 3, true, 3},
      {"abc\rdef", 3, true, 3},
      {"abc", 3, false, 3},
      {std::string(63, 'x') + "\n", 63, true, 63},
      {std::string(64, 'x') + "\n", 64, true, 64},
      {std::string(65, 'x') + "\r\n", 65, true, 65},
      {"6 23 0 " + sixty_han + "\n" + sixty_han, 7 + 180, true, 67},
      {std::string(62, 'x') + han + "\n", 65, true, 63},  // a sequence across two blocks
      {"\x80" "abc\n", 4, true, -1},                      // a continuation byte alone
      {"\xE6\x98" "a\n", 3, true, -1},                    // a sequence cut short
      {"a\xE6\x98\n", 3, true, -1},                       // cut by the line end
      {"\xC0\x80\n", 2, true, -1},                        // C0 leads nothing
      {"\xC1\xBF\n", 2, true, -1},                        // nor does C1
      {"\xF5\x80\x80\x80\n", 4, true, -1},                // nor F5, whatever follows it
      {"\xF8\x88\x80\x80\x80\n", 5, true, -1},
      {std::string(61, 'x') + "\xF0\x9F\x98\x80" + "\n", 65, true, 62},  // four bytes across two blocks
      {"\xFF\n", 1, true, -1},
      {"\xF0\x9F\x98\x80 ok\n", 7, true, 4},
      // Longer than any piece can reach: the count holds over thousands of bytes.
      {std::string(4200, 'x') + han + "\n", 4203, true, 4201},
      {repeated("\xC3\xA9", 2100) + "\n", 4200, true, 2100},  // a continuation byte in every other place
  };
  // Each case also behind plain text that moves it across the blocks; lines
  // under 79 bytes get no count.
  for (const ScanWidth width : scan_widths()) {
    for (const std::size_t pad : {0u, 1u, 61u, 79u, 130u}) {
      for (const Case& c : cases) {
        const std::string text = std::string(pad, 'p') + c.text;
        const LineScan scan = scan_line(width, text, 0, text.size());
        const std::size_t length = pad + c.length;
        const auto where = ::testing::Message() << static_cast<int>(width) << " " << pad << " " << c.text;
        EXPECT_EQ(scan.length, length) << where;
        EXPECT_EQ(scan.line_ends, c.line_ends) << where;
        const int characters = length < 79 || c.characters < 0 ? -1 : static_cast<int>(pad) + c.characters;
        EXPECT_EQ(scan.characters, characters) << where;
      }
    }
  }
}

// The reading takes the widest scan the processor has; every width must
// find what the walk finds.
TEST(ScanLine, EveryWidthFindsWhatTheWalkFindsOnRandomText) {
  // Mostly plain text, with the sequences and the bytes at the edges of each
  // kind of lead now and then, and line ends seldom enough that many lines
  // are long enough to be counted.
  const std::string plain[] = {"\xE6\x98\xA5", "a", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBD",
                               "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"};
  const std::string irregular[] = {"\x80", "\xBF", "\xC0", "\xC1", "\xC3", "\xDF", "\xE6", "\xEF", "\xF0", "\xF4", "\xF5", "\xFF",
                                   "\xC0\x80", "\xC1\xBF", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80"};
  const std::string line_ends[] = {"\n", "\r", "\r\n"};
  std::mt19937 random(20261223);
  const std::vector<ScanWidth> widths = scan_widths();
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    std::vector<std::size_t> starts;  // of the pieces: a scan starts where the reading can stand
    const int pieces = static_cast<int>(random() % 300);
    for (int i = 0; i < pieces; ++i) {
      starts.push_back(text.size());
      const unsigned pick = random() % 1000;
      if (pick < 970)
        text += plain[pick < 600 ? 0 : pick < 800 ? 1 : pick % std::size(plain)];
      else if (pick < 985)
        text += irregular[pick % std::size(irregular)];
      else
        text += line_ends[pick % std::size(line_ends)];
    }
    for (std::size_t i = 0; i < starts.size(); i += 1 + random() % 20) {
      const std::size_t start = starts[i];
      const std::size_t reach = std::min<std::size_t>(text.size() - start, 316);
      const LineScan expected = walked_scan(text, start, reach);
      for (const ScanWidth width : widths) {
        const LineScan scan = scan_line(width, text, start, reach);
        ASSERT_EQ(scan.length, expected.length) << round;
        ASSERT_EQ(scan.line_ends, expected.line_ends) << round;
        ASSERT_EQ(scan.characters, expected.characters) << round;
      }
    }
  }
}

// The look for the end of a short line, at each width the processor has:
// a line end at every place it can reach, a CR or an LF, behind bytes of
// every kind, and none at all.
TEST(ShortLineLength, FindsTheFirstLineEndAtEveryPlace) {
  std::mt19937 random(20261224);
  for (std::size_t end = 0; end <= SHORT_LINE_REACH; ++end) {
    for (const char line_end : {'\n', '\r'}) {
      std::string text(SHORT_LINE_REACH + 16, 'x');
      for (char& byte : text) {
        do byte = static_cast<char>(random());
        while (byte == '\n' || byte == '\r');
      }
      if (end < SHORT_LINE_REACH) text[end] = line_end;
      // A line end past the reach is never looked at.
      text[SHORT_LINE_REACH] = '\n';
      const auto where = ::testing::Message() << end << " " << static_cast<int>(line_end);
      EXPECT_EQ(short_line_length(text.data()), end) << where;
#if LUNARCAL_WIDE_SCAN
      if (wide_scan()) {
        EXPECT_EQ(short_line_length_32(text.data()), end) << where;
      }
#endif
    }
  }
}

// The line pieces as the character walk reads them, one character at a time.
bool walked_piece(ReminderInput& input, LinePiece& piece) {
  const std::string_view text = input.content;
  if (input.pos == text.size()) {
    input.at_end = true;
    return false;
  }
  const std::size_t start = input.pos;
  int chars = 0;
  LinePiece read;
  std::size_t body_end = start;
  while (true) {
    if (chars == LINE_PIECE_CHARS) break;
    if (input.pos == text.size()) {
      input.at_end = true;
      break;
    }
    const std::size_t terminator = line_end_length(text, input.pos);
    if (terminator != 0) {
      body_end = input.pos;
      input.pos += terminator;
      read.has_newline = true;
      break;
    }
    input.pos += utf8_char_length(text, input.pos);
    body_end = input.pos;
    ++chars;
  }
  read.body = text.substr(start, body_end - start);
  piece = read;
  return true;
}

// Whether read_line_piece() reads `text` piece by piece as the walk does;
// the first piece that differs where not.
::testing::AssertionResult reads_as_the_walk(const std::string& text) {
  ReminderInput fast{text}, walked{text};
  for (int piece = 0;; ++piece) {
    LinePiece a, b;
    const bool got = read_line_piece(fast, a);
    if (got != walked_piece(walked, b) || fast.pos != walked.pos || fast.at_end != walked.at_end)
      return ::testing::AssertionFailure() << "piece " << piece << " reads to " << fast.pos << ", not " << walked.pos;
    if (!got) return ::testing::AssertionSuccess();
    if (a.body != b.body || a.has_newline != b.has_newline)
      return ::testing::AssertionFailure() << "piece " << piece << " is \"" << a.body << "\", not \"" << b.body << "\"";
  }
}

TEST(ReadLinePiece, AgreesWithTheCharacterWalkOnRandomText) {
  const std::string alphabet[] = {"a", " ", "\n", "\r", "\r\n", "\x80", "\xBF", "\xC2", "\xC0", "\xE6", "\xF0",
                                  "\xFF", "\xE6\x98\xA5", "\xC3\xA9", "\xF0\x9F\x98\x80", "\0"};
  std::mt19937 random(20261222);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int pieces = static_cast<int>(random() % 400);
    const bool mostly_han = random() % 2 == 0;
    const bool long_lines = random() % 2 == 0;  // line ends only now and then
    for (int i = 0; i < pieces; ++i) {
      std::size_t pick = random() % 40;
      if (long_lines && pick >= 2 && pick <= 4 && random() % 50 != 0) pick = 39;
      text += pick < 16 ? alphabet[pick] : mostly_han ? alphabet[12] : alphabet[0];
    }
    ASSERT_TRUE(reads_as_the_walk(text)) << round;
  }
}

// Long lines, most of them of Chinese text, that end at each place around
// the edges of the blocks the look for a line end reads, with lines behind
// them whose ends the same blocks reach: each piece is the walk's.
TEST(ReadLinePiece, LongLinesEndAtEveryPlaceOfTheirBlocks) {
  for (std::size_t length = 60; length <= 262; ++length) {
    for (const char* line_end : {"\n", "\r\n"}) {
      // Characters of three bytes, and up to two plain ones before them.
      const std::string line = std::string(length % 3, 'a') + repeated("\xE6\x98\xA5", static_cast<int>(length / 3));
      const std::string text =
          line + line_end + std::string(70, 'b') + "\n" + repeated("b\n", 100) + line + line_end + "c\n";
      ASSERT_TRUE(reads_as_the_walk(text)) << length << " " << (line_end[0] == '\r' ? "CR LF" : "LF");
    }
  }
}

// Lines of about a piece's characters, whose characters of three bytes
// straddle the edges of the blocks that the look for a line end reads in
// every way; and the same with a sequence of another length than three, or
// one that the walk takes apart, at each place of those blocks and right
// before the line end: characters of two and four bytes, a lead that its
// continuation bytes leave short, a lead of four bytes with two behind it,
// a lead of two with two, a lone continuation byte and a lone lead. Each
// piece is the walk's.
TEST(ReadLinePiece, OtherSequencesAtEveryPlaceNearTheCut) {
  struct Shape {
    std::string bytes;
    int walked;  // the characters the walk makes of it
  };
  const Shape shapes[] = {{"\xC3\xA9", 1},     {"\xF0\x9F\x98\x80", 1}, {"\xE6\x98", 2}, {"\xF0\x9F\x98", 3},
                          {"\xC3\xA9\xA9", 2}, {"\x98", 1},             {"\xE6", 1}};
  const std::string han = "\xE6\x98\xA5";
  // `bytes` bytes of plain and Chinese characters, `characters` of them,
  // or nothing where no such mix exists.
  const auto filler = [&han](int bytes, int characters) -> std::optional<std::string> {
    const int three = (bytes - characters) / 2;  // characters of three bytes
    if (three < 0 || (bytes - characters) % 2 != 0 || characters < three) return std::nullopt;
    return std::string(static_cast<std::size_t>(characters - three), 'a') + repeated(han, three);
  };
  const std::string behind = "\nc\n" + std::string(300, 'd') + "\n";
  // Plain and Chinese characters alone, none, one or two plain ones before them.
  for (int characters = LINE_PIECE_CHARS - 1; characters <= LINE_PIECE_CHARS + 1; ++characters) {
    for (int three = 0; three <= characters; ++three) {
      for (int plain_before = 0; plain_before <= std::min(2, characters - three); ++plain_before) {
        const std::string line = std::string(static_cast<std::size_t>(plain_before), 'a') + repeated(han, three) +
                                 std::string(static_cast<std::size_t>(characters - three - plain_before), 'b');
        ASSERT_TRUE(reads_as_the_walk(line + behind)) << characters << " " << three << " " << plain_before;
      }
    }
  }
  for (const Shape& shape : shapes) {
    for (int at = 0; at <= 200; ++at) {
      for (int characters = LINE_PIECE_CHARS - 1; characters <= LINE_PIECE_CHARS + 1; ++characters) {
        // The sequence at `at`, plain characters behind it.
        if (const auto before = filler(at, at % 3 + at / 3); before && at % 3 + at / 3 + shape.walked <= characters) {
          const std::string line =
              *before + shape.bytes + std::string(static_cast<std::size_t>(characters - shape.walked - at % 3 - at / 3), 'b');
          ASSERT_TRUE(reads_as_the_walk(line + behind)) << at << " " << characters << " " << shape.walked;
        }
        // The sequence at `at`, the line end right behind it.
        if (const auto before = filler(at, characters - shape.walked)) {
          ASSERT_TRUE(reads_as_the_walk(*before + shape.bytes + behind)) << at << " " << characters << " end";
        }
      }
    }
  }
}

}  // namespace
}  // namespace lunarcal
