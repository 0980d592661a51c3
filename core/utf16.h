// Writing UTF-16 code units in either byte order, shared by the converters of the core, the
// loader (files written high byte first) and the font's name table (always high byte first).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "utf8.h"

namespace mamedot::utf16 {

enum class ByteOrder { LowFirst, HighFirst };

// Appends one code unit.
inline void PutUnit(std::string& out, unsigned unit, ByteOrder order) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>((unit >> 8) & 0xFF);
  if (order == ByteOrder::LowFirst) {
    out.push_back(low);
    out.push_back(high);
  } else {
    out.push_back(high);
    out.push_back(low);
  }
}

// Appends the code units of a UTF-8 text: a malformed sequence becomes U+FFFD, a character
// above the BMP a surrogate pair. At most maxUnits units, cut between characters: the text
// stops before the first character that may not fit whole (a four-byte lead counts as two
// units).
inline void AppendUtf8(std::string& out, std::string_view utf8, ByteOrder order,
                       std::size_t maxUnits = std::numeric_limits<std::size_t>::max()) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  std::size_t units = 0;
  while (p < end) {
    const std::size_t need = p[0] >= 0xF0 ? 2 : 1;
    if (units + need > maxUnits) break;
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    const char32_t cp = step.valid ? step.codePoint : 0xFFFD;
    p += step.length;
    if (cp >= 0x10000) {
      PutUnit(out, 0xD800 + ((cp - 0x10000) >> 10), order);
      PutUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), order);
      units += 2;
    } else {
      PutUnit(out, cp, order);
      ++units;
    }
  }
}

// Turns whole units from one byte order into the other, in place; a lone last byte stays.
inline void SwapByteOrder(std::string& units) {
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) std::swap(units[i], units[i + 1]);
}

}  // namespace mamedot::utf16
