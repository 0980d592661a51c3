#include "data/glyph_bitmaps.h"

#include <cstddef>

namespace mamedot::data {
namespace {

// Reads an entry the way a BASIC Val() reads it: leading blanks, a sign, then as many
// decimal digits as there are. Anything else reads as 0. Keeping the value modulo 256
// while reading gives the low eight bits of any length of number without overflow.
std::uint8_t ReadRow(std::string_view entry) {
  std::size_t i = 0;
  while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
  bool negative = false;
  if (i < entry.size() && (entry[i] == '-' || entry[i] == '+')) negative = entry[i++] == '-';
  unsigned value = 0;
  for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
    value = (value * 10 + static_cast<unsigned>(entry[i] - '0')) & 0xFF;
  }
  if (negative) value = (256 - value) & 0xFF;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

GlyphBitmaps ParseGlyphText(std::string_view text) {
  GlyphBitmaps glyphs{};
  std::size_t entry = 0;
  std::size_t pos = 0;
  while (entry < 256 * 8 && pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    glyphs[entry / 8][entry % 8] = ReadRow(text.substr(pos, end - pos));
    ++entry;
    if (end == text.size()) break;
    // CR LF is one line end; a lone CR or LF is one as well.
    pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return glyphs;
}

}  // namespace mamedot::data
