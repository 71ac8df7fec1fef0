// The reminder box's content: the due reminders labelled with their days
// under a title with the reported date, for the box and for plain text.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "screen/reminder_box_frame.h"
#include "text/output_buffer.h"

namespace lunarcal {

struct Console;
struct ReminderEntry;
struct ReminderList;

inline constexpr std::array<std::string_view, 13> MONTH_LABELS{
    "", "Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// What stands before the day of a monthly reminder: "It is 15th."
inline constexpr std::string_view MONTHLY_LABEL = "It is";
inline constexpr std::array<std::string_view, 5> ORDINAL_SUFFIXES{"", "st", "nd", "rd", "th"};

// A reminder's text as the box shows it: control characters as '?', a tab
// as a blank; a line end at its end stays. append_shown_entry_text() adds
// it to `out`.
std::string shown_entry_text(std::string_view text);
void append_shown_entry_text(std::string& out, std::string_view text);

// The entries of `list` as the box shows them.
std::vector<BoxEntry> box_entries(const ReminderList& list);

// The ordinal suffix of a monthly reminder's day: 1st, 2nd, 3rd, 4th, 11th,
// 21st, 31st; every day past 31 takes "st".
std::string_view ordinal_suffix(int day);

// What stands before an entry's text: "Jun. 17: ", "It is 15th.", "Monday: ",
// or nothing for an urgent reminder; append_entry_prefix() adds it to `out`.
std::string entry_prefix(int kind_or_month, int day);
void append_entry_prefix(std::string& out, int kind_or_month, int day);

// Writes the box's title and all of the entries of `list` as lines of plain
// text, labelled as in the box: "Today is Jun. 15", then "Jun. 17:  Mother's
// birthday" and so on; a piece at a time, so that the listing of a large
// file never stands in memory whole.
void write_reminder_listing(const ReminderList& list, int month, int day, const OutputSink& write);

// An entry's line in a box whose entries have `columns` screen columns:
// prefix and text, the text cut with "…" where the line would not fit.
std::string box_entry_line(const ReminderEntry& entry, int columns);

// Shows the entries of `list` under the title "Today is <month> <day>", a
// page of PAGE_ENTRIES at a time, rings the bell, waits for a key on each
// page and closes the box, leaving a blank screen.
void show_reminder_box(Console& console, const ReminderList& list, int first_colour,
                       int month, int day);

}  // namespace lunarcal
