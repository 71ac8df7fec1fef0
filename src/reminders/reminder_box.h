// The reminder box: the due reminders in an animated blue box under a title
// with the reported date.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lunarcal {

struct Console;
struct ReminderEntry;
struct ReminderList;

// A page of the box shows at most this many entries: the tallest box that
// the screen holds. More entries take more pages.
inline constexpr int PAGE_ENTRIES = 18;
inline constexpr std::array<std::string_view, 13> MONTH_LABELS{
    "", "Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// What stands before the day of a monthly reminder: "It is 15th."
inline constexpr std::string_view MONTHLY_LABEL = "It is";
inline constexpr std::array<std::string_view, 5> ORDINAL_SUFFIXES{"", "st", "nd", "rd", "th"};
inline constexpr int TITLE_ATTRIBUTE = 20;  // red on blue
inline constexpr int ENTRY_ATTRIBUTE = 30;  // yellow on blue
// The colour of the first frame of the box's opening animation.
inline constexpr int BOX_FIRST_COLOUR = 15;

struct BoxSize {
  int height = 0;
  int width = 0;
};

// A reminder's text as the box shows it: control characters as '?', a tab
// as a blank; a line end at its end stays. append_shown_entry_text() adds
// it to `out`.
std::string shown_entry_text(std::string_view text);
void append_shown_entry_text(std::string& out, std::string_view text);

// Screen columns of the widest text among the first `count` entries, its
// newline counted.
int widest_text(const ReminderList& list, int count);

// The nominal size of the box for `count` entries whose widest text takes
// `widest` columns.
BoxSize reminder_box_size(int widest, int count);

// The ordinal suffix of a monthly reminder's day: 1st, 2nd, 3rd, 4th, 11th,
// 21st, 31st; every day past 31 takes "st".
std::string_view ordinal_suffix(int day);

// What stands before an entry's text: "Jun. 17: ", "It is 15th.", "Monday: ",
// or nothing for an urgent reminder; append_entry_prefix() adds it to `out`.
std::string entry_prefix(int kind_or_month, int day);
void append_entry_prefix(std::string& out, int kind_or_month, int day);

// The box's title and all of the entries of `list` as lines of plain text,
// labelled as in the box: "Today is Jun. 15", then "Jun. 17:  Mother's
// birthday" and so on.
std::string reminder_listing(const ReminderList& list, int month, int day);

// An entry's line in a box whose entries have `columns` screen columns:
// prefix and text, the text cut with "…" where the line would not fit.
std::string box_entry_line(const ReminderEntry& entry, int columns);

// What the bottom edge of the box says on page `page` (from 1) of `pages`.
std::string box_key_hint(int page, int pages);

// Shows the entries of `list` under the title "Today is <month> <day>", a
// page of PAGE_ENTRIES at a time, rings the bell, waits for a key on each
// page and closes the box, leaving a blank screen.
void show_reminder_box(Console& console, const ReminderList& list, int first_colour,
                       int month, int day);

}  // namespace lunarcal
