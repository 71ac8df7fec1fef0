// The festival and memorial announcements that follow the report lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calendar/festival_days.h"

namespace lunarcal {

struct Console;

// The festivals that a run announces, with the text and background of
// their banners.
struct FestivalBanner {
  FestivalDay festival;
  std::string_view text;
  int background;
};

inline constexpr int FESTIVAL_BANNER_HEIGHT = 5;
inline constexpr std::array<FestivalBanner, 5> FESTIVAL_BANNERS{{
    {FestivalDay::new_year, "Chinese New Year's Day!!", 1},
    {FestivalDay::lantern, "Chinese Lantern Festival!!", 5},
    {FestivalDay::dragon_boat, "Duan1 Wu3 Festival!!", 3},
    {FestivalDay::sixth_month, "Liu4 Yue1 Chu2 Yi1!!", 2},
    {FestivalDay::mid_autumn, "Mid-Autumn Festival!!", 1},
}};
inline constexpr std::string_view FULL_MOON_TEXT = "Enjoy the Full Moon!!!";
inline constexpr std::string_view MEMORIAL_TEXT = "Do you remember the black day and the red square?!";
inline constexpr int MEMORIAL_BANNER_HEIGHT = 7;
inline constexpr int MEMORIAL_BACKGROUND = 4;
inline constexpr int PROMPT_ATTRIBUTE = 31;   // bright white on blue
inline constexpr int MOURNING_ATTRIBUTE = 64; // black on red
inline constexpr std::string_view MOURNING_TEXT = "Let's mourn our brothers and sisters for a second.";

// On a festival's lunar month and day: the guessing prompt, then the
// festival's banner (Mid-Autumn: two banners).
void announce_festival(Console& console, int lunar_month, int lunar_day);

// From 2 to 6 June: the mourning line, three seconds, then the memorial banner.
void announce_memorial(Console& console, int month, int day);

// What the announcements of the day show, as plain lines in their order:
// the mourning line and the memorial banner, then the festival's banners
// (no guessing prompt). A bell character stands where the screen would ring
// before a line.
std::string announcement_text(int month, int day, int lunar_month, int lunar_day);

void ask_festival_guess(Console& console);
void show_mourning_line(Console& console);

}  // namespace lunarcal
