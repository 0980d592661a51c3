// Word-at-a-time helpers for the transforms of the display form. Four little-endian
// 16-bit units fit in one 64-bit word.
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

}  // namespace mamedot::swar
