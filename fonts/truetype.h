// TrueType files drawn from a glyph data text. Standard C++.
#pragma once

#include <string>
#include <string_view>

#include "data/glyph_bitmaps.h"

namespace mamedot::fonts {

// A TrueType font named familyName (style Regular) whose glyphs are the 256 glyphs of the
// text (read by ParseGlyphText) as pixel-square outlines, one em per 8 by 8 cell.
// U+0100 + N draws code N; every other character that saving turns into device codes
// draws what the device shows for it: one cell, or two side by side for a voiced kana.
// The name table carries the glyphs' licence. Same input, same bytes.
std::string BuildTrueType(std::string_view glyphDataText, std::string_view familyName);
// The same from glyphs already read.
std::string BuildTrueType(const data::GlyphBitmaps& glyphs, std::string_view familyName);

}  // namespace mamedot::fonts
