#include "fonts/app_icon.h"

#include <array>
#include <cstdint>

#include "data/glyph_data.h"
#include "fonts/glyph_bitmaps.h"

namespace mamedot::fonts {
namespace {

// Device codes of the icon's 2 by 2 cells, row by row: ﾏ ﾒ / ﾄ ﾞ.
constexpr std::array<std::array<std::uint8_t, 2>, 2> kIconCodes = {{{0xCF, 0xD2}, {0xC4, 0xDE}}};
constexpr int kMargin = 2;  // glyph pixels of screen around the cells
constexpr int kSide = 2 * 8 + 2 * kMargin;

// One rectangle per horizontal run of ink keeps the file small.
void AppendGlyph(std::string& svg, const GlyphRows& rows, int left, int top) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8;) {
      if (!((rows[y] >> (7 - x)) & 1)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < 8 && ((rows[y] >> (7 - end)) & 1)) ++end;
      svg += "<rect x=\"" + std::to_string(left + x) + "\" y=\"" + std::to_string(top + y) +
             "\" width=\"" + std::to_string(end - x) + "\" height=\"1\"/>";
      x = end;
    }
  }
  svg += "\n";
}

}  // namespace

std::string AppIconSvg() {
  const GlyphBitmaps glyphs =
      ParseGlyphText(mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
  const std::string side = std::to_string(kSide);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 " +
      side + " " + side +
      "\" shape-rendering=\"crispEdges\">\n"
      "<rect width=\"" +
      side + "\" height=\"" + side + "\" rx=\"2\" fill=\"#1d2230\"/>\n<g fill=\"#f4f1e8\">\n";
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      AppendGlyph(svg, glyphs[kIconCodes[r][c]], kMargin + 8 * c, kMargin + 8 * r);
  return svg + "</g>\n</svg>\n";
}

}  // namespace mamedot::fonts
