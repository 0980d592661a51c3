// The words that tell the user what a conversion left out, the same in the window's
// status line and on the command line. No Qt: both fronts start here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace mamedot::files {

// False for a character that shows nothing of its own where it is listed: controls,
// spaces and separators, format characters (U+200B, U+FEFF, ...), variation selectors,
// surrogates, private use, noncharacters and the planes that hold no characters at all.
bool HasVisibleShape(char32_t c);

// A character as a list shows it: itself in UTF-8, or "U+200B" where it has no visible
// shape of its own.
std::string ListedCharacter(char32_t c);

// "3 characters the device cannot show were left out: 漢 字 😀", the first ones listed in
// text order, "…" after them when count is larger.
std::string LeftOutSentence(std::uint64_t count, std::span<const char32_t> first);

}  // namespace mamedot::files
