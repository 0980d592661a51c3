// The program's icon, drawn from the device's glyphs. Standard C++.
#pragma once

#include <array>
#include <string>

namespace mamedot::fonts {

// An SVG picture: the device's glyphs for "ﾏﾒ" over "ﾄﾞ" (mame do), light dots on the
// dark screen of the device, one square per glyph pixel. Same bytes on every call.
std::string AppIconSvg();

// The same picture as a PNG of size by size pixels, for the icon themes' fixed sizes.
// Same bytes on every call.
std::string AppIconPng(int size);

// The sizes the hicolor theme gets as PNG.
inline constexpr std::array<int, 6> kAppIconPngSizes = {16, 32, 48, 64, 128, 256};

}  // namespace mamedot::fonts
