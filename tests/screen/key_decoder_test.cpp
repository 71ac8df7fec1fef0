#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace lunarcal {
namespace {

TEST(FirstKeyLength, EscapeSequencesAreOneKey) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"\r", 1},         {"ab", 1},         {"\x1b", 1},       {"\x1b[A", 3},   {"\x1b[15~x", 5},
      {"\x1bOP", 3},     {"\x1b[1;5C", 6},  {"\x1b\x1b", 1},   {"\x1bx", 2},    {"日本", 3},
      {"\x1b[", 2},
  };
  for (const auto& [bytes, length] : cases) EXPECT_EQ(first_key_length(bytes), length) << bytes.size();
}

// Key bytes as they arrive, one read() each; it records the waits asked for.
struct ArrivingBytes {
  std::deque<std::string> reads;
  std::vector<int> waits;

  std::string operator()(int milliseconds) {
    waits.push_back(milliseconds);
    if (reads.empty()) return {};
    std::string next = reads.front();
    reads.pop_front();
    return next;
  }
};

TEST(TakeKey, ReadsOnlyWhenNothingIsPending) {
  ArrivingBytes input{{"ab"}, {}};
  std::string pending;
  take_key(pending, std::ref(input));
  EXPECT_EQ(pending, "b");
  take_key(pending, std::ref(input));
  EXPECT_EQ(pending, "");
  EXPECT_EQ(input.waits, (std::vector<int>{-1}));
}

TEST(TakeKey, TheRestOfAnEscapeSequenceThatComesLaterBelongsToIt) {
  // An arrow key whose bytes come in two reads is still one key.
  ArrivingBytes arrow{{"\x1b", "[A", "x"}, {}};
  std::string pending;
  take_key(pending, std::ref(arrow));
  EXPECT_EQ(pending, "");
  EXPECT_EQ(arrow.waits, (std::vector<int>{-1, 30}));
  take_key(pending, std::ref(arrow));  // the next key is the x
  EXPECT_TRUE(arrow.reads.empty());

  // Escape alone: the short wait runs out and Escape is the key.
  ArrivingBytes escape{{"\x1b"}, {}};
  take_key(pending, std::ref(escape));
  EXPECT_EQ(pending, "");
  EXPECT_EQ(escape.waits, (std::vector<int>{-1, 30}));
}

TEST(TakeKey, TheEndOfTheInputCountsAsAKey) {
  ArrivingBytes ended{{}, {}};
  std::string pending;
  take_key(pending, std::ref(ended));
  EXPECT_EQ(pending, "");
  EXPECT_EQ(ended.waits, (std::vector<int>{-1}));
}

}  // namespace
}  // namespace lunarcal
