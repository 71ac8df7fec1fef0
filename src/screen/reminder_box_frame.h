// The reminder box on the screen: a blue box grown from the middle, a title,
// its entries a page at a time with a key hint on the bottom edge, a bell
// and a key wait on each page, then the box shrunk away.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lunarcal {

struct Console;

// A page of the box shows at most this many entries: the tallest box that
// the screen holds. More entries take more pages.
inline constexpr int PAGE_ENTRIES = 18;
inline constexpr int TITLE_ATTRIBUTE = 20;  // red on blue
inline constexpr int ENTRY_ATTRIBUTE = 30;  // yellow on blue
// The colour of the first frame of the box's opening animation.
inline constexpr int BOX_FIRST_COLOUR = 15;

// An entry as the box shows it, already safe to show: what stands before
// its text ("Jun. 17: "), and the text, a line end at its end kept.
struct BoxEntry {
  std::string prefix;
  std::string text;
};

struct BoxSize {
  int height = 0;
  int width = 0;
};

// Screen columns of the widest text among the first `count` entries, its
// newline counted.
int widest_text(const std::vector<BoxEntry>& entries, int count);

// The nominal size of the box for `count` entries whose widest text takes
// `widest` columns.
BoxSize reminder_box_size(int widest, int count);

// An entry's line in a box whose entries have `columns` screen columns:
// prefix and text, the text cut with "…" where the line would not fit.
std::string box_entry_line(const BoxEntry& entry, int columns);

// What the bottom edge of the box says on page `page` (from 1) of `pages`.
std::string box_key_hint(int page, int pages);

// Shows `entries` under `title`, a page of PAGE_ENTRIES at a time, rings the
// bell, waits for a key on each page and closes the box, leaving a blank
// screen.
void show_box_pages(Console& console, std::string_view title, const std::vector<BoxEntry>& entries, int first_colour);

}  // namespace lunarcal
