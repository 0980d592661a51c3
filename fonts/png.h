// A minimal PNG encoder: 8-bit RGBA, no filtering, one zlib stream. Enough for icons drawn
// at build time; standard C++ with zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mamedot::fonts {

// rgba holds width * height pixels, row by row from the top, four bytes each (straight,
// not premultiplied, alpha). Same bytes on every call.
std::string EncodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace mamedot::fonts
