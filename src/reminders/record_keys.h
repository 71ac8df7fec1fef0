// The shapes of the key words of the reminder file that carry a number or
// a second letter: L8, T24, LL6, LM.
#pragma once

#include <string_view>

#include "text/decimal_number.h"

namespace lunarcal {

// A letter and digits only: L8, T24, d12.
constexpr bool is_letter_and_number(std::string_view word) { return word.size() >= 2 && is_digits(word.substr(1)); }

// LL6: a day of the leap month 6, or of the ordinary one in a year without it.
constexpr bool is_leap_yearly_key(std::string_view word) {
  return word.size() >= 3 && (word[1] == 'L' || word[1] == 'l') && is_letter_and_number(word.substr(1));
}

// LM, in any case of the second letter: every lunar month.
constexpr bool is_lunar_monthly_key(std::string_view word) {
  return word.size() == 2 && (word[1] == 'M' || word[1] == 'm');
}

}  // namespace lunarcal
