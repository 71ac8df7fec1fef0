/*
 * Puts a list of reminders into words, either as a plain listing for an output sink or as entries
 * for the paged box on the console. Both begin with the same title and build an entry from a
 * prefix, chosen by its kind, and its text made visible. The append_ functions do the work on a
 * string the caller already has; the functions that return a string wrap them.
 */
#include "reminders/reminder_box.h"

#include <algorithm>
#include <string>

#include "calendar/day_summary.h"
#include "reminders/reminder_selection.h"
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
  std::string title = "Today is ";
  title += month_label(month);
  title += ' ';
  append_right_aligned(title, day, 2);
  return title;
}

}  // namespace

std::string shown_entry_text(std::string_view text) {
  std::string shown;
  append_shown_entry_text(shown, text);
  return shown;
}

// One line end at the very end is set aside and put back, so that append_visible_text does not get
// to treat it as a character of the text. Line ends further inside are passed to it.
void append_shown_entry_text(std::string& out, std::string_view text) {
  const bool line_end = !text.empty() && text.back() == '\n';
  if (line_end) text.remove_suffix(1);
  append_visible_text(out, text);
  if (line_end) out += '\n';
}

std::vector<BoxEntry> box_entries(const ReminderList& list) {
  std::vector<BoxEntry> entries;
  entries.reserve(list.entries.size());
  for (const ReminderEntry& entry : list.entries)
    entries.push_back(BoxEntry{entry_prefix(entry.kind_or_month, entry.day), shown_entry_text(entry.text)});
  return entries;
}

// Up to 30, the remainder by 20 lets 21 to 23 share the suffixes of 1 to 3, while 11 to 13 keep
// their own remainders and get the general one. 31 would leave 11, so it is answered beforehand.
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
  // A day of one or two digits, as most are: the prefix is put together
  // and added at once.
  if (day >= 0 && day < 100 && ((kind >= 1 && kind <= 12) || kind == KIND_MONTHLY)) {
    // Both ways through this function must give the same text; the branches below take the day
    // numbers that do not fit two digits.
    const bool dated = kind != KIND_MONTHLY;
    const std::string_view label = dated ? MONTH_LABELS[kind] : MONTHLY_LABEL;
    const std::string_view end = dated ? std::string_view(": ") : ordinal_suffix(day);
    // Besides the label, at most six characters go in: a blank, two digits, a suffix of two
    // letters and a full stop. A label may thus have up to ten.
    char prefix[16];
    char* p = std::copy(label.begin(), label.end(), prefix);
    *p++ = ' ';
    put_two_digits(p, day);
    // Day 5 is written as "05" and its zero then blanked, which keeps the days aligned to two
    // places.
    if (day < 10) *p = ' ';
    p = std::copy(end.begin(), end.end(), p + 2);
    if (!dated) *p++ = '.';
    out.append(prefix, static_cast<std::size_t>(p - prefix));
  } else if (kind >= 1 && kind <= 12) {
    out.append(MONTH_LABELS[kind]).append(" ");
    append_right_aligned(out, day, 2);
    out.append(": ");
  } else if (kind == KIND_MONTHLY) {
    out.append(MONTHLY_LABEL).append(" ");
    append_right_aligned(out, day, 2);
    out.append(ordinal_suffix(day)).append(".");
  } else if (kind == KIND_WEEKLY) {
    // The remainder of a negative number is negative or zero in C++: -1 gives -1, then 6, a valid
    // index. Day 7 gives 0.
    const int weekday = ((day % 7) + 7) % 7;  // a negative day names a weekday all the same
    out.append(WEEKDAY_NAMES[weekday]).append(": ");
  }
  // urgent reminders, whatever number they carry, have none
}

void write_reminder_listing(const ReminderList& list, int month, int day, const OutputSink& write) {
  OutputBuffer out(write);
  std::string& listing = out.text();
  listing = box_title(month, day) + "\n";
  for (const ReminderEntry& entry : list.entries) {
    // Taken anew for each entry, since line_done comes between entries and the text is the
    // buffer's own.
    const std::size_t line_start = listing.size();
    append_entry_prefix(listing, entry.kind_or_month, entry.day);
    append_shown_entry_text(listing, entry.text);
    // An urgent entry with an empty text adds nothing, and back() would then see the line end of
    // an earlier line. The size test gives such an entry its own empty line.
    if (listing.size() == line_start || listing.back() != '\n') listing += '\n';
    out.line_done();
  }
}

// Builds the entry the same way as box_entries, so a single line matches what the box is given.
std::string box_entry_line(const ReminderEntry& entry, int columns) {
  return box_entry_line(BoxEntry{entry_prefix(entry.kind_or_month, entry.day), shown_entry_text(entry.text)}, columns);
}

void show_reminder_box(Console& console, const ReminderList& list, int first_colour, int month, int day) {
  show_box_pages(console, box_title(month, day), box_entries(list), first_colour);
}

}  // namespace lunarcal
