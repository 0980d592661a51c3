#include "readable.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "converters.h"
#include "kernels/kernels.h"
#include "swar.h"

namespace MDOTModule {
namespace {

// Every device code's readable character as UTF-8: its bytes in the low bytes of a word,
// first byte lowest, and their count in the top byte, so that one load and one four-byte
// store write any of them.
constexpr std::array<std::uint32_t, 256> kReadableUtf8 = [] {
  std::array<std::uint32_t, 256> table{};
  for (unsigned code = 0; code < 256; ++code) {
    const char32_t c = ReadableUnit(code);
    std::uint32_t bytes = 0, count = 0;
    if (c < 0x80) {
      bytes = c;
      count = 1;
    } else if (c < 0x800) {
      bytes = (0xC0 | (c >> 6)) | ((0x80 | (c & 0x3F)) << 8);
      count = 2;
    } else {
      bytes = (0xE0 | (c >> 12)) | ((0x80 | ((c >> 6) & 0x3F)) << 8) | ((0x80 | (c & 0x3F)) << 16);
      count = 3;
    }
    table[code] = bytes | (count << 24);
  }
  return table;
}();

// 0x80 in each byte of x that equals b, and nothing elsewhere (no carries between bytes).
inline std::uint64_t BytesEqual(std::uint64_t x, unsigned char b) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t t = x ^ (0x0101010101010101ull * b);
  return ~(((t & kLow7) + kLow7) | t | kLow7);
}

// Where a word of program text with CR LF line ends is printable ASCII but for one CR LF
// inside it, the CR's place (0 to 6); else -1. Such a word is written as it is, without
// the CR: most words of a program with short lines hold a line end.
inline int OnlyCrLfInside(std::uint64_t x) {
  const std::uint64_t cr = BytesEqual(x, 0x0D), lf = BytesEqual(x, 0x0A);
  // One CR, and its LF in the word too (a CR in the last byte has its LF shifted out).
  if (cr == 0 || (cr & (cr - 1)) != 0 || lf == 0 || lf != cr << 8) return -1;
  // Both as 'A', then the rest must be printable.
  const std::uint64_t both = ((cr | lf) >> 7) * 0xFF;
  if (!mamedot::swar::AllPrintableAscii((x & ~both) | (both & 0x4141414141414141ull))) return -1;
  return std::countr_zero(cr) / 8;
}

}  // namespace

std::size_t ReadableOfByteFormInto(std::string_view bytes, bool crlfLineEnds, char* out) {
  return ReadableOfByteFormInto(bytes, crlfLineEnds, out, mamedot::cpu::ForBytes(bytes.size()));
}

std::size_t ReadableOfByteFormInto(std::string_view bytes, bool crlfLineEnds, char* out,
                                   mamedot::cpu::Isa isa) {
  constexpr unsigned char kCR = 0x0D, kLF = 0x0A;
  constexpr std::uint32_t kLineEnd = kLF | (1u << 24);
  auto* o = reinterpret_cast<unsigned char*>(out);
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = begin + bytes.size();
  // The code at q: its character from the table, four bytes stored and as many kept as it
  // has. Line ends are chosen without a branch: LF alone where the file has no CR LF;
  // otherwise a CR before an LF writes nothing and that LF the line end, and a lone CR or
  // LF is a code like any other. A piece never ends between the two.
  const auto put = [&](const unsigned char* q) {
    const unsigned char b = *q;
    std::uint32_t entry = kReadableUtf8[b];
    if (crlfLineEnds) {
      const bool crBeforeLf = b == kCR && q + 1 < end && q[1] == kLF;
      const bool lfAfterCr = b == kLF && q > begin && q[-1] == kCR;
      entry = crBeforeLf ? 0 : entry;
      entry = lfAfterCr ? kLineEnd : entry;
    } else {
      entry = b == kLF ? kLineEnd : entry;
    }
    if constexpr (mamedot::swar::kEnabled) {
      std::memcpy(o, &entry, 4);  // little-endian: the character's bytes first
    } else {
      for (int i = 0; i < 3; ++i) o[i] = static_cast<unsigned char>(entry >> (8 * i));
    }
    o += entry >> 24;
  };
  const auto* p = begin;
  if (const auto steps = mamedot::kernels::KernelsOf(isa).readable;
      steps != nullptr && bytes.size() >= 32) {
    for (; p < begin + 8; ++p) put(p);  // the vector steps read the byte before theirs
    const mamedot::kernels::ReadableEnd stopped = steps(p, end, crlfLineEnds, o);
    p = stopped.p;
    o = stopped.o;
  }
  if constexpr (mamedot::swar::kEnabled) {
    for (; end - p >= 8; p += 8) {
      // Program text is mostly printable ASCII, which stays as it is.
      const std::uint64_t x = mamedot::swar::Load(p);
      if (mamedot::swar::AllPrintableAscii(x)) {
        std::memcpy(o, p, 8);
        o += 8;
        continue;
      }
      if (crlfLineEnds) {
        if (const int cr = OnlyCrLfInside(x); cr >= 0) {
          const auto at = static_cast<std::size_t>(cr);
          std::memcpy(o, p, at);
          std::memcpy(o + at, p + at + 1, 7 - at);
          o += 7;
          continue;
        }
      }
      if ((BytesEqual(x, 0x0D) | BytesEqual(x, 0x0A)) == 0) {
        // No line end in the word: every code by the table alone.
        for (int i = 0; i < 8; ++i) {
          const std::uint32_t entry = kReadableUtf8[p[i]];
          std::memcpy(o, &entry, 4);  // little-endian: the character's bytes first
          o += entry >> 24;
        }
        continue;
      }
      for (int i = 0; i < 8; ++i) put(p + i);
    }
  }
  for (; p < end; ++p) put(p);
  return static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out));
}

void AppendReadableOfByteForm(std::string_view bytes, bool crlfLineEnds, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + ReadableBound(bytes.size()));
  out.resize(start + ReadableOfByteFormInto(bytes, crlfLineEnds, out.data() + start));
}

mamedot::Utf8Text U16toReadable(const mamedot::Utf16Text& text) {
  std::string units = text.size() > 2 ? text.bytes().substr(2) : std::string();
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    if (units[i + 1] != 0x01) continue;  // only device-code units 0x0100 + N change
    const char16_t unit = ReadableUnit(static_cast<unsigned char>(units[i]));
    units[i] = static_cast<char>(unit & 0xFF);
    units[i + 1] = static_cast<char>(unit >> 8);
  }
  mamedot::Utf8Text result;
  detail::Utf16LeToUtf8(units, false, true, result.buffer());
  return result;
}

}  // namespace MDOTModule
