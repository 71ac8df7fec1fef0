/*
 * Lays out the reminder entries and runs the box from opening to closing. One size, taken from the
 * widest entry of all and the fullest page, serves every page, so the box stays still while its
 * contents change. The sizes are nominal, and the real rows and columns are taken from the centred
 * rectangle.
 */
#include "screen/reminder_box_frame.h"

#include <algorithm>

#include "screen/box_animation.h"
#include "screen/centred_rectangle.h"
#include "screen/console.h"
#include "text/display_width.h"

namespace lunarcal {

int widest_text(const std::vector<BoxEntry>& entries, int count) {
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, text_columns(entries[static_cast<std::size_t>(i)].text));
  return widest;
}

BoxSize reminder_box_size(int widest, int count) {
  // 18 entries give height 25, the whole screen. Width stays within 31 and 78; 78 is even, so it
  // covers columns 1 to 79.
  return BoxSize{count + 7, std::min(std::max(widest, 16) + 15, 78)};
}

std::string box_entry_line(const BoxEntry& entry, int columns) {
  std::string line = entry.prefix;
  std::string_view text = entry.text;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const int room = columns - text_columns(line);
  if (text_columns(text) <= room) return line.append(text);
  // The ellipsis needs one column: with 75 columns and a prefix of 9, the text keeps at most 65.
  // If the prefix leaves no room, it stands alone.
  if (room >= 1) line.append(cut_to_columns(text, room - 1)).append("\u2026");
  return line;
}

std::string box_key_hint(int page, int pages) {
  if (page < pages) return " any key: more (" + std::to_string(page) + "/" + std::to_string(pages) + ") ";
  return " any key goes on ";
}

void show_box_pages(Console& console, std::string_view title, const std::vector<BoxEntry>& entries, int first_colour) {
  const int total = static_cast<int>(entries.size());
  // Rounds up, so 19 entries take two pages; an empty list still gets one.
  const int pages = std::max(1, (total + PAGE_ENTRIES - 1) / PAGE_ENTRIES);
  const BoxSize box = reminder_box_size(widest_text(entries, total), std::min(total, PAGE_ENTRIES));
  const Window frame = centred_rectangle(box.height, box.width);
  // Counted from the frame because an even height gains a row: height 8 has its bottom edge at row
  // 9, where the hint goes.
  const int rows = frame.bottom - frame.top + 1;
  const int columns = frame.right - frame.left + 1;
  clear_window(console);
  set_cursor_shape(console, HIDDEN_CURSOR);
  grow_box(console, box.height, box.width, first_colour);
  for (int page = 1; page <= pages; ++page) {
    set_attribute(console, TITLE_ATTRIBUTE);
    clear_window(console);
    move_cursor(console, box.width / 2 - 8, 3);
    window_print(console, title);
    set_attribute(console, ENTRY_ATTRIBUTE);
    const int first = (page - 1) * PAGE_ENTRIES;
    for (int i = first; i < std::min(total, first + PAGE_ENTRIES); ++i) {
      move_cursor(console, 3, i - first + 6);
      // Two columns stay free on either side, and the last column is never
      // written, so that nothing wraps.
      window_print(console, box_entry_line(entries[static_cast<std::size_t>(i)], columns - 4));
    }
    set_attribute(console, TITLE_ATTRIBUTE);
    const std::string hint = box_key_hint(page, pages);
    move_cursor(console, std::max(1, (columns - text_columns(hint)) / 2 + 1), rows);
    window_print(console, hint);
    // The bell paints the screen before it sounds, so the first page is already visible.
    if (page == 1) ring_bell(console);
    read_key(console);
  }
  shrink_box(console, box.height, box.width);
  set_attribute(console, NORMAL_ATTRIBUTE);
  // The last small frame is still the window here; clearing before this would blank only that
  // part.
  define_window(console, 1, 1, 80, 25);
  clear_window(console);
  set_cursor_shape(console, NORMAL_CURSOR);
}

}  // namespace lunarcal
