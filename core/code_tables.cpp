#include "code_tables.h"

#include "folding.h"
#include "utf8.h"

namespace MDOTModule {

std::array<std::string, 256> gIJKana;
std::array<std::string, 256> gMDOTU8;

namespace detail {
EncodeIndex gEncodeIndex;
}  // namespace detail

namespace {

std::string Utf8Of(char32_t cp) {
  unsigned char buf[4];
  return std::string(reinterpret_cast<const char*>(buf), mamedot::utf8::Write(cp, buf));
}

std::optional<char32_t> SingleCodePoint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const mamedot::utf8::Step step = mamedot::utf8::Read(p, p + s.size());
  if (!step.valid || step.length != s.size()) return std::nullopt;
  return step.codePoint;
}

detail::KanaTables KanaTablesOf(const detail::EncodeIndex& index) {
  detail::KanaTables k;
  for (unsigned b = 0; b < 0x80; ++b) {
    if (b == '\n' || b == '\r') continue;
    if (index.length[b] != 2 || index.units[b] != 0x0100 + b) return k;
  }
  static constexpr std::array<std::uint32_t, 4> kBases = {0x3000, 0x3080, 0xFF00, 0xFF80};
  for (unsigned t = 0; t < 4; ++t) {
    for (unsigned i = 0; i < 128; ++i) {
      const std::uint32_t cp = kBases[t] + i;
      const unsigned length = index.length[cp];
      if (length != 0 && length != 2 && length != 4) return detail::KanaTables{};
      const std::uint32_t units = index.units[cp];
      // A kana's code must be no line end, so that a packed window's LF are the text's,
      // and not 0, so that 0 can stand for none.
      const std::uint32_t codes[2] = {units & 0xFF, (units >> 16) & 0xFF};
      for (unsigned n = 0; n < length / 2; ++n) {
        if (codes[n] == 0 || codes[n] == '\n' || codes[n] == '\r') return detail::KanaTables{};
      }
      k.first[t][i] = static_cast<std::uint8_t>(units & 0xFF);
      k.second[t][i] = static_cast<std::uint8_t>((units >> 16) & 0xFF);
      k.count[t][i] = static_cast<std::uint8_t>(length / 2);
      k.entries[128 * t + i] = length == 0 ? 0
                                           : (units & 0xFF) | (((units >> 16) & 0xFF) << 8) |
                                                 (((1u << (length / 2)) - 1) << 16);
    }
  }
  k.usable = true;
  return k;
}

void IndexTables() {
  auto& index = detail::gEncodeIndex;
  // The first time the index is still as the program started, all zeros; clearing it then
  // would touch every one of its pages (a third of a megabyte) where a run of
  // mamedot-conv on a small program reads a handful.
  if (index.built) {
    index.units.fill(0);
    index.length.fill(0);
  }
  // The first equal entry wins, gIJKana before gMDOTU8, as a search from code 0 would find.
  for (const auto* table : {&gIJKana, &gMDOTU8}) {
    for (unsigned code = 0; code < 256; ++code) {
      const auto cp = SingleCodePoint((*table)[code]);
      if (cp && *cp < index.units.size() && index.length[*cp] == 0) {
        index.units[*cp] = code | kDisplayFormBase;
        index.length[*cp] = 2;
      }
    }
  }
  // Folding never produces a character it would fold again, and no search text is in a
  // table, so folding then looking up is one step per character.
  for (const FoldPair& pair : FoldingList()) {
    std::uint32_t units = 0;
    unsigned length = 0;
    for (char32_t c : pair.replacement) {
      if (c < index.units.size() && index.length[c] == 2) {
        units |= index.units[c] << (8 * length);
        length += 2;
      }
    }
    index.units[pair.search] = units;
    index.length[pair.search] = static_cast<std::uint8_t>(length);
  }
  index.length['\n'] = detail::kLineEnd;
  index.length['\r'] = detail::kLineEnd;
  index.kana = KanaTablesOf(index);
  index.built = true;
}

}  // namespace

void MakeKanaTable() {
  for (unsigned code = 0; code < 256; ++code) {
    gIJKana[code] = code < 0x80 ? std::string(1, static_cast<char>(code)) : std::string();
    gMDOTU8[code] = Utf8Of(DisplayCharOf(static_cast<std::uint8_t>(code)));
  }
  gIJKana[0xA0] = Utf8Of(0xA5);  // ¥
  for (unsigned code = 0xA1; code <= 0xDF; ++code) gIJKana[code] = Utf8Of(0xFEC0 + code);
  IndexTables();
}

std::optional<std::uint8_t> LookupChar(std::string_view utf8Character) {
  const auto cp = SingleCodePoint(utf8Character);
  const auto& index = detail::gEncodeIndex;
  if (!cp || *cp >= index.units.size() || FindFoldPair(*cp) != nullptr) return std::nullopt;
  // Line ends are device codes 10 and 13 in the table; the index keeps them as line ends.
  if (*cp == '\n' || *cp == '\r')
    return index.built ? std::optional<std::uint8_t>(*cp) : std::nullopt;
  if (index.length[*cp] != 2) return std::nullopt;
  return static_cast<std::uint8_t>(index.units[*cp]);
}

DeviceCodes DeviceCodesOf(char32_t codePoint) {
  DeviceCodes result;
  const auto& index = detail::gEncodeIndex;
  if (codePoint >= index.units.size() || codePoint == '\n' || codePoint == '\r') return result;
  const std::uint32_t units = index.units[codePoint];
  result.count = static_cast<std::uint8_t>(index.length[codePoint] / 2);
  if (result.count >= 1) result.code[0] = static_cast<std::uint8_t>(units);
  if (result.count >= 2) result.code[1] = static_cast<std::uint8_t>(units >> 16);
  return result;
}

}  // namespace MDOTModule
