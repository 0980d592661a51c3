#include "fonts/character_map.h"

#include <algorithm>
#include <map>

#include "core/mdot_module.h"

namespace mamedot::fonts {
namespace {

// Which code pairs the two-cell glyphs draw, in glyph order, and the character map that
// points at them.
struct GlyphLayout {
  std::vector<CodePair> pairs;
  CharacterMap characterMap;
};

const GlyphLayout& Layout() {
  static const GlyphLayout layout = [] {
    GlyphLayout l;
    std::map<CodePair, std::uint16_t> pairGlyph;
    for (const DisplayCharacter& ch : DisplayCharacters()) {
      std::uint16_t glyph = static_cast<std::uint16_t>(1 + ch.codes.code[0]);
      if (ch.codes.count == 2) {
        const CodePair key{ch.codes.code[0], ch.codes.code[1]};
        const auto next = static_cast<std::uint16_t>(1 + 256 + l.pairs.size());
        auto [it, added] = pairGlyph.try_emplace(key, next);
        if (added) l.pairs.push_back(key);
        glyph = it->second;
      }
      l.characterMap.emplace_back(ch.codePoint, glyph);
    }
    return l;
  }();
  return layout;
}

}  // namespace

std::vector<DisplayCharacter> DisplayCharacters() {
  MDOTModule::Init();

  std::vector<char32_t> candidates;
  // DEL as well: the encoder writes it as code 127, so the font draws that code's glyph for
  // it like for the printable ASCII before it, rather than leaving it to a fallback font.
  for (char32_t c = 0x20; c <= 0x7F; ++c) candidates.push_back(c);
  candidates.push_back(0xA5);
  for (unsigned code = 0; code < 256; ++code) {
    candidates.push_back(MDOTModule::DisplayCharOf(static_cast<std::uint8_t>(code)));
  }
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

const std::vector<CodePair>& TwoCellPairs() { return Layout().pairs; }

const CharacterMap& DisplayCharacterMap() { return Layout().characterMap; }

}  // namespace mamedot::fonts
