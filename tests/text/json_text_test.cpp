// Texts as JSON strings: what must be escaped is, and what is no UTF-8 is
// written as U+FFFD.
#include "text/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lunarcal {
namespace {

TEST(JsonText, EscapesWhatMustBeAndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
      {"a\tb\nc\rd", "\"a\\tb\\nc\\rd\""},
      {"bell\a esc\x1b del\x7f", "\"bell\\u0007 esc\\u001b del\\u007f\""},
      {"csi\xc2\x9b" "31m", "\"csi\\u009b31m\""},
      {"line\xe2\x80\xa8" "break", "\"line\\u2028break\""},
      {"春节", "\"春节\""},
      {"bad \xff byte \xe6\x98", "\"bad \xef\xbf\xbd byte \xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xef\xbf\xbd", "\"\xef\xbf\xbd\""},
      // Three bytes that only look like a character: an overlong form, a surrogate.
      {"over \xe0\x80\x80 long", "\"over \xef\xbf\xbd long\""},
      {"sur \xed\xa0\x80 rogate", "\"sur \xef\xbf\xbd rogate\""},
      {"cut \xe6\x98x \xe6y\x80z", "\"cut \xef\xbf\xbd\xef\xbf\xbdx \xef\xbf\xbdy\xef\xbf\xbdz\""},
      {"arrow \xe2\x86\x92 para\xe2\x80\xa9", "\"arrow \xe2\x86\x92 para\\u2029\""},
      {"e\xcc\x81 \xf0\x9f\x98\x80 \xe4\xb8\x80\xe9\xbf\xbf", "\"e\xcc\x81 \xf0\x9f\x98\x80 \xe4\xb8\x80\xe9\xbf\xbf\""},
  };
  for (const Case& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

}  // namespace
}  // namespace lunarcal
