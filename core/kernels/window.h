// What every path's steps share: the masks of a window of 64 bytes, the bytes its lead
// bytes claim, and two small word helpers. Compiled for the baseline, so that every path
// can inline them.
#pragma once

#include <cstdint>
#include <cstring>

namespace mamedot::kernels {

// What one window of 64 bytes holds: bit i of each mask stands for byte i. A path's
// Classify fills them all; what a loop does not read, the compiler leaves out.
struct Masks {
  std::uint64_t other = 0;          // anything but plain ASCII: 0x80 and up, and CR
  std::uint64_t high = 0;           // 0x80 and up
  std::uint64_t lineEnds = 0;       // LF
  std::uint64_t spaces = 0;         // 0x20
  std::uint64_t continuations = 0;  // 0x80 to 0xBF, which start no character
};

// The bytes that lead bytes claim as their continuation (one after each of 0xC0 and up,
// two after 0xE0 and up, three after 0xF0 and up): in the window, and at the start of the
// next one.
struct Claims {
  std::uint64_t inWindow;
  std::uint64_t carried;
};
inline Claims ClaimsOf(std::uint64_t two, std::uint64_t three, std::uint64_t four) {
  return {(two << 1) | (three << 2) | (four << 3), (two >> 63) | (three >> 62) | (four >> 61)};
}

inline std::uint64_t LowBits(unsigned n) { return n >= 64 ? ~0ull : (1ull << n) - 1; }

// Stores a whole word and advances by length (up to 8) of its bytes, low first.
inline unsigned char* Put(unsigned char* o, std::uint64_t word, unsigned length) {
  std::memcpy(o, &word, 8);
  return o + length;
}

}  // namespace mamedot::kernels
