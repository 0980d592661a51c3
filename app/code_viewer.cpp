/*
 * Reads typed hexadecimal digits into a signed 32-bit number and turns a number into at most one
 * character, answering -1 or an empty string for what is out of range.
 */
#include "app/code_viewer.h"

namespace mamedot::app::codeviewer {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::int32_t ReadHexCode(std::string_view text) {
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
    // Tested at each digit, so the 64-bit value cannot wrap however long the text is.
    if (value > 0xFFFFFFFFu) return -1;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::u32string PreviewOf(std::int32_t n) {
  const bool surrogate = n >= 0xD800 && n <= 0xDFFF;
  if (n < 0 || n > 0x10FFFF || surrogate) return {};
  return std::u32string(1, static_cast<char32_t>(n));
}

}  // namespace mamedot::app::codeviewer
