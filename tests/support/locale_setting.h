// The locale variables set for one test, and put back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace lunarcal {

class LocaleSetting {
 public:
  explicit LocaleSetting(const char* lang) {
    for (const char* name : NAMES) {
      const char* value = std::getenv(name);
      // An unset variable is kept apart from one set to an empty string, so that the destructor
      // can unset it again.
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    // LC_ALL and LC_MESSAGES outrank LANG, so they must be gone for it to count. A null lang
    // leaves all three unset.
    if (lang != nullptr) setenv("LANG", lang, 1);
  }
  ~LocaleSetting() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  LocaleSetting(const LocaleSetting&) = delete;
  LocaleSetting& operator=(const LocaleSetting&) = delete;

 private:
  static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace lunarcal
