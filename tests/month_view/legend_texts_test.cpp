#include "month_view/legend_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "month_view/month_page.h"

namespace lunarcal {
namespace {

// Texts of a year of a large file fill many blocks, and a message longer than
// a block makes one of its own, which holds its cut text alone where another
// such message follows: each number still finds its own text, empty ones
// too, first and last in the store and at either end of a block.
TEST(LegendTexts, EachNumberFindsItsTextAcrossBlocks) {
  std::vector<std::string> messages = {""};
  for (int i = 0; i < 60000; ++i) messages.push_back("reminder " + std::to_string(i) + std::string(i % 50, '.'));
  messages.insert(messages.begin() + 30000, {"", std::string(3 << 20, 'x'), std::string(3 << 20, 'y'), ""});
  messages.push_back("");
  messages.push_back("\t  the last one\n");

  LegendTexts texts;
  std::vector<std::uint32_t> numbers;
  for (const std::string& message : messages) numbers.push_back(keep_legend_text(texts, message));
  ASSERT_GE(texts.blocks.size(), 3u);  // the fixture spans blocks

  for (std::size_t i = 0; i < messages.size(); ++i) {
    std::string shown;
    append_legend_text(shown, messages[i]);
    ASSERT_EQ(legend_text(texts, numbers[i]), shown) << "message " << i;
  }
  EXPECT_EQ(legend_text(texts, numbers.back()), "the last one");
}

}  // namespace
}  // namespace lunarcal
