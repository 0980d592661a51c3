// The font builder speaks of the device's glyphs in the words of the glyph data.
#pragma once

#include "data/glyph_bitmaps.h"

namespace mamedot::fonts {

using data::GlyphBitmaps;
using data::GlyphRows;
using data::ParseGlyphText;

}  // namespace mamedot::fonts
