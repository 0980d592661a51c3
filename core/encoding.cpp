#include "encoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "code_tables.h"
#include "utf8.h"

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
  const mdot::utf8::Step step = mdot::utf8::Read(p, end);
  if (step.valid && step.codePoint < index.units.size()) {
    std::memcpy(o, &index.units[step.codePoint], 4);
    o += index.length[step.codePoint];
  }
  return p + step.length;
}

// What a lead byte says about the character it starts, for the characters of one to
// three bytes: the continuation bytes it needs (mask and bits), how to assemble the code
// point from the lead and the next two bytes, and the range the result must fall in
// (which rules out overlong forms and surrogates). Four-byte characters, which the device
// never has, and bytes that cannot lead go to EncodeOne by a mask that never matches.
struct Lead {
  std::uint32_t continuationMask = 0;
  std::uint32_t continuationBits = 1;
  std::uint16_t bits = 0;      // the lead's share of the code point
  std::uint16_t smallest = 0;  // the code point minus this ...
  std::uint16_t span = 0;      // ... is at most this
  std::uint8_t c1Scale = 0;    // second byte's share: its six bits times this
  std::uint8_t c2Mask = 0;     // third byte's share
};
static_assert(sizeof(Lead) == 16);

constexpr std::array<Lead, 256> kLeads = [] {
  std::array<Lead, 256> t{};
  for (unsigned b = 0; b < 0x80; ++b) t[b] = {0, 0, std::uint16_t(b), std::uint16_t(b), 0, 0, 0};
  for (unsigned b = 0xC2; b <= 0xDF; ++b) {
    const auto bits = std::uint16_t((b & 0x1F) << 6);
    t[b] = {0xC000, 0x8000, bits, bits, 0x3F, 1, 0};
  }
  for (unsigned b = 0xE0; b <= 0xEF; ++b) {
    const auto bits = std::uint16_t((b & 0x0F) << 12);
    t[b] = {0xC0C000, 0x808000, bits, bits, 0xFFF, 64, 0x3F};
  }
  t[0xE0].smallest = 0x800;  // shorter forms are overlong
  t[0xE0].span = 0x7FF;
  t[0xED].span = 0x7FF;  // 0xD800 and up are surrogates
  return t;
}();

constexpr std::size_t kWindow = 64;        // input bytes whose character starts are found at once
constexpr std::size_t kBlock = 64 * 1024;  // input bytes per block of output
// Room past the bound for the four-byte stores, and for a character that begins at the
// end of a block and ends in the next.
constexpr std::size_t kSlack = 8;

// Bit i is set where byte i of the window starts a character, that is, is no continuation
// byte 10xxxxxx. A malformed piece then starts at its first byte and is dropped there;
// its stray continuation bytes start nothing, and are dropped too, as they should be.
inline std::uint64_t CharacterStarts(const unsigned char* p) {
  constexpr std::uint64_t kLow = 0x0101010101010101ull;
  std::uint64_t mask = 0;
  for (unsigned k = 0; k < kWindow / 8; ++k) {
    std::uint64_t x;
    std::memcpy(&x, p + 8 * k, 8);
    const std::uint64_t starts = ~((x >> 7) & ~(x >> 6)) & kLow;
    mask |= ((starts * 0x0102040810204080ull) >> 56) << (8 * k);
  }
  return mask;
}

// The characters of one window. Finding every start first, instead of stepping from one
// character to the next, keeps each character's work independent of the one before.
inline void EncodeWindow(const unsigned char* p, const unsigned char* begin,
                         const unsigned char* end, unsigned char*& o, const EncodeIndex& index) {
  for (std::uint64_t starts = CharacterStarts(p); starts != 0; starts &= starts - 1) {
    const unsigned char* q = p + std::countr_zero(starts);
    std::uint32_t w;
    std::memcpy(&w, q, 4);
    const Lead& lead = kLeads[w & 0xFF];
    const std::uint32_t cp =
        lead.bits | (((w >> 8) & 0x3F) * lead.c1Scale) | ((w >> 16) & lead.c2Mask);
    const bool wellFormed =
        ((w & lead.continuationMask) == lead.continuationBits) & (cp - lead.smallest <= lead.span);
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

mdot::Utf16Text U8toMDOT(const mdot::Utf8Text& text) {
  mdot::Utf16Text result;
  U8toMDOT(text, result);
  return result;
}

void U8toMDOT(const mdot::Utf8Text& text, mdot::Utf16Text& result) {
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

mdot::Utf16Text detail::U8toMDOTOneByOne(const mdot::Utf8Text& text) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.bytes().data());
  const auto* const end = begin + text.size();
  std::string out(2 + 2 * text.size() + kSlack, '\0');
  auto* const first = reinterpret_cast<unsigned char*>(out.data());
  first[0] = 0xFF;
  first[1] = 0xFE;
  auto* o = first + 2;
  for (const auto* p = begin; p < end;) p = EncodeOne(p, begin, end, o, detail::gEncodeIndex);
  out.resize(static_cast<std::size_t>(o - first));
  return mdot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
