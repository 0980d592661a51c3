// Structural checks of a TrueType file as a font reader would make them: the table
// directory, every checksum, and the tables that point into one another (loca into glyf,
// hmtx by hhea and maxp, the name records into their strings, the character map into the
// glyphs). Each broken rule aborts through FUZZ_CHECK.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_check.h"

namespace fuzz::sfnt {

inline std::uint32_t U16(std::string_view s, std::size_t at) {
  FUZZ_CHECK(at + 2 <= s.size());
  return (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]);
}
inline std::uint32_t U32(std::string_view s, std::size_t at) {
  return (U16(s, at) << 16) | U16(s, at + 2);
}

// The sum of the big-endian words of bytes, the last one padded with zeros.
inline std::uint32_t Checksum(std::string_view bytes) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0);
    sum += word;
  }
  return sum;
}

struct Table {
  std::uint32_t checksum;
  std::string_view data;
};
using Tables = std::map<std::string, Table>;

// The table directory: sorted unique tags, aligned tables inside the file, the binary
// search fields consistent with the number of tables.
inline Tables Directory(std::string_view font) {
  FUZZ_CHECK(font.size() >= 12);
  const std::uint32_t n = U16(font, 4);
  FUZZ_CHECK(n > 0);
  std::uint32_t power = 1, log2 = 0;
  while (power * 2 <= n) { power *= 2; ++log2; }
  FUZZ_CHECK(U16(font, 6) == 16 * power);
  FUZZ_CHECK(U16(font, 8) == log2);
  FUZZ_CHECK(U16(font, 10) == 16 * n - 16 * power);
  Tables tables;
  std::string previous;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
    FUZZ_CHECK(at + 16 <= font.size());
    const std::string tag(font.substr(at, 4));
    FUZZ_CHECK(tag > previous);
    previous = tag;
    const std::uint32_t offset = U32(font, at + 8), length = U32(font, at + 12);
    FUZZ_CHECK(offset % 4 == 0);
    FUZZ_CHECK(offset <= font.size() && length <= font.size() - offset);
    tables[tag] = {U32(font, at + 4), font.substr(offset, length)};
  }
  return tables;
}

// The glyph a character map format 4 subtable gives a code point (0 when none).
inline std::uint32_t Format4Glyph(std::string_view sub, std::uint32_t cp) {
  const std::uint32_t segments = U16(sub, 6) / 2;
  const std::size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    ranges = deltas + 2 * segments;
  for (std::uint32_t s = 0; s < segments; ++s) {
    if (cp > U16(sub, ends + 2 * s)) continue;
    if (cp < U16(sub, starts + 2 * s)) return 0;
    const std::uint32_t delta = U16(sub, deltas + 2 * s), range = U16(sub, ranges + 2 * s);
    if (range == 0) return (cp + delta) & 0xFFFF;
    const std::size_t at = ranges + 2 * s + range + 2 * (cp - U16(sub, starts + 2 * s));
    const std::uint32_t glyph = U16(sub, at);
    return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
  }
  return 0;
}

// Bytes of glyph g in glyf, as loca gives them.
inline std::string_view GlyphData(const Tables& tables, std::uint32_t g) {
  const std::string_view loca = tables.at("loca").data;
  const bool longLoca = U16(tables.at("head").data, 50) == 1;
  auto at = [&](std::uint32_t i) { return longLoca ? U32(loca, 4 * i) : 2 * U16(loca, 2 * i); };
  return tables.at("glyf").data.substr(at(g), at(g + 1) - at(g));
}

// The character map's format 4 subtable for Windows Unicode BMP.
inline std::string_view UnicodeMap(const Tables& tables) {
  const std::string_view cmap = tables.at("cmap").data;
  for (std::uint32_t t = 0; t < U16(cmap, 2); ++t) {
    const std::size_t at = 4 + 8 * t;
    const std::uint32_t offset = U32(cmap, at + 4);
    FUZZ_CHECK(offset < cmap.size());
    if (U16(cmap, at) == 3 && U16(cmap, at + 2) == 1 && U16(cmap, offset) == 4) {
      const std::string_view sub = cmap.substr(offset);
      FUZZ_CHECK(U16(sub, 2) <= sub.size());
      return sub.substr(0, U16(sub, 2));
    }
  }
  FUZZ_CHECK(!"no Unicode character map");
  return {};
}

// Everything above, on a whole TrueType file. Returns its tables for further checks.
inline Tables CheckTrueType(std::string_view font) {
  FUZZ_CHECK(U32(font, 0) == 0x00010000);
  const Tables tables = Directory(font);
  for (const char* required :
       {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"})
    FUZZ_CHECK(tables.count(required) == 1);
  for (const auto& [tag, table] : tables) {
    std::string data(table.data);
    if (tag == "head") data.replace(8, 4, 4, '\0');  // checkSumAdjustment counts as zero
    FUZZ_CHECK(Checksum(data) == table.checksum);
  }
  FUZZ_CHECK(Checksum(font) == 0xB1B0AFBA);

  const std::string_view head = tables.at("head").data, maxp = tables.at("maxp").data,
                         hhea = tables.at("hhea").data, loca = tables.at("loca").data,
                         glyf = tables.at("glyf").data, hmtx = tables.at("hmtx").data,
                         name = tables.at("name").data;
  FUZZ_CHECK(head.size() == 54 && U32(head, 12) == 0x5F0F3CF5);
  const std::uint32_t longLoca = U16(head, 50);
  FUZZ_CHECK(longLoca <= 1);
  const std::uint32_t glyphs = U16(maxp, 4);
  FUZZ_CHECK(glyphs > 0);
  FUZZ_CHECK(loca.size() == (glyphs + 1) * (longLoca ? 4 : 2));
  std::uint32_t last = 0;
  for (std::uint32_t g = 0; g <= glyphs; ++g) {
    const std::uint32_t at = longLoca ? U32(loca, 4 * g) : 2 * U16(loca, 2 * g);
    FUZZ_CHECK(at >= last && at <= glyf.size());
    last = at;
  }
  const std::uint32_t metrics = U16(hhea, 34);
  FUZZ_CHECK(metrics > 0 && metrics <= glyphs);
  FUZZ_CHECK(hmtx.size() == 4 * metrics + 2 * (glyphs - metrics));

  const std::uint32_t records = U16(name, 2), strings = U16(name, 4);
  FUZZ_CHECK(strings == 6 + 12 * records && strings <= name.size());
  for (std::uint32_t r = 0; r < records; ++r) {
    const std::size_t at = 6 + 12 * r;
    FUZZ_CHECK(strings + U16(name, at + 10) + U16(name, at + 8) <= name.size());
  }

  // The display-form characters U+0100 to U+01FF each draw a glyph of the font.
  const std::string_view unicode = UnicodeMap(tables);
  for (std::uint32_t cp = 0x0100; cp <= 0x01FF; ++cp) {
    const std::uint32_t glyph = Format4Glyph(unicode, cp);
    FUZZ_CHECK(glyph > 0 && glyph < glyphs);
  }
  return tables;
}

}  // namespace fuzz::sfnt
