#include "month_view/legend_texts.h"

#include <algorithm>
#include <string>

#include "month_view/month_page.h"

namespace lunarcal {

std::uint32_t keep_legend_text(LegendTexts& texts, std::string_view message) {
  const auto number = static_cast<std::uint32_t>(texts.starts.size());
  const std::size_t blocks_before = texts.blocks.size();
  std::string& block = block_with_room(texts.blocks, message.size() + 1);  // the shown text is never longer
  if (texts.blocks.size() != blocks_before) texts.first_of_block.push_back(number);
  texts.starts.push_back(static_cast<std::uint32_t>(block.size()));
  append_legend_text(block, message);
  block += '\0';
  return number;
}

const char* legend_text_start(const LegendTexts& texts, std::uint32_t number) {
  const auto after = std::upper_bound(texts.first_of_block.begin(), texts.first_of_block.end(), number);
  const std::string& block = texts.blocks[static_cast<std::size_t>(after - texts.first_of_block.begin()) - 1];
  return block.data() + texts.starts[number];
}

std::string_view legend_text(const LegendTexts& texts, std::uint32_t number) { return legend_text_start(texts, number); }

}  // namespace lunarcal
