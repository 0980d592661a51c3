#include "fonts/character_map.h"

#include <algorithm>

#include "core/folding.h"

namespace mamedot::fonts {

std::vector<DisplayCharacter> DisplayCharacters() {
  if (MDOTModule::gMDOTU8[0].empty()) MDOTModule::MakeKanaTable();

  std::vector<char32_t> candidates;
  // DEL as well: the encoder writes it as code 127, so the font draws that code's glyph for
  // it like for the printable ASCII before it, rather than leaving it to a fallback font.
  for (char32_t c = 0x20; c <= 0x7F; ++c) candidates.push_back(c);
  candidates.push_back(0xA5);
  for (char32_t c = 0x100; c <= 0x1FF; ++c) candidates.push_back(c);
  for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) candidates.push_back(c);
  for (const MDOTModule::FoldPair& pair : MDOTModule::FoldingList()) {
    candidates.push_back(pair.search);
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  std::vector<DisplayCharacter> result;
  result.reserve(candidates.size());
  for (char32_t c : candidates) {
    const MDOTModule::DeviceCodes codes = MDOTModule::DeviceCodesOf(c);
    if (codes.count > 0) result.push_back({c, codes});
  }
  return result;
}

}  // namespace mamedot::fonts
