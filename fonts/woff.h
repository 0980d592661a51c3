// WOFF 1.0 files made from TrueType ones. Standard C++.
#pragma once

#include <string>
#include <string_view>

namespace mamedot::fonts {

// The same font as WOFF 1.0, every table zlib-compressed where that makes it smaller.
// Returns an empty string when ttf is not a well-formed sfnt file.
std::string TrueTypeToWoff(std::string_view ttf);

}  // namespace mamedot::fonts
