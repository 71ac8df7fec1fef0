// Runs of the characters of three bytes that need no look of their own,
// as most Chinese text is made of: a lead from E1 to EF, but not E2, which
// leads the direction controls and the line and paragraph separators, nor
// ED, which leads the surrogates; and two continuation bytes. Such a
// character is valid UTF-8, from U+1000 to U+FFFF, and no control.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lunarcal {

// The leads E1 to EF but E2 and ED, one look each.
inline constexpr std::array<bool, 256> SHOWING_THREE_BYTE_LEADS = [] {
  std::array<bool, 256> leads{};
  for (int lead = 0xE1; lead <= 0xEF; ++lead) leads[static_cast<std::size_t>(lead)] = lead != 0xE2 && lead != 0xED;
  return leads;
}();

// Whether text[at] begins a whole character of three bytes with such a
// lead: its two continuation bytes are looked at together.
[[gnu::always_inline]] inline bool begins_showing_three_bytes(std::string_view text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])); };
  return at + 2 < text.size() && SHOWING_THREE_BYTE_LEADS[byte(at)] &&
         ((byte(at + 1) << 8 | byte(at + 2)) & 0xC0C0) == 0x8080;
}

#if defined(__SSE2__)
// Whether the sixteen bytes at `first` hold such leads at the bits of
// `lead_bits` and continuation bytes at those of `continuation_bits`.
[[gnu::always_inline]] inline bool showing_three_bytes_16(const char* first, int lead_bits, int continuation_bits) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
  const int continuations = _mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xC0))), _mm_set1_epi8(static_cast<char>(0x80))));
  // E1 to EF lie below -128 + 15 once E1 is taken away and the bytes are
  // compared as signed, shifted by 128.
  const __m128i from_e1 = _mm_xor_si128(_mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE1))), _mm_set1_epi8(-128));
  const __m128i excluded = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE2))),
                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xED))));
  const int leads = _mm_movemask_epi8(_mm_andnot_si128(excluded, _mm_cmplt_epi8(from_e1, _mm_set1_epi8(-128 + 15))));
  return (leads & lead_bits) == lead_bits && (continuations & continuation_bits) == continuation_bits;
}
#endif

// Passes such characters from text[at] on: sixteen at a time, three loads
// of sixteen bytes whose leads stand at three different places, where
// forty-eight bytes can be read; then four at a time where sixteen can.
[[gnu::always_inline]] inline std::size_t past_showing_three_bytes(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  for (; at + 48 <= text.size(); at += 48) {
    const char* const first = text.data() + at;
    if (!showing_three_bytes_16(first, 0x9249, 0x6DB6) || !showing_three_bytes_16(first + 16, 0x4924, 0xB6DB) ||
        !showing_three_bytes_16(first + 32, 0x2492, 0xDB6D))
      break;
  }
  for (; at + 16 <= text.size(); at += 12)
    if (!showing_three_bytes_16(text.data() + at, 0b001001001001, 0b110110110110)) break;
#endif
  while (begins_showing_three_bytes(text, at)) at += 3;
  return at;
}

}  // namespace lunarcal
