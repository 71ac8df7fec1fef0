#include "text/ical_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/three_byte_runs.h"
#include "text/utf8.h"

namespace lunarcal {

namespace {

constexpr std::size_t MAX_OCTETS = 75;

// Printable ASCII without a character that TEXT escapes: written as it is.
constexpr std::array<bool, 256> PLAIN_BYTES = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte) plain[static_cast<std::size_t>(byte)] = byte != '\\' && byte != ';' && byte != ',';
  return plain;
}();

bool plain_byte(char ch) { return PLAIN_BYTES[static_cast<unsigned char>(ch)]; }

// Where the plain bytes from `at` on end. Eight bytes at a time: a byte
// below 0x20 borrows into its top bit, a byte from 0x80 has it, 0x7F gains
// it when one is added, and a byte equal to one that TEXT escapes becomes
// zero when XORed with it, which borrows.
std::size_t plain_run_end(std::string_view text, std::size_t at) {
  constexpr std::uint64_t ONES = 0x0101010101010101, TOP_BITS = 0x8080808080808080;
  const auto zero_byte = [](std::uint64_t bytes) { return (bytes - ONES) & ~bytes & TOP_BITS; };
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, 8);
    const std::uint64_t unprintable = ((bytes - 0x20 * ONES) | bytes | (bytes + ONES)) & TOP_BITS;
    if ((unprintable | zero_byte(bytes ^ ('\\' * ONES)) | zero_byte(bytes ^ (';' * ONES)) | zero_byte(bytes ^ (',' * ONES))) != 0)
      break;
  }
  while (at < text.size() && plain_byte(text[at])) ++at;
  return at;
}

constexpr bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void append_ical_text(std::string& out, std::string_view text) {
  std::size_t kept_from = 0;  // the bytes from here on are written as they are, not yet added
  for (std::size_t at = 0; at < text.size();) {
    if (plain_byte(text[at])) {
      at = plain_run_end(text, at);
      continue;
    }
    // Characters of three bytes are written as they are, most of them, as
    // Chinese text is made of, four at a time.
    if (begins_showing_three_bytes(text, at)) {
      at = past_showing_three_bytes(text, at + 3);
      continue;
    }
    if (valid_three_bytes_at(text, at)) {
      at += 3;
      continue;
    }
    const std::size_t length = utf8_char_length(text, at);
    const char32_t code_point = utf8_decode(text, at, length);
    // Valid characters from U+00A0 on, but for a U+FFFD that stands for
    // bytes of no valid UTF-8, are written as they are.
    if (code_point >= 0xA0 && (code_point != 0xFFFD || text.substr(at, length) == "\uFFFD")) {
      at += length;
      continue;
    }
    out.append(text, kept_from, at - kept_from);
    switch (code_point) {
      case U'\\': out += "\\\\"; break;
      case U';': out += "\\;"; break;
      case U',': out += "\\,"; break;
      case U'\n': out += "\\n"; break;
      default:
        if (code_point == 0xFFFD) append_utf8(out, code_point);  // the other controls are left out
    }
    at += length;
    kept_from = at;
  }
  out.append(text, kept_from, std::string_view::npos);
}

void append_content_line(std::string& out, std::string_view line) {
  const std::size_t start = out.size();
  out += line;
  end_content_line(out, start);
}

std::size_t fold_content_line(char* text, std::size_t length) {
  if (length > MAX_OCTETS) {
    // Where each folded line ends: 75 octets on (74 behind the blank of a
    // fold), or at the start of the character that would be cut there. Any
    // byte but a continuation byte starts a character.
    const std::string_view line(text, length);
    thread_local std::vector<std::size_t> ends;  // kept from line to line, so that folding allocates nothing
    ends.clear();
    for (std::size_t at = 0, room = MAX_OCTETS; length - at > room; room = MAX_OCTETS - 1) {
      std::size_t end = at + room;
      std::size_t lead = end;
      while (lead > at && is_continuation(line[lead])) --lead;
      if (lead < end && lead + utf8_char_length(line, lead) > end) end = lead;
      ends.push_back(end);
      at = end;
    }
    // The folded lines move back to make room for the folds, the last first.
    std::size_t to = length + 3 * ends.size();
    std::size_t from = length;
    length = to;
    for (std::size_t i = ends.size(); i-- > 0;) {
      const std::size_t moved = from - ends[i];
      to -= moved;
      std::memmove(text + to, text + ends[i], moved);
      to -= 3;
      std::memcpy(text + to, "\r\n ", 3);
      from = ends[i];
    }
  }
  std::memcpy(text + length, "\r\n", 2);
  return length + 2;
}

// A folded line holds at least 71 octets behind its blank: its end is
// pulled back at most three bytes, to the start of the character there.
std::size_t folded_line_room(std::size_t length) { return length + 3 * (length / (MAX_OCTETS - 4) + 1) + 2; }

void end_content_line(std::string& out, std::size_t start) {
  const std::size_t length = out.size() - start;
  out.resize(start + folded_line_room(length));
  out.resize(start + fold_content_line(out.data() + start, length));
}

}  // namespace lunarcal
