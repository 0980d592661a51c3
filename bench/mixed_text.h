// Generated mixed text for the benchmarks: hiragana, katakana, full-width forms, ASCII,
// half-width katakana, a little kanji and emoji, in short lines.
#pragma once

#include <cstddef>
#include <random>
#include <string>

#include "core/utf8.h"

namespace mamedot::benchdata {

// The seed is fixed, so a given size yields the same text on every run and timings can be
// compared. Whole characters are appended until the size is reached, so the result can pass bytes
// by up to 4: from one byte short, a 4-byte emoji and a newline. Zero gives an empty string.
inline std::string MixedText(std::size_t bytes) {
  // Rows are picked evenly, so repeating one gives it weight: ASCII has three of the nine.
  static const char32_t ranges[][2] = {
      {0x3041, 0x3093}, {0x30A1, 0x30F3}, {0xFF01, 0xFF5A}, {0x20, 0x7E},     {0x20, 0x7E},
      {0x20, 0x7E},     {0xFF61, 0xFF9F}, {0x3000, 0x3002}, {0x30FC, 0x30FC},
  };
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<std::size_t> range(0, std::size(ranges) - 1);
  std::string out;
  out.reserve(bytes + 8);
  int column = 0;
  unsigned char buf[4];
  while (out.size() < bytes) {
    const int p = pick(rng);
    char32_t cp;
    if (p < 3) {
      cp = std::uniform_int_distribution<char32_t>(0x4E00, 0x9FFF)(rng);  // kanji
    } else if (p < 4) {
      cp = std::uniform_int_distribution<char32_t>(0x1F600, 0x1F64F)(rng);  // emoji
    } else {
      const auto& r = ranges[range(rng)];
      cp = std::uniform_int_distribution<char32_t>(r[0], r[1])(rng);
    }
    out.append(reinterpret_cast<const char*>(buf), mamedot::utf8::Write(cp, buf));
    if (++column == 40) {
      out += '\n';
      column = 0;
    }
  }
  return out;
}

inline constexpr std::size_t kBenchBytes = 64u << 20;

}  // namespace mamedot::benchdata
