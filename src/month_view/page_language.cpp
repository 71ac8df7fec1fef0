/*
 * Picks the page language by testing locale names for prefixes, with the environment read apart
 * from the choice.
 */
#include "month_view/page_language.h"

#include <cstdlib>
#include <string_view>

namespace lunarcal {

PageLanguage page_language(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* setting : {lc_all, lc_messages, lang}) {
    // The first non-empty setting decides alone: LC_ALL=C gives English even where LANG is zh_TW.
    if (setting == nullptr || *setting == '\0') continue;
    const std::string_view locale = setting;
    if (!locale.starts_with("zh")) return PageLanguage::english;
    // Prefixes let zh_TW.UTF-8 match; zh_CN falls through to simplified.
    for (const std::string_view traditional : {"zh_TW", "zh_HK", "zh_MO", "zh_Hant"})
      if (locale.starts_with(traditional)) return PageLanguage::traditional_chinese;
    return PageLanguage::chinese;
  }
  return PageLanguage::english;
}

PageLanguage environment_page_language() {
  return page_language(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace lunarcal
