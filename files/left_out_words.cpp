#include "left_out_words.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/utf8.h"

namespace mamedot::files {
namespace {

struct Range {
  char32_t first, last;
};

// The characters without a shape of their own, in code point order. The format
// characters are those of Unicode 15; the wide gaps at the end are the planes without
// any assigned character, where a stray code point is most likely a wrong byte.
constexpr Range kInvisible[] = {
    {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},
    {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},
    {0xD800, 0xF8FF},   {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0xFFFE, 0xFFFF},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0x1FFFE, 0x1FFFF},
    {0x2FFFE, 0x2FFFF}, {0x3FFFE, 0xDFFFF}, {0xE0000, 0xE00FF}, {0xE01F0, 0x7FFFFFFF},
};

}  // namespace

bool HasVisibleShape(char32_t c) {
  const auto* const after =
      std::upper_bound(std::begin(kInvisible), std::end(kInvisible), c,
                       [](char32_t x, const Range& r) { return x < r.first; });
  return after == std::begin(kInvisible) || c > after[-1].last;
}

std::string ListedCharacter(char32_t c) {
  if (HasVisibleShape(c)) {
    unsigned char bytes[4];
    return std::string(reinterpret_cast<const char*>(bytes), mamedot::utf8::Write(c, bytes));
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

std::string LeftOutSentence(std::uint64_t count, std::span<const char32_t> first) {
  std::string out =
      count == 1 ? "1 character the device cannot show was left out"
                 : std::to_string(count) + " characters the device cannot show were left out";
  for (std::size_t i = 0; i < first.size(); ++i) {
    out += i == 0 ? ": " : " ";
    out += ListedCharacter(first[i]);
  }
  if (count > first.size()) out += first.empty() ? ": …" : " …";
  return out;
}

}  // namespace mamedot::files
