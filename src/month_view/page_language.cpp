#include "month_view/page_language.h"

#include <string_view>

namespace lunarcal {

PageLanguage page_language(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* setting : {lc_all, lc_messages, lang}) {
    if (setting == nullptr || *setting == '\0') continue;
    return std::string_view(setting).starts_with("zh") ? PageLanguage::chinese : PageLanguage::english;
  }
  return PageLanguage::english;
}

}  // namespace lunarcal
