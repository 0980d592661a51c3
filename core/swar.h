// Word-at-a-time helpers for the transforms of the display form and of the byte form.
// Four little-endian 16-bit units, or eight bytes, fit in one 64-bit word.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace mamedot::swar {

inline constexpr bool kEnabled = std::endian::native == std::endian::little;
inline constexpr std::uint64_t kLanes = 0x0001000100010001ull;

inline std::uint64_t Load(const void* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// True when one of the four units of x equals unit.
inline bool HasUnit(std::uint64_t x, std::uint16_t unit) {
  const std::uint64_t t = x ^ (kLanes * unit);
  return ((t - kLanes) & ~t & (kLanes * 0x8000)) != 0;
}

// True when all four units of x lie in 0x0100-0x01FF, the display-form characters.
inline bool AllDeviceUnits(std::uint64_t x) { return (x & (kLanes * 0xFF00)) == kLanes * 0x0100; }

// True when all eight bytes of x are printable ASCII (0x20 to 0x7E), which readable text
// keeps as they are. No borrow or carry crosses into a byte unless one before it already
// failed, so there are no false answers of true.
inline bool AllPrintableAscii(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return ((x | (x + kOnes) | (x - 0x20 * kOnes)) & (0x80 * kOnes)) == 0;
}

}  // namespace mamedot::swar
