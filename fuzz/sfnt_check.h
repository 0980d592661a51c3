// Structural checks of a TrueType file as a font reader would make them: the table
// directory, every checksum, and the tables that point into one another (loca into glyf,
// hmtx by hhea and maxp, the name records into their strings, the character map into the
// glyphs). Each broken rule aborts through FUZZ_CHECK.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"

namespace mamedot::fuzz::sfnt {

inline std::uint32_t U16(std::string_view s, std::size_t at) {
  FUZZ_CHECK(at + 2 <= s.size());
  return (static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]);
}
inline std::uint32_t U32(std::string_view s, std::size_t at) {
  return (U16(s, at) << 16) | U16(s, at + 2);
}

// The sum of the big-endian words of bytes, the last one padded with zeros. A word at a
// time: under the fuzzer every comparison is traced, and a font is tens of kilobytes.
inline std::uint32_t Checksum(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 4;
  std::uint32_t sum = 0;
  for (std::size_t w = 0; w < whole; ++w, b += 4)
    sum += (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
  std::uint32_t last = 0;
  for (std::size_t i = 4 * whole; i < 4 * whole + 4; ++i)
    last = (last << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
  return sum + last;
}

// A four-letter tag as the number whose order is the tags' byte order.
inline std::uint32_t TagValue(std::string_view tag) {
  FUZZ_CHECK(tag.size() == 4);
  return U32(tag, 0);
}

struct Table {
  std::string_view tag;
  std::uint32_t checksum;
  std::string_view data;
};

// The tables in directory order, which Directory has checked to be tag order.
class Tables {
 public:
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    values_.reserve(n);
  }
  void Add(const Table& t) {
    entries_.push_back(t);
    values_.push_back(TagValue(t.tag));
  }
  const Table* Find(std::string_view tag) const {
    const std::uint32_t value = TagValue(tag);
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (values_[i] == value) return &entries_[i];
    return nullptr;
  }
  std::size_t count(std::string_view tag) const { return Find(tag) != nullptr ? 1 : 0; }
  const Table& at(std::string_view tag) const {
    const Table* t = Find(tag);
    FUZZ_CHECK(t != nullptr);
    return *t;
  }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Table> entries_;
  std::vector<std::uint32_t> values_;
};

// The table directory: sorted unique tags, aligned tables inside the file, the binary
// search fields consistent with the number of tables.
inline Tables Directory(std::string_view font) {
  FUZZ_CHECK(font.size() >= 12);
  const std::uint32_t n = U16(font, 4);
  FUZZ_CHECK(n > 0);
  std::uint32_t power = 1, log2 = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log2;
  }
  FUZZ_CHECK(U16(font, 6) == 16 * power);
  FUZZ_CHECK(U16(font, 8) == log2);
  FUZZ_CHECK(U16(font, 10) == 16 * n - 16 * power);
  Tables tables;
  tables.Reserve(std::min<std::size_t>(n, (font.size() - 12) / 16));
  std::uint32_t previous = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
    FUZZ_CHECK(at + 16 <= font.size());
    const std::string_view tag = font.substr(at, 4);
    const std::uint32_t value = TagValue(tag);
    FUZZ_CHECK(i == 0 || value > previous);
    previous = value;
    const std::uint32_t offset = U32(font, at + 8), length = U32(font, at + 12);
    FUZZ_CHECK(offset % 4 == 0);
    FUZZ_CHECK(offset <= font.size() && length <= font.size() - offset);
    tables.Add({tag, U32(font, at + 4), font.substr(offset, length)});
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

// Bytes of each glyph in glyf, as loca gives them.
class GlyphLocations {
 public:
  explicit GlyphLocations(const Tables& tables)
      : loca_(tables.at("loca").data),
        glyf_(tables.at("glyf").data),
        longLoca_(U16(tables.at("head").data, 50) == 1) {}
  std::string_view Of(std::uint32_t g) const { return glyf_.substr(At(g), At(g + 1) - At(g)); }

 private:
  std::uint32_t At(std::uint32_t i) const {
    return longLoca_ ? U32(loca_, 4 * i) : 2 * U16(loca_, 2 * i);
  }
  std::string_view loca_, glyf_;
  bool longLoca_;
};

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
  FUZZ_CHECK(false && "no Unicode character map");
  return {};
}

// A checked font: its tables, and the glyph each display-form character U+0100 + N draws.
struct CheckedFont {
  Tables tables;
  std::array<std::uint32_t, 256> displayGlyph;
};

// Everything above, on a whole TrueType file.
inline CheckedFont CheckTrueType(std::string_view font) {
  FUZZ_CHECK(U32(font, 0) == 0x00010000);
  CheckedFont checked{Directory(font), {}};
  const Tables& tables = checked.tables;
  for (const char* required :
       {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"})
    FUZZ_CHECK(tables.count(required) == 1);
  for (const Table& table : tables) {
    std::uint32_t sum = Checksum(table.data);
    if (table.tag == "head") {  // checkSumAdjustment counts as zero
      FUZZ_CHECK(table.data.size() >= 12);
      sum -= U32(table.data, 8);
    }
    FUZZ_CHECK(sum == table.checksum);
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
  for (std::uint32_t code = 0; code < 256; ++code) {
    const std::uint32_t glyph = Format4Glyph(unicode, 0x0100 + code);
    FUZZ_CHECK(glyph > 0 && glyph < glyphs);
    checked.displayGlyph[code] = glyph;
  }
  return checked;
}

}  // namespace mamedot::fuzz::sfnt
