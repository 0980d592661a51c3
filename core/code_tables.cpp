#include "code_tables.h"

#include "folding.h"
#include "utf8.h"

namespace MDOTModule {

std::array<std::string, 256> gIJKana;
std::array<std::string, 256> gMDOTU8;

namespace detail {
std::array<std::uint32_t, 0x10000> gEncodeIndex{};
}  // namespace detail

namespace {

std::string Utf8Of(char32_t cp) {
  unsigned char buf[4];
  return std::string(reinterpret_cast<const char*>(buf), mdot::utf8::Write(cp, buf));
}

std::optional<char32_t> SingleCodePoint(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const mdot::utf8::Step step = mdot::utf8::Read(p, p + s.size());
  if (!step.valid || step.length != s.size()) return std::nullopt;
  return step.codePoint;
}

void IndexTables() {
  auto& index = detail::gEncodeIndex;
  index.fill(0);
  // The first equal entry wins, gIJKana before gMDOTU8, as a search from code 0 would find.
  for (const auto* table : {&gIJKana, &gMDOTU8}) {
    for (unsigned code = 0; code < 256; ++code) {
      const auto cp = SingleCodePoint((*table)[code]);
      if (cp && *cp < index.size() && index[*cp] == 0) index[*cp] = (1u << 16) | code;
    }
  }
  // Folding never produces a character it would fold again, and no search text is in a
  // table, so folding then looking up is one step per character.
  for (const FoldPair& pair : FoldingList()) {
    std::uint32_t entry = detail::kFolded;
    unsigned count = 0;
    for (char32_t c : pair.replacement) {
      const std::uint32_t found = c < index.size() ? index[c] : 0;
      if ((found >> 16) == 1 && !(found & detail::kFolded)) {
        entry |= (found & 0xFF) << (8 * count);
        ++count;
      }
    }
    index[pair.search] = entry | (count << 16);
  }
}

}  // namespace

void MakeKanaTable() {
  for (unsigned code = 0; code < 256; ++code) {
    gIJKana[code] = code < 0x80 ? std::string(1, static_cast<char>(code)) : std::string();
    gMDOTU8[code] = Utf8Of(0x100 + code);
  }
  gIJKana[0xA0] = Utf8Of(0xA5);  // ¥
  for (unsigned code = 0xA1; code <= 0xDF; ++code) gIJKana[code] = Utf8Of(0xFEC0 + code);
  IndexTables();
}

std::optional<std::uint8_t> LookupChar(std::string_view utf8Character) {
  const auto cp = SingleCodePoint(utf8Character);
  if (!cp || *cp >= detail::gEncodeIndex.size()) return std::nullopt;
  const std::uint32_t entry = detail::gEncodeIndex[*cp];
  if ((entry & detail::kFolded) || (entry >> 16) != 1) return std::nullopt;
  return static_cast<std::uint8_t>(entry & 0xFF);
}

DeviceCodes DeviceCodesOf(char32_t codePoint) {
  DeviceCodes result;
  if (codePoint == U'\n' || codePoint >= detail::gEncodeIndex.size()) return result;
  const std::uint32_t entry = detail::gEncodeIndex[codePoint];
  result.count = static_cast<std::uint8_t>((entry >> 16) & 3);
  result.code = {static_cast<std::uint8_t>(entry), static_cast<std::uint8_t>(entry >> 8)};
  if (result.count < 2) result.code[1] = 0;
  if (result.count < 1) result.code[0] = 0;
  return result;
}

}  // namespace MDOTModule
