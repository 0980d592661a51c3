// Reading UTF-8 a window of 64 bytes at a time: where the characters start, and each
// character of one to three bytes decoded from its lead byte by a table, so that the work
// for one character does not wait on the one before. Shared by the encoders of the core.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mamedot::utf8 {

// What a lead byte says about the character it starts, for the characters of one to
// three bytes: the continuation bytes it needs (mask and bits), how to assemble the code
// point from the lead and the next two bytes, and the range the result must fall in
// (which rules out overlong forms and surrogates). Four-byte characters, which the device
// never has, and bytes that cannot lead fail by a mask that never matches, and go to the
// one-by-one reader.
struct Lead {
  std::uint32_t continuationMask = 0;
  std::uint32_t continuationBits = 1;
  std::uint16_t bits = 0;      // the lead's share of the code point
  std::uint16_t smallest = 0;  // the code point minus this ...
  std::uint16_t span = 0;      // ... is at most this
  std::uint8_t c1Scale = 0;    // second byte's share: its six bits times this
  std::uint8_t c2Mask = 0;     // third byte's share
};
static_assert(sizeof(Lead) == 16);

inline constexpr std::array<Lead, 256> kLeads = [] {
  std::array<Lead, 256> t{};
  for (unsigned b = 0; b < 0x80; ++b) t[b] = {0, 0, std::uint16_t(b), std::uint16_t(b), 0, 0, 0};
  for (unsigned b = 0xC2; b <= 0xDF; ++b) {
    const auto bits = std::uint16_t((b & 0x1F) << 6);
    t[b] = {0xC000, 0x8000, bits, bits, 0x3F, 1, 0};
  }
  for (unsigned b = 0xE0; b <= 0xEF; ++b) {
    const auto bits = std::uint16_t((b & 0x0F) << 12);
    t[b] = {0xC0C000, 0x808000, bits, bits, 0xFFF, 64, 0x3F};
  }
  t[0xE0].smallest = 0x800;  // shorter forms are overlong
  t[0xE0].span = 0x7FF;
  t[0xED].span = 0x7FF;  // 0xD800 and up are surrogates
  return t;
}();

inline constexpr std::size_t kWindow = 64;  // input bytes classified at once

// The character of one to three bytes at q (four bytes must be readable), decoded through
// its lead: the code point, meaningful only when wellFormed.
struct WindowCharacter {
  std::uint32_t codePoint;
  bool wellFormed;
};
inline WindowCharacter DecodeAt(const unsigned char* q) {
  std::uint32_t w;
  std::memcpy(&w, q, 4);
  const Lead& lead = kLeads[w & 0xFF];
  const std::uint32_t cp =
      lead.bits | (((w >> 8) & 0x3F) * lead.c1Scale) | ((w >> 16) & lead.c2Mask);
  const bool wellFormed =
      ((w & lead.continuationMask) == lead.continuationBits) & (cp - lead.smallest <= lead.span);
  return {cp, wellFormed};
}

}  // namespace mamedot::utf8
