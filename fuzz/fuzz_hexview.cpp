// The code viewer's reading of a typed code, on any text: the leading hexadecimal digits
// as a signed 32-bit number (a number too large for 32 bits as -1), and the preview the
// one character of that code point, or nothing when it is no Unicode scalar value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/code_viewer.h"
#include "fuzz_check.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::int32_t Model(std::string_view text) {
  std::uint64_t value = 0;
  for (const char c : text) {
    const int d = HexDigit(c);
    if (d < 0) break;
    value = value * 16 + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFu) return -1;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = mamedot::fuzz::Bytes(data, size);
  const std::int32_t n = mamedot::app::codeviewer::ReadHexCode(text);
  FUZZ_CHECK(n == Model(text));

  const std::u32string preview = mamedot::app::codeviewer::PreviewOf(n);
  const bool scalar = n >= 0 && n <= 0x10FFFF && !(n >= 0xD800 && n <= 0xDFFF);
  if (scalar)
    FUZZ_CHECK(preview == std::u32string(1, static_cast<char32_t>(n)));
  else
    FUZZ_CHECK(preview.empty());
  return 0;
}
