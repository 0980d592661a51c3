// Which characters the display font draws, with which device codes, and with which glyphs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/code_tables.h"

namespace mamedot::fonts {

struct DisplayCharacter {
  char32_t codePoint;
  MDOTModule::DeviceCodes codes;  // one or two
};

// Every character that saving turns into device codes, in code point order: U+0100 + N
// for all 256 codes, the printable ASCII characters, the yen sign, the half-width katakana,
// and every character of the folding list with the one or two codes it folds to.
std::vector<DisplayCharacter> DisplayCharacters();

// The two codes a two-cell glyph draws side by side, left first.
using CodePair = std::pair<std::uint8_t, std::uint8_t>;

// The code pairs of the two-cell glyphs, in glyph order: glyph 1 + 256 + i draws pair i.
const std::vector<CodePair>& TwoCellPairs();

// The glyph each display character draws, in code point order: 1 + N for a character shown
// as code N, a two-cell glyph for one that folds into two codes. It does not depend on the
// glyphs' pictures, so it is worked out once, on first use.
using CharacterMap = std::vector<std::pair<char32_t, std::uint16_t>>;
const CharacterMap& DisplayCharacterMap();

}  // namespace mamedot::fonts
