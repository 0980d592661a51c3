// The display fonts: TrueType and WOFF files drawn from a glyph data text. Standard C++.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/glyph_data.h"
#include "fonts/glyph_bitmaps.h"

namespace mamedot::fonts {

// A TrueType font named familyName (style Regular) whose glyphs are the 256 glyphs of the
// text (read by ParseGlyphText) as pixel-square outlines, one em per 8 by 8 cell.
// U+0100 + N draws code N; every other character that saving turns into device codes
// draws what the device shows for it: one cell, or two side by side for a voiced kana.
// The name table carries the glyphs' licence. Same input, same bytes.
std::string BuildTrueType(std::string_view glyphDataText, std::string_view familyName);
// The same from glyphs already read.
std::string BuildTrueType(const GlyphBitmaps& glyphs, std::string_view familyName);

// The same font as WOFF 1.0, every table zlib-compressed where that makes it smaller.
// Returns an empty string when ttf is not a well-formed sfnt file.
std::string TrueTypeToWoff(std::string_view ttf);

// One member of the display font family: its name and the glyph table it is drawn from.
struct FamilyMember {
  std::string_view familyName;
  mamedot::data::GlyphTable table;
};

// The five members in firmware edition order (the index of the edition popup):
// 0 Mamedot, 1 Mamedot-MN, 2 Mamedot-1.2, 3 Mamedot-MN-1.2, 4 Mamedot-VI-1.2.
std::span<const FamilyMember> FamilyMembers();

// BuildTrueType of the member's built-in glyph table under its name.
std::string BuildTrueType(const FamilyMember& member);

}  // namespace mamedot::fonts
