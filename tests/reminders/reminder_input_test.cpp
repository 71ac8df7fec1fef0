#include "reminders/reminder_input.h"

#include <gtest/gtest.h>

#include <string>

namespace lunarcal {
namespace {

TEST(ReadWord, SkipsBlanksAndStopsBeforeTheNextBlank) {
  ReminderInput input{" \t\n\r\v\fword next"};
  Word word;
  ASSERT_TRUE(read_word(input, word));
  EXPECT_EQ(word.text, "word");
  EXPECT_EQ(word.start, 6u);
  EXPECT_EQ(input.content[input.pos], ' ');  // the blank stays unread
  EXPECT_FALSE(input.at_end);
  ASSERT_TRUE(read_word(input, word));
  EXPECT_EQ(word.text, "next");
  EXPECT_TRUE(input.at_end);  // the word ran into the end
}

TEST(ReadWord, OnlyBlanksBeforeTheEndLeaveTheWord) {
  ReminderInput input{"x  \n "};
  Word word;
  read_word(input, word);
  EXPECT_FALSE(input.at_end);
  EXPECT_FALSE(read_word(input, word));
  EXPECT_EQ(word.text, "x");
  EXPECT_TRUE(input.at_end);
}

TEST(ReadNumber, AMissingNumberKeepsItsTargetAndConsumesTheSign) {
  struct Case {
    std::string text;
    bool read;
    int value;
    std::size_t pos;
    bool at_end;
  };
  const Case cases[] = {
      {"  12 x", true, 12, 4, false},
      {"\n\n-3x", true, -3, 4, false},
      {"+x", false, 99, 1, false},
      {"x", false, 99, 0, false},
      {"   ", false, 99, 3, true},
      {"7", true, 7, 1, true},  // digits that run to the end look past it
      {"-", false, 99, 1, true},
  };
  for (const Case& c : cases) {
    ReminderInput input{c.text};
    std::int16_t target = 99;
    EXPECT_EQ(read_number(input, target), c.read) << c.text;
    EXPECT_EQ(target, c.value) << c.text;
    EXPECT_EQ(input.pos, c.pos) << c.text;
    EXPECT_EQ(input.at_end, c.at_end) << c.text;
  }
}

std::string times(int count, std::string_view text) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

TEST(ReadLinePiece, UpToTheNewlineOrSeventyNineCharacters) {
  struct Case {
    std::string text;
    std::string piece;
    std::size_t pos;
  };
  const Case cases[] = {
      {" message\nnext", " message\n", 9},
      {" dos\r\nnext", " dos\n", 6},                           // CR LF: the CR left out
      {"\nnext", "\n", 1},                                      // an empty rest of line
      {std::string(78, 'a') + "\nx", std::string(78, 'a') + "\n", 79},
      {std::string(79, 'a') + "\n", std::string(79, 'a'), 79},  // the newline stays unread
      {std::string(80, 'a'), std::string(79, 'a'), 79},
      {times(78, "日") + "\n", times(78, "日") + "\n", 78 * 3 + 1},
      {times(79, "日") + "\n", times(79, "日"), 79 * 3},
      {std::string("a").append(times(78, "日")).append("\n"), std::string("a").append(times(78, "日")), 1 + 78 * 3},
      // Lines of few characters that end near the edges of 64-byte blocks.
      {times(15, "😀") + "\n", times(15, "😀") + "\n", 15 * 4 + 1},
      {times(16, "😀") + "\n", times(16, "😀") + "\n", 16 * 4 + 1},
      {times(63, "😀") + "\n", times(63, "😀") + "\n", 63 * 4 + 1},
      {times(64, "😀") + "\n", times(64, "😀") + "\n", 64 * 4 + 1},
      {times(62, "😀") + "日\n", times(62, "😀") + "日\n", 62 * 4 + 3 + 1},
  };
  // Each line also before a long one, so that the look for its end has
  // room to read ahead.
  for (const std::string& after : {std::string(), std::string(300, 'z')}) {
    for (const Case& c : cases) {
      ReminderInput input{c.text + after};
      LinePiece piece;
      ASSERT_TRUE(read_line_piece(input, piece));
      EXPECT_EQ(piece.text(), c.piece) << c.text.size() << " " << after.size();
      EXPECT_EQ(input.pos, c.pos) << c.text.size() << " " << after.size();
    }
  }
}

TEST(ReadLinePiece, CountsCharactersNotBytes) {
  std::string chinese;
  for (int i = 0; i < 80; ++i) chinese += "日";
  ReminderInput input{chinese};
  LinePiece piece;
  ASSERT_TRUE(read_line_piece(input, piece));
  EXPECT_EQ(piece.body.size(), 79u * 3);
  // A broken sequence counts one character a byte and is never joined up.
  ReminderInput broken{"\xe6\x97x\n"};
  ASSERT_TRUE(read_line_piece(broken, piece));
  EXPECT_EQ(piece.text(), "\xe6\x97x\n");
}

TEST(ReadLinePiece, AtTheEndLeavesThePiece) {
  ReminderInput input{"last"};
  LinePiece piece;
  ASSERT_TRUE(read_line_piece(input, piece));
  EXPECT_EQ(piece.text(), "last");
  EXPECT_TRUE(input.at_end);
  ReminderInput empty{""};
  EXPECT_FALSE(read_line_piece(empty, piece));
  EXPECT_EQ(piece.text(), "last");
  EXPECT_TRUE(empty.at_end);
}

TEST(ReadSettingsNumbers, AsScanfReadsTwoNumbers) {
  struct Case {
    std::string text;
    int hour;
    int minute;
    std::size_t pos;
  };
  const Case cases[] = {
      {"14 0\nrest", 14, 0, 4},
      {"8\n\n30 x", 8, 30, 5},
      {"-3 -50", -3, -50, 6},
      {"", 0, 0, 0},
      {"x 5", 0, 0, 0},   // text first: neither number
      {"9 x", 9, 0, 2},   // the second is missing
  };
  for (const Case& c : cases) {
    ReminderInput input{c.text};
    std::int16_t hour = 0, minute = 0;
    read_settings_numbers(input, hour, minute);
    EXPECT_EQ(hour, c.hour) << c.text;
    EXPECT_EQ(minute, c.minute) << c.text;
    EXPECT_EQ(input.pos, c.pos) << c.text;
  }
}

}  // namespace
}  // namespace lunarcal
