#include "reminders/reminder_box.h"

#include <algorithm>
#include <string>

#include "calendar/day_summary.h"
#include "reminders/reminder_selection.h"
#include "screen/box_animation.h"
#include "screen/centred_rectangle.h"
#include "screen/console.h"
#include "text/display_width.h"
#include "text/format_text.h"
#include "text/visible_text.h"

namespace lunarcal {
namespace {

// A month label for the title; a month outside the year gets none.
std::string_view month_label(int month) {
  return month >= 1 && month <= 12 ? MONTH_LABELS[month] : std::string_view("???");
}

std::string box_title(int month, int day) {
  return format_text("Today is %s %2d", std::string(month_label(month)).c_str(), day);
}

}  // namespace

std::string shown_entry_text(std::string_view text) {
  std::string shown;
  append_shown_entry_text(shown, text);
  return shown;
}

void append_shown_entry_text(std::string& out, std::string_view text) {
  const bool line_end = !text.empty() && text.back() == '\n';
  if (line_end) text.remove_suffix(1);
  append_visible_text(out, text);
  if (line_end) out += '\n';
}

int widest_text(const ReminderList& list, int count) {
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, text_columns(shown_entry_text(list.entries[i].text)));
  return widest;
}

BoxSize reminder_box_size(int widest, int count) {
  return BoxSize{count + 7, std::min(std::max(widest, 16) + 15, 78)};
}

std::string_view ordinal_suffix(int day) {
  if (day > 30) return "st";
  const int r = day % 20;
  if (r >= 1 && r <= 3) return ORDINAL_SUFFIXES[r];
  return ORDINAL_SUFFIXES[4];  // also a negative day
}

std::string entry_prefix(int kind, int day) {
  std::string prefix;
  append_entry_prefix(prefix, kind, day);
  return prefix;
}

void append_entry_prefix(std::string& out, int kind, int day) {
  if (kind >= 1 && kind <= 12) {
    out.append(MONTH_LABELS[kind]).append(" ");
    append_right_aligned(out, day, 2);
    out.append(": ");
  } else if (kind == KIND_MONTHLY) {
    out.append(MONTHLY_LABEL).append(" ");
    append_right_aligned(out, day, 2);
    out.append(ordinal_suffix(day)).append(".");
  } else if (kind == KIND_WEEKLY) {
    const int weekday = ((day % 7) + 7) % 7;  // a negative day names a weekday all the same
    out.append(WEEKDAY_NAMES[weekday]).append(": ");
  }
  // urgent reminders, whatever number they carry, have none
}

std::string reminder_listing(const ReminderList& list, int month, int day) {
  std::string listing = box_title(month, day) + "\n";
  for (const ReminderEntry& entry : list.entries) {
    const std::size_t line_start = listing.size();
    append_entry_prefix(listing, entry.kind_or_month, entry.day);
    append_shown_entry_text(listing, entry.text);
    if (listing.size() == line_start || listing.back() != '\n') listing += '\n';
  }
  return listing;
}

std::string box_entry_line(const ReminderEntry& entry, int columns) {
  std::string line = entry_prefix(entry.kind_or_month, entry.day);
  std::string text = shown_entry_text(entry.text);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const int room = columns - text_columns(line);
  if (text_columns(text) <= room) return line + text;
  if (room >= 1) line.append(cut_to_columns(text, room - 1)).append("\u2026");
  return line;
}

std::string box_key_hint(int page, int pages) {
  if (page < pages) return " any key: more (" + std::to_string(page) + "/" + std::to_string(pages) + ") ";
  return " any key goes on ";
}

void show_reminder_box(Console& console, const ReminderList& list, int first_colour, int month,
                       int day) {
  const int total = static_cast<int>(list.entries.size());
  const int pages = std::max(1, (total + PAGE_ENTRIES - 1) / PAGE_ENTRIES);
  const BoxSize box = reminder_box_size(widest_text(list, total), std::min(total, PAGE_ENTRIES));
  const Window frame = centred_rectangle(box.height, box.width);
  const int rows = frame.bottom - frame.top + 1;
  const int columns = frame.right - frame.left + 1;
  clear_window(console);
  set_cursor_shape(console, HIDDEN_CURSOR);
  grow_box(console, box.height, box.width, first_colour);
  for (int page = 1; page <= pages; ++page) {
    set_attribute(console, TITLE_ATTRIBUTE);
    clear_window(console);
    move_cursor(console, box.width / 2 - 8, 3);
    window_print(console, box_title(month, day));
    set_attribute(console, ENTRY_ATTRIBUTE);
    const int first = (page - 1) * PAGE_ENTRIES;
    for (int i = first; i < std::min(total, first + PAGE_ENTRIES); ++i) {
      move_cursor(console, 3, i - first + 6);
      // Two columns stay free on either side, and the last column is never
      // written, so that nothing wraps.
      window_print(console, box_entry_line(list.entries[static_cast<std::size_t>(i)], columns - 4));
    }
    set_attribute(console, TITLE_ATTRIBUTE);
    const std::string hint = box_key_hint(page, pages);
    move_cursor(console, std::max(1, (columns - text_columns(hint)) / 2 + 1), rows);
    window_print(console, hint);
    if (page == 1) ring_bell(console);
    read_key(console);
  }
  shrink_box(console, box.height, box.width);
  set_attribute(console, NORMAL_ATTRIBUTE);
  define_window(console, 1, 1, 80, 25);
  clear_window(console);
  set_cursor_shape(console, NORMAL_CURSOR);
}

}  // namespace lunarcal
