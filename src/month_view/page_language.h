// The language of the month page: Chinese where the locale asks for it.
#pragma once

namespace lunarcal {

enum class PageLanguage { english, chinese };

// Chinese when the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty begins with "zh". Each may be null.
PageLanguage page_language(const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace lunarcal
