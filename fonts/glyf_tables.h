// The glyphs of a display font as outlines, and their glyf, loca and hmtx tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/glyph_bitmaps.h"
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
// those draw two codes side by side, for characters that fold into two (TwoCellPairs).
std::vector<InkGrid> MakeGlyphs(const data::GlyphBitmaps& bitmaps);

// The outline tables and the figures that head, hhea, maxp and OS/2 repeat.
struct GlyfTables {
  std::string glyf, loca, hmtx;
  bool longLoca = false;
  unsigned numberOfHMetrics = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  unsigned maxPoints = 0, maxContours = 0;
  unsigned advanceWidthMax = 0;
  int minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
  int averageAdvance = 0;
};
GlyfTables MakeGlyfTables(const std::vector<InkGrid>& glyphs);

}  // namespace mamedot::fonts
