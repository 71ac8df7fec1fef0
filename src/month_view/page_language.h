// The language of the month page: Chinese where the locale asks for it.
#pragma once

namespace lunarcal {

// chinese: simplified characters; traditional_chinese for Taiwan, Hong Kong
// and Macau.
enum class PageLanguage { english, chinese, traditional_chinese };

// Chinese when the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty begins with "zh": in traditional characters for zh_TW, zh_HK and
// zh_MO (and zh_Hant), else simplified. Each may be null.
PageLanguage page_language(const char* lc_all, const char* lc_messages, const char* lang);

// The language of the environment's locale.
PageLanguage environment_page_language();

}  // namespace lunarcal
