// The code viewer's reading of a typed code, kept free of widgets so that any input can
// be thrown at it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mamedot::app::codeviewer {

// The number that "&h" followed by the text stands for: the hexadecimal digits 0-9, A-F,
// a-f from the start of the text up to the first other character, as a signed 32-bit
// integer. No leading digit reads as 0. Eight digits fill the 32 bits, so &h80000000 and
// above are negative, as the notation has it; a number too large for 32 bits reads as
// &hFFFFFFFF (-1) rather than as whatever its last digits happen to be.
std::int32_t ReadHexCode(std::string_view text);

// What the preview shows for code n: the one character U+n, or nothing when n is no
// Unicode scalar value (negative, a surrogate, above U+10FFFF).
std::u32string PreviewOf(std::int32_t n);

}  // namespace mamedot::app::codeviewer
