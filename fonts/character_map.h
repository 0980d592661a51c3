// Which characters the display font draws, and with which device codes.
#pragma once

#include <vector>

#include "core/code_tables.h"

namespace mamedot::fonts {

struct DisplayCharacter {
  char32_t codePoint;
  MDOTModule::DeviceCodes codes;  // one or two
};

// Every character that saving turns into device codes, in code point order: U+0100 + N
// for all 256 codes, the printable ASCII characters, the yen sign, the half-width katakana,
// and every character of the folding list with the one or two codes it folds to. Builds
// the code tables first if nobody has yet.
std::vector<DisplayCharacter> DisplayCharacters();

}  // namespace mamedot::fonts
