// The program's icon, drawn from the device's glyphs. Standard C++.
#pragma once

#include <string>

namespace mamedot::fonts {

// An SVG picture: the device's glyphs for "ﾏﾒ" over "ﾄﾞ" (mame do), light dots on the
// dark screen of the device, one square per glyph pixel. Same bytes on every call.
std::string AppIconSvg();

}  // namespace mamedot::fonts
