#include "month_view/legend_texts.h"

#include <string>

#include "month_view/month_page.h"

namespace lunarcal {

std::uint32_t keep_legend_text(LegendTexts& texts, std::string_view message) {
  const auto number = static_cast<std::uint32_t>(texts.starts.size());
  const std::size_t blocks_before = texts.blocks.size();
  std::string& block = block_with_room(texts.blocks, message.size());  // the shown text is never longer
  if (texts.blocks.size() != blocks_before) texts.first_of_block.push_back(number);
  if (number % LEGEND_TEXTS_A_LOOK == 0)
    texts.block_of_look.push_back(static_cast<std::uint32_t>(texts.blocks.size() - 1));
  texts.starts.push_back(static_cast<std::uint32_t>(block.size()));
  append_legend_text(block, message);
  return number;
}

std::string_view legend_text(const LegendTexts& texts, std::uint32_t number) {
  // A block holds thousands of texts: the block of the look before it is
  // the text's, or one of the next few.
  std::size_t block = texts.block_of_look[number / LEGEND_TEXTS_A_LOOK];
  while (block + 1 < texts.first_of_block.size() && texts.first_of_block[block + 1] <= number) ++block;
  const std::string& bytes = texts.blocks[block];
  const bool last_of_block = number + 1 == texts.starts.size() ||
                             (block + 1 < texts.first_of_block.size() && texts.first_of_block[block + 1] == number + 1);
  const std::size_t end = last_of_block ? bytes.size() : texts.starts[number + 1];
  return std::string_view(bytes).substr(texts.starts[number], end - texts.starts[number]);
}

}  // namespace lunarcal
