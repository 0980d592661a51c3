#include "readable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "converters.h"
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

// True when all eight bytes of x are printable ASCII (0x20 to 0x7E), which readable text
// keeps as they are. No borrow or carry crosses into a byte unless one before it already
// failed, so there are no false answers of true.
inline bool AllPrintableAscii(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return ((x | (x + kOnes) | (x - 0x20 * kOnes)) & (0x80 * kOnes)) == 0;
}

}  // namespace

void AppendReadableOfByteForm(std::string_view bytes, bool crlfLineEnds, std::string& out) {
  constexpr unsigned char kCR = 0x0D, kLF = 0x0A;
  const std::size_t start = out.size();
  // At most three bytes a code; one more for the four-byte store of the last.
  out.resize(start + 3 * bytes.size() + 1);
  auto* o = reinterpret_cast<unsigned char*>(out.data()) + start;
  auto* const first = o;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    if constexpr (mamedot::swar::kEnabled) {
      // Runs of program text are mostly printable ASCII: eight bytes at a time.
      while (end - p >= 8 && AllPrintableAscii(mamedot::swar::Load(p))) {
        std::memcpy(o, p, 8);
        o += 8;
        p += 8;
      }
      if (p == end) break;
    }
    const unsigned char b = *p++;
    if (b == kLF && !crlfLineEnds) {
      *o++ = kLF;
      continue;
    }
    if (b == kCR && crlfLineEnds && p < end && *p == kLF) {
      *o++ = kLF;
      ++p;
      continue;
    }
    const std::uint32_t entry = kReadableUtf8[b];
    if constexpr (mamedot::swar::kEnabled) {
      std::memcpy(o, &entry, 4);  // little-endian: the character's bytes first
    } else {
      for (int i = 0; i < 3; ++i) o[i] = static_cast<unsigned char>(entry >> (8 * i));
    }
    o += entry >> 24;
  }
  out.resize(start + static_cast<std::size_t>(o - first));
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
