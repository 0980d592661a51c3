// The device's 8 by 8 glyphs, read from a glyph data text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mamedot::data {

// Row bytes of one glyph, top row first; bit 7 is the leftmost pixel, a set bit is ink.
using GlyphRows = std::array<std::uint8_t, 8>;
// Index = device code.
using GlyphBitmaps = std::array<GlyphRows, 256>;

// Reads a glyph data text: decimal row numbers, one per line (CR, LF or CR LF), eight per
// device code. Missing and unreadable entries are 0, entries after the 2048th are ignored,
// and only the low eight bits of a value count, so any text gives 256 glyphs.
GlyphBitmaps ParseGlyphText(std::string_view glyphDataText);

}  // namespace mamedot::data
