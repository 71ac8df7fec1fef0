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

// Plain bytes and most characters of three bytes are passed a block at a
// time: whatever needs a look of its own is still found at every place of
// such runs, and a run's end at every place of a block.
TEST(JsonText, WhatNeedsALookIsFoundAtEveryPlaceOfARun) {
  const auto json = [](std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out.substr(1, out.size() - 2);  // without the quotes
  };
  const std::string specials[] = {"\"",         "\\",         "\x1f",         "\x7f",         "\xc2\x9b",
                                  "\xe2\x80\xa8", "\xe2\x86\x92", "\xe0\x80\x80", "\xe0\xa0\x80", "\xed\xa0\x80",
                                  "\xed\x9f\xbf", "\xff",         "\xe6\x98",     "",            "\xf0\x9f\x98\x80"};
  for (const std::string filler : {"a", "\xe6\x98\xa5"}) {
    for (int before = 0; before <= 20; ++before) {
      for (int after = 0; after <= 20; after += 5) {
        for (const std::string& special : specials) {
          std::string head, tail;
          for (int i = 0; i < before; ++i) head += filler;
          for (int i = 0; i < after; ++i) tail += filler;
          EXPECT_EQ(json(head + special + tail), json(head) + json(special) + json(tail))
              << before << " " << after << " " << json(special);
        }
      }
    }
  }
}

}  // namespace
}  // namespace lunarcal
