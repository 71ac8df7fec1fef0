/*
 * Works out from a date which announcements are due, and gives them either as interactive banners
 * or as plain text. Both forms use the same two tests, a lookup of the lunar day in
 * FESTIVAL_BANNERS and a range check on the solar date, so they agree on which days count. The
 * interactive functions do nothing on other days; on a match they hide the cursor for the banners
 * and restore it last.
 */
#include "screen/announcements.h"

#include "screen/console.h"
#include "screen/popup_banner.h"

namespace lunarcal {

namespace {

// The banner of the festival on that day, if the run announces it.
const FestivalBanner* festival_of(int lunar_month, int lunar_day) {
  // An ordinary day gives an empty optional, which equals no table entry, so it ends at nullptr
  // just as a festival without a banner does.
  const std::optional<FestivalDay> festival = festival_on(lunar_month, lunar_day);
  for (const FestivalBanner& banner : FESTIVAL_BANNERS)
    if (festival == banner.festival) return &banner;
  return nullptr;
}

bool is_mid_autumn(const FestivalBanner& banner) { return banner.festival == FestivalDay::mid_autumn; }

bool is_memorial_day(int month, int day) { return month == 6 && day >= 2 && day <= 6; }

}  // namespace

std::string announcement_text(int month, int day, int lunar_month, int lunar_day) {
  std::string text;
  const auto line = [&text](std::string_view words) { (text += '\a') += words, text += '\n'; };
  if (is_memorial_day(month, day)) {
    line(MOURNING_TEXT);
    line(MEMORIAL_TEXT);
  }
  if (const FestivalBanner* festival = festival_of(lunar_month, lunar_day)) {
    line(festival->text);
    if (is_mid_autumn(*festival)) line(FULL_MOON_TEXT);
  }
  return text;
}

void announce_festival(Console& console, int lunar_month, int lunar_day) {
  const FestivalBanner* festival = festival_of(lunar_month, lunar_day);
  if (festival == nullptr) return;
  // Takes the first key press; the second is the wait inside show_popup_banner, which is how the
  // prompt's two hits come about.
  ask_festival_guess(console);
  set_cursor_shape(console, HIDDEN_CURSOR);
  show_popup_banner(console, festival->text, FESTIVAL_BANNER_HEIGHT, festival->background);
  if (is_mid_autumn(*festival)) {
    set_cursor_shape(console, HIDDEN_CURSOR);
    show_popup_banner(console, FULL_MOON_TEXT, FESTIVAL_BANNER_HEIGHT, 1);
  }
  set_cursor_shape(console, NORMAL_CURSOR);
}

void ask_festival_guess(Console& console) {
  pause_ms(console, 500);
  ring_bell(console);
  set_attribute(console, PROMPT_ATTRIBUTE);
  window_print(console, "\n\nGuess what the chinese festival is today?\n");
  window_print(console, "Hit [RET] to see the answer and hit again to continue.\n");
  set_attribute(console, NORMAL_ATTRIBUTE);
  read_key(console);
}

void announce_memorial(Console& console, int month, int day) {
  if (!is_memorial_day(month, day)) return;
  set_cursor_shape(console, HIDDEN_CURSOR);
  show_mourning_line(console);
  // On a cleared screen this wait also paints the mourning line. The banner clears the window
  // first thing, so without the pause the line would never be seen.
  pause_ms(console, 3000);
  show_popup_banner(console, MEMORIAL_TEXT, MEMORIAL_BANNER_HEIGHT, MEMORIAL_BACKGROUND);
  set_cursor_shape(console, NORMAL_CURSOR);
}

void show_mourning_line(Console& console) {
  ring_bell(console);
  set_attribute(console, MOURNING_ATTRIBUTE);
  window_print(console, "\n\n" + std::string(MOURNING_TEXT) + "\n");
  set_attribute(console, NORMAL_ATTRIBUTE);
}

}  // namespace lunarcal
