// What --help and --version print.
#pragma once

#include <string_view>

namespace lunarcal {

// LUNARCAL_VERSION must be a macro that expands to a string literal, defined before this header is
// read: the three neighbouring literals are joined at compile time, and a bare number or a
// variable would not compile. With "1.2" the text would be "lunarcal 1.2" and a line end. The
// calendar export puts the same macro into its PRODID line. The help text below has its numbers
// written out by hand: 3660 days and the default of 10 years repeat MAX_AGENDA_DAYS and
// DEFAULT_EXPORT_YEARS from command_line.h, so a change there has to be made here too.
inline constexpr std::string_view VERSION_TEXT = "lunarcal " LUNARCAL_VERSION "\n";

// What --help prints behind the usage lines.
inline constexpr std::string_view HELP_TEXT =
    "\n"
    "Reports a day in the Gregorian and the Chinese lunar calendar with the local\n"
    "and the Beijing time, and shows the reminders of the reminder file that fall\n"
    "due. One-time reminders whose day has passed are removed from the file.\n"
    "\n"
    "  lunarcal                     today, at the clock's hour\n"
    "  lunarcal 1995 6 15 [23]      a Gregorian date [at 23:00]; also 1995-06-15 [23]\n"
    "  lunarcal -i 1995 8 15 [10]   a lunar date: the 15th of the 8th lunar month\n"
    "  lunarcal -i --leap 2025 6 1  a day of a leap month: the 1st of the leap 6th\n"
    "  -w                           winter time (the default)\n"
    "  lunarcal --month [2027 2]    a calendar page of this month [of February 2027]\n"
    "  lunarcal --year [2027]       the twelve pages of this year [of 2027]\n"
    "  lunarcal --days 30 [2027 2 1]  what falls in 30 days from today [1 Feb 2027]\n"
    "  lunarcal --ics > lunar.ics   the reminders as a calendar file for any calendar\n"
    "\n"
    "A run for a date of the command line only reads: only a run for today prunes.\n"
    "Pages, agendas, --json, --ics and --check only read too.\n"
    "\n"
    "Options (before the date):\n"
    "  --file PATH    read the reminder file PATH instead of ./calendar\n"
    "  --text         plain text even on a terminal: no box, never a key wait\n"
    "  --quiet        for cron: only the due reminders and the day's festival or\n"
    "                 memorial lines; nothing at all when there are none\n"
    "  --days N       the agenda of N days (1 to 3660): every record, festival,\n"
    "                 traditional day and solar term, by date\n"
    "  --json         JSON Lines for scripts: the agenda with --days, else the\n"
    "                 day's due reminders with the days until each\n"
    "  --ics          an iCalendar file (RFC 5545) on standard output: Gregorian\n"
    "                 reminders repeat by rule, lunar and solar-term ones are an\n"
    "                 event on each of their days, urgent ones to-dos\n"
    "  --years N      the years that --ics covers from this one (default 10)\n"
    "  --festivals    --ics adds the festivals, traditional days and solar terms\n"
    "  --check        name each line of the reminder file and its includes that\n"
    "                 reads as no record or not as meant; status 1 if there is one\n"
    "  --monday       calendar pages start the week on Monday\n"
    "  --help, -h     show this text\n"
    "  --version      show the version\n"
    "\n"
    "The reminder file begins with two numbers, the hours and minutes to add to\n"
    "the local time to get the Beijing time (0 0 in China), then one record a line:\n"
    "  6 17 3 Mother's birthday     on 17 June, from 3 days before\n"
    "  L8 15 3 Mid-Autumn dinner    on the 15th of the 8th lunar month\n"
    "  LL6 1 0 Grandpa's birthday   the 1st of the leap 6th month, in a year without\n"
    "                               one the 1st of the 6th\n"
    "  M 1 2 Pay the rent           on the 1st of every month\n"
    "  LM 1 0 Incense               on the 1st of every lunar month\n"
    "  W 5 0 Put the bins out       every Friday (0 is Sunday, 6 Saturday)\n"
    "  T7 2 Sweep the tombs         on solar term 7, Clear and Bright\n"
    "  d12 31 5 Book the train      once, on 31 December; then removed\n"
    "  *1 1 0 Renew the passport    urgent: every day\n"
    "  - Birthdays                  a comment\n"
    "  include work-calendar        read on in another file\n"
    "\n"
    "Files:\n"
    "  ./calendar, or PATH          the reminder file: read, pruned and hidden\n"
    "  ./calendar.bak, or PATH.bak  its content before the last pruning\n"
    "\n"
    "See lunarcal(1) for the whole story.\n";

}  // namespace lunarcal
