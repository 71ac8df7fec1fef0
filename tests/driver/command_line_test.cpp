/*
 * Feeds word lists to parse_command_line and compares the fields of the CommandLine it returns; no
 * calendar, file or clock takes part. The cases run from the old positional form, with its leading
 * -w and -i and bare numbers, to the options of two dashes that stand before it. The parser
 * reports trouble in two separate fields: usage_error when too few date numbers remain,
 * option_error with the exact message for a bad option. Date and agenda_days are optionals, so an
 * absent value differs from a zero.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace lunarcal {
namespace {

using Args = std::vector<std::string_view>;

TEST(CommandLine, ShortFormLooksOnlyAtAFirstW) {
  const std::pair<Args, bool> cases[] = {
      {{}, false}, {{"-w"}, true}, {{"-w", "-i"}, true}, {{"1995", "-w"}, false}, {{"-i", "-w"}, false},
  };
  for (const auto& [args, winter] : cases) {
    const CommandLine line = parse_command_line(args);
    // The failure output carries no args[0] as the other tests do, because the first case is an
    // empty list.
    EXPECT_EQ(line.winter_time, winter);
    EXPECT_FALSE(line.date);
    EXPECT_FALSE(line.usage_error);
  }
}

// The date holds the numbers as parsed, with no range check, and hour is 0 where no fourth number
// is given.
struct LongFormCase {
  Args args;
  bool winter;
  bool lunar;
  SolarDate date;
  int hour;
};

TEST(CommandLine, LongForm) {
  // A word is read as far as it forms a number: "x" gives 0, while "+6" and " 15" give 6 and 15.
  // In -i -w 1995 8 the -i is taken, so -w becomes year 0, 1995 the month and 8 the day.
  const LongFormCase cases[] = {
      {{"1995", "6", "15"}, false, false, {1995, 6, 15}, 0},
      {{"1995", "6", "15", "23", "ignored"}, false, false, {1995, 6, 15}, 23},
      {{"-w", "1995", "6", "15", "10"}, true, false, {1995, 6, 15}, 10},
      {{"-i", "1995", "8", "15"}, false, true, {1995, 8, 15}, 0},
      {{"-w", "-i", "1995", "8", "15", "10"}, true, true, {1995, 8, 15}, 10},
      // Options only at the front and in that order; elsewhere they are numbers.
      {{"-i", "-w", "1995", "8"}, false, true, {0, 1995, 8}, 0},
      {{"1995", "-w", "15"}, false, false, {1995, 0, 15}, 0},
      {{"x", "+6", " 15"}, false, false, {0, 6, 15}, 0},
  };
  for (const LongFormCase& c : cases) {
    const CommandLine line = parse_command_line(c.args);
    // Must be an ASSERT: the lines below dereference the optional date.
    ASSERT_TRUE(line.date) << c.args[0];
    EXPECT_EQ(line.winter_time, c.winter) << c.args[0];
    EXPECT_EQ(line.date->lunar_input, c.lunar) << c.args[0];
    EXPECT_EQ(line.date->date, c.date) << c.args[0];
    EXPECT_EQ(line.date->local_hour, c.hour) << c.args[0];
  }
}

TEST(CommandLine, OptionsThatLeaveTooFewDateNumbers) {
  // Three words each, but fewer than three are left once the options are taken: -w -i 5 leaves
  // one.
  for (const Args& args : {Args{"-w", "-i", "5"}, Args{"-i", "1995", "8"}, Args{"-w", "1995", "8"}})
    EXPECT_TRUE(parse_command_line(args).usage_error) << args[0] << " " << args[1];
}

TEST(CommandLine, OptionsStandBeforeTheDate) {
  const CommandLine line = parse_command_line({"--text", "--file", "x y", "-w", "-i", "1995", "8", "15"});
  EXPECT_TRUE(line.plain_text);
  EXPECT_EQ(line.reminder_file, "x y");
  EXPECT_TRUE(line.winter_time);
  ASSERT_TRUE(line.date);
  EXPECT_TRUE(line.date->lunar_input);
  EXPECT_EQ(line.date->date, (SolarDate{1995, 8, 15}));
  EXPECT_FALSE(line.option_error);

  // Behind "=" the whole rest of the word is the name, even with leading dashes or a blank in it.
  EXPECT_EQ(parse_command_line({"--file=--odd name"}).reminder_file, "--odd name");
  EXPECT_EQ(parse_command_line({"--file="}).reminder_file, "");
  // After the date, a word of two dashes is a number of the old command line.
  const CommandLine after = parse_command_line({"1995", "6", "15", "--text"});
  EXPECT_FALSE(after.plain_text);
  EXPECT_FALSE(after.option_error);
  // The fourth place is the hour, and "--text" read as a number gives 0.
  EXPECT_EQ(after.date->local_hour, 0);
  // "--" ends the options.
  const CommandLine ended = parse_command_line({"--", "--text", "6", "15"});
  EXPECT_FALSE(ended.plain_text);
  EXPECT_EQ(ended.date->date, (SolarDate{0, 6, 15}));
  // The first word that is no option is named.
  EXPECT_EQ(parse_command_line({"--frob", "--nitz"}).option_error, "unknown option '--frob'");
  EXPECT_EQ(parse_command_line({"--file"}).option_error, "option '--file' needs a file name");
  // Single-dash words keep their old meaning.
  EXPECT_FALSE(parse_command_line({"-text"}).option_error);
}

// The counts of --days and --years, in words of their own or behind "=",
// and their bounds.
TEST(CommandLine, TheDaysOfTheAgendaAndTheYearsOfTheExport) {
  // A refused count leaves its field at the default, no days or 10 years. The case with an hour
  // differs: days stays 30 beside the error, so a set count alone does not mean the line was
  // accepted.
  struct Case {
    std::vector<std::string_view> args;
    std::optional<int> days;
    int years;
    std::optional<std::string> error;
  };
  const std::string days_error = "option '--days' takes a number of days from 1 to 3660, as in --days 30";
  const std::string years_error = "option '--years' takes a number of years from 1 to 202, as in --years 10";
  const Case cases[] = {
      {{"--days", "30"}, 30, 10, std::nullopt},
      {{"--days=3660", "2027", "2", "1"}, 3660, 10, std::nullopt},
      {{"--days", "1", "-i", "2027", "1", "1"}, 1, 10, std::nullopt},
      {{"--days", "0"}, std::nullopt, 10, days_error},
      {{"--days", "3661"}, std::nullopt, 10, days_error},
      {{"--days", "-5"}, std::nullopt, 10, days_error},
      {{"--days"}, std::nullopt, 10, days_error},
      {{"--days", "30", "2027", "2", "1", "10"}, 30, 10,
       std::string("option '--days' takes a day without an hour, as in --days 30 2027 2 1")},
      {{"--ics", "--years", "3"}, std::nullopt, 3, std::nullopt},
      {{"--ics", "--years=202", "--festivals"}, std::nullopt, 202, std::nullopt},
      {{"--ics", "--years", "0"}, std::nullopt, 10, years_error},
      {{"--ics", "--years", "x"}, std::nullopt, 10, years_error},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse_command_line(c.args);
    // The size check guards the lone --days case, which has no args[1].
    EXPECT_EQ(line.agenda_days, c.days) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(line.export_years, c.years) << c.args[0];
    EXPECT_EQ(line.option_error, c.error) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
  }
  EXPECT_TRUE(parse_command_line({"--ics", "--festivals"}).festivals);
  EXPECT_TRUE(parse_command_line({"--json"}).json);
}

}  // namespace
}  // namespace lunarcal
