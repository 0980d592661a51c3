// The glyphs of a display font and their glyf, loca and hmtx tables.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fonts/glyph_bitmaps.h"
#include "fonts/outline.h"

namespace mamedot::fonts {

// One em is the 8 by 8 cell, one device pixel an eighth of it, so that at any pixel size
// that is a multiple of 8 every outline edge lies on a screen pixel edge. The cell stands
// on the baseline with its bottom row below it, as the device's descenders sit there.
inline constexpr int kUnitsPerEm = 1024;
inline constexpr int kPixelUnits = kUnitsPerEm / 8;
inline constexpr int kAscender = 7 * kPixelUnits;
inline constexpr int kDescender = -kPixelUnits;

// Glyph 0 is .notdef (an empty cell), glyph 1 + N draws device code N, and the glyphs after
// those draw two codes side by side, for characters that fold into two.
std::vector<InkGrid> MakeGlyphs(const GlyphBitmaps& bitmaps);

// The glyph each display character draws, in code point order. It does not depend on the
// glyphs' pictures, so it is worked out once, on first use.
using CharacterMap = std::vector<std::pair<char32_t, std::uint16_t>>;
const CharacterMap& DisplayCharacterMap();

// The outline tables and the figures that head, hhea, maxp and OS/2 repeat.
struct GlyphTables {
  std::string glyf, loca, hmtx;
  bool longLoca = false;
  unsigned numberOfHMetrics = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  unsigned maxPoints = 0, maxContours = 0;
  unsigned advanceWidthMax = 0;
  int minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
  int averageAdvance = 0;
};
GlyphTables MakeGlyphTables(const std::vector<InkGrid>& glyphs);

}  // namespace mamedot::fonts
