// The legend texts of the reminders of the pages of a run, each kept once
// however many pages show it, and found by its number.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "io/growing_array.h"
#include "text/text_blocks.h"

namespace lunarcal {

// The texts one after another in large blocks, each found by where it
// starts and ended where the next one of its block starts: a text costs its
// bytes and four more, which a year of a large file holds a million times.
struct LegendTexts {
  TextBlocks blocks;
  std::vector<std::uint32_t> first_of_block;  // the number of the first text of each block
  // The block of the text of each number that LEGEND_TEXTS_A_LOOK divides,
  // from which the block of any later number is a few steps on.
  std::vector<std::uint32_t> block_of_look;
  GrowingArray<std::uint32_t> starts;  // of each text, where it starts in its block
};

inline constexpr std::uint32_t LEGEND_TEXTS_A_LOOK = 1024;

// Keeps a reminder's message as the legend shows it (append_legend_text) and
// gives its number.
std::uint32_t keep_legend_text(LegendTexts& texts, std::string_view message);

// The text of a number that keep_legend_text gave.
std::string_view legend_text(const LegendTexts& texts, std::uint32_t number);
// Asks for where the text of `number` begins and ends to be at hand, ahead
// of legend_text(). Always inline, as ask_for_bytes() is.
[[gnu::always_inline]] inline void ask_for_legend_text_bounds(const LegendTexts& texts, std::uint32_t number) {
  __builtin_prefetch(&texts.starts[number]);
  __builtin_prefetch(&texts.starts[number] + 1);
}

}  // namespace lunarcal
