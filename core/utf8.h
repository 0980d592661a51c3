// One step of UTF-8 reading, shared by the converters of the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mamedot::utf8 {

struct Step {
  char32_t codePoint;    // meaningful only when valid
  std::uint32_t length;  // bytes consumed, at least 1
  bool valid;
};

// Reads one character at p (p < end). A malformed sequence is consumed as its maximal
// well-formed prefix (at least one byte) and reported invalid, so a good character right
// after it always starts a new step. Overlong forms, encoded surrogates and values above
// U+10FFFF are malformed.
inline Step Read(const unsigned char* p, const unsigned char* end) {
  const unsigned b0 = p[0];
  if (b0 < 0x80) return {b0, 1, true};
  const std::ptrdiff_t avail = end - p;
  unsigned lo = 0x80, hi = 0xBF;
  std::uint32_t need;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0)
      lo = 0xA0;  // overlong
    else if (b0 == 0xED)
      hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0)
      lo = 0x90;  // overlong
    else if (b0 == 0xF4)
      hi = 0x8F;  // above U+10FFFF
  } else {
    return {0, 1, false};  // stray continuation byte, C0, C1, F5..FF
  }
  for (std::uint32_t i = 1; i < need; ++i) {
    if (i >= static_cast<std::uint32_t>(avail)) return {0, i, false};
    const unsigned b = p[i];
    if (b < lo || b > hi) return {0, i, false};
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, need, true};
}

// The first byte at or after p (up to end) that is not ASCII, eight bytes at a time.
inline const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

// Writes the UTF-8 form of a scalar value; returns the bytes written (1 to 4).
inline std::size_t Write(char32_t cp, unsigned char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace mamedot::utf8
