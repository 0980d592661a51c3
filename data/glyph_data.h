// The device's glyph tables and their licence, compiled into the program.
#pragma once

#include <string_view>

namespace mamedot::data {

enum class GlyphTable { Japanese, Mongolian, Vietnamese };

// The glyph data text: 2048 decimal row numbers, one per line, LF line ends.
std::string_view GlyphDataText(GlyphTable table);

// The licence under which the glyph tables are used; it goes with every copy of them.
std::string_view GlyphLicence();

}  // namespace mamedot::data
