#include "encoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "code_tables.h"
#include "utf8.h"
#include "utf8_windows.h"

namespace MDOTModule {
namespace {

using detail::EncodeIndex;

// One character at p, for any input and any state of the tables: a line end, a character
// looked up in the index, or a malformed piece that is dropped. Returns where the next
// character starts. An LF right after a CR belongs to that CR's line end; deciding it from
// the byte before lets any loop hand over to this one anywhere.
inline const unsigned char* EncodeOne(const unsigned char* p, const unsigned char* begin,
                                      const unsigned char* end, unsigned char*& o,
                                      const EncodeIndex& index) {
  const unsigned b = *p;
  if (b == '\n' || b == '\r') {
    if (b == '\r' || p == begin || p[-1] != '\r') {
      *o++ = 0x0A;
      *o++ = 0x00;
    }
    return p + 1;
  }
  const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
  if (step.valid && step.codePoint < index.units.size()) {
    std::memcpy(o, &index.units[step.codePoint], 4);
    o += index.length[step.codePoint];
  }
  return p + step.length;
}

using mamedot::utf8::kWindow;

constexpr std::size_t kBlock = 64 * 1024;  // input bytes per block of output
// Room past the bound for the four-byte stores, and for a character that begins at the
// end of a block and ends in the next.
constexpr std::size_t kSlack = 8;

// The characters of one window. Finding every start first, instead of stepping from one
// character to the next, keeps each character's work independent of the one before.
inline void EncodeWindow(const unsigned char* p, const unsigned char* begin,
                         const unsigned char* end, unsigned char*& o, const EncodeIndex& index) {
  for (std::uint64_t starts = mamedot::utf8::CharacterStarts(p); starts != 0;
       starts &= starts - 1) {
    const unsigned char* q = p + std::countr_zero(starts);
    const auto [cp, wellFormed] = mamedot::utf8::DecodeAt(q);
    const unsigned units = index.length[cp] | (wellFormed ? 0u : detail::kLineEnd);
    if (units == detail::kLineEnd) {
      EncodeOne(q, begin, end, o, index);
      continue;
    }
    std::memcpy(o, &index.units[cp], 4);
    o += units;
  }
}

}  // namespace

mamedot::Utf16Text U8toMDOT(const mamedot::Utf8Text& text) {
  mamedot::Utf16Text result;
  U8toMDOT(text, result);
  return result;
}

void U8toMDOT(const mamedot::Utf8Text& text, mamedot::Utf16Text& result) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.bytes().data());
  const auto* const end = begin + text.size();
  const auto* p = begin;
  const EncodeIndex& index = detail::gEncodeIndex;
  // The word loads read bytes in memory order as the low bits first.
  constexpr bool kFast = std::endian::native == std::endian::little;

  // Every input byte gives at most one unit: ASCII one per byte, a two-byte character
  // one, a three-byte kana at most two, a four-byte character none. The whole bound is
  // reserved once, but filled block by block, so that only the pages the result really
  // uses are ever touched (on a large text that is a third of the time).
  std::string& out = result.buffer();
  out.clear();
  out.reserve(2 + 2 * text.size() + kSlack);
  out.append("\xFF\xFE", 2);

  while (p < end) {
    const auto* blockEnd = p + std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - p));
    const std::size_t base = out.size();
    out.resize(base + 2 * static_cast<std::size_t>(blockEnd - p) + kSlack);
    auto* const first = reinterpret_cast<unsigned char*>(out.data());
    auto* o = first + base;
    if (kFast && index.built) {
      // A window's last character may reach three bytes past it.
      while (blockEnd - p >= static_cast<std::ptrdiff_t>(kWindow) &&
             end - p >= static_cast<std::ptrdiff_t>(kWindow + 3)) {
        EncodeWindow(p, begin, end, o, index);
        p += kWindow;
      }
    }
    // What is left, from wherever the windows stopped, even inside a character.
    while (p < blockEnd) p = EncodeOne(p, begin, end, o, index);
    out.resize(static_cast<std::size_t>(o - first));
  }
}

mamedot::Utf16Text detail::U8toMDOTOneByOne(const mamedot::Utf8Text& text) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.bytes().data());
  const auto* const end = begin + text.size();
  std::string out(2 + 2 * text.size() + kSlack, '\0');
  auto* const first = reinterpret_cast<unsigned char*>(out.data());
  first[0] = 0xFF;
  first[1] = 0xFE;
  auto* o = first + 2;
  for (const auto* p = begin; p < end;) p = EncodeOne(p, begin, end, o, detail::gEncodeIndex);
  out.resize(static_cast<std::size_t>(o - first));
  return mamedot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
