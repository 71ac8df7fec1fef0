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
  };
  for (const Case& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

}  // namespace
}  // namespace lunarcal
