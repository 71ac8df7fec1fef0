// The code points of UTF-8 sequences at the edges of what is valid.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace lunarcal {
namespace {

TEST(Utf8, DecodesTheEdgesAndRejectsSurrogatesOverlongsAndTheOutOfRange) {
  struct Case {
    std::string bytes;
    char32_t code_point;
  };
  const Case cases[] = {
      {"\x7f", 0x7F},           {"\xc2\x80", 0x80},         {"\xdf\xbf", 0x7FF},
      {"\xe0\xa0\x80", 0x800},  {"\xed\x9f\xbf", 0xD7FF},   {"\xed\xa0\x80", 0xFFFD},  // U+D800
      {"\xed\xbf\xbf", 0xFFFD},  // U+DFFF
      {"\xee\x80\x80", 0xE000}, {"\xef\xbf\xbf", 0xFFFF},   {"\xf0\x90\x80\x80", 0x10000},
      {"\xf4\x8f\xbf\xbf", 0x10FFFF},                        {"\xf4\x90\x80\x80", 0xFFFD},  // past U+10FFFF
      {"\xc0\x80", 0xFFFD},     {"\xe0\x80\x80", 0xFFFD},   {"\xf0\x80\x80\x80", 0xFFFD},  // overlong
      {"\x80", 0xFFFD},
  };
  for (const Case& c : cases) {
    const std::size_t length = utf8_char_length(c.bytes, 0);
    EXPECT_EQ(utf8_decode(c.bytes, 0, length), c.code_point) << c.bytes;
  }
}

}  // namespace
}  // namespace lunarcal
