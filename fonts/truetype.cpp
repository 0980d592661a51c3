// The tables of a display font besides the outlines, and the font assembled from them.
#include "fonts/truetype.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/utf16.h"
#include "data/glyph_data.h"
#include "fonts/character_map.h"
#include "fonts/glyf_tables.h"
#include "fonts/sfnt_writer.h"
#include "mamedot/settings.h"

namespace mamedot::fonts {
namespace {

// Created and modified stamp: a fixed moment (2026-01-01 00:00 UTC, in seconds since
// 1904), so that the same tables always give the same file.
constexpr std::int64_t kTimestamp = 3850070400;

// fontRevision as 16.16 fixed point from the "major.minor[.patch]" program version.
std::uint32_t FontRevision(std::string_view version) {
  unsigned major = 0, minor = 0;
  std::size_t i = 0;
  for (; i < version.size() && version[i] >= '0' && version[i] <= '9'; ++i) {
    major = major * 10 + static_cast<unsigned>(version[i] - '0');
  }
  if (i < version.size() && version[i] == '.') ++i;
  unsigned scale = 1;
  for (; i < version.size() && version[i] >= '0' && version[i] <= '9' && scale < 1000; ++i) {
    minor = minor * 10 + static_cast<unsigned>(version[i] - '0');
    scale *= 10;
  }
  return (major << 16) + (minor * 65536 + scale / 2) / scale;
}

// The fields of each table in their order, those that belong together on one line.
// clang-format off
std::string Head(const GlyfTables& g) {
  ByteWriter w;
  w.U16(1); w.U16(0);
  w.U32(FontRevision(mamedot::settings::Version));
  w.U32(0);           // checkSumAdjustment, set when the file is assembled
  w.U32(0x5F0F3CF5);  // magicNumber
  w.U16(0x000B);      // baseline at y 0, left side bearing at x 0, integer scaling
  w.U16(kUnitsPerEm);
  w.I64(kTimestamp);
  w.I64(kTimestamp);
  w.I16(g.xMin); w.I16(g.yMin); w.I16(g.xMax); w.I16(g.yMax);
  w.U16(0);   // macStyle: regular
  w.U16(8);   // lowestRecPPEM: one screen pixel per device pixel
  w.I16(2);   // fontDirectionHint
  w.I16(g.longLoca ? 1 : 0);
  w.I16(0);   // glyphDataFormat
  return std::move(w.bytes());
}

std::string Hhea(const GlyfTables& g) {
  ByteWriter w;
  w.U16(1); w.U16(0);
  w.I16(kAscender); w.I16(kDescender); w.I16(0);  // no line gap: cells stack seamlessly
  w.U16(g.advanceWidthMax);
  w.I16(g.minLeftSideBearing); w.I16(g.minRightSideBearing); w.I16(g.xMaxExtent);
  w.I16(1); w.I16(0); w.I16(0);  // upright caret
  for (int i = 0; i < 4; ++i) w.I16(0);
  w.I16(0);  // metricDataFormat
  w.U16(g.numberOfHMetrics);
  return std::move(w.bytes());
}

std::string Maxp(const GlyfTables& g, unsigned numGlyphs) {
  ByteWriter w;
  w.U32(0x00010000);
  w.U16(numGlyphs);
  w.U16(g.maxPoints); w.U16(g.maxContours);
  w.U16(0); w.U16(0);  // no composite glyphs
  w.U16(2);            // maxZones
  for (int i = 0; i < 8; ++i) w.U16(0);  // twilight points to component depth: none
  return std::move(w.bytes());
}

// Unicode blocks the character map touches, for the OS/2 range bits.
struct RangeBit {
  char32_t first, last;
  unsigned bit;
};
constexpr RangeBit kRangeBits[] = {
    {0x0000, 0x007F, 0}, {0x0080, 0x00FF, 1}, {0x0100, 0x017F, 2}, {0x0180, 0x024F, 3},
    {0x2000, 0x206F, 31}, {0x3000, 0x303F, 48}, {0x3040, 0x309F, 49}, {0x30A0, 0x30FF, 50},
    {0xFF00, 0xFFEF, 68},
};

using UnicodeRanges = std::array<std::uint32_t, 4>;
UnicodeRanges RangesOf(const CharacterMap& map) {
  UnicodeRanges ranges{};
  for (const auto& [cp, glyph] : map) {
    for (const RangeBit& r : kRangeBits) {
      if (cp >= r.first && cp <= r.last) ranges[r.bit / 32] |= 1u << (r.bit % 32);
    }
  }
  return ranges;
}

std::string Os2(const GlyfTables& g, const CharacterMap& map, const UnicodeRanges& ranges) {
  ByteWriter w;
  w.U16(4);
  w.I16(g.averageAdvance);
  w.U16(400); w.U16(5);  // regular weight, medium width
  w.U16(0);              // fsType: installable
  constexpr int half = kUnitsPerEm / 2;
  w.I16(half); w.I16(half); w.I16(0); w.I16(kPixelUnits);      // subscript
  w.I16(half); w.I16(half); w.I16(0); w.I16(3 * kPixelUnits);  // superscript
  w.I16(kPixelUnits); w.I16(3 * kPixelUnits);                  // strikeout: one pixel row
  w.I16(0);                                                    // sFamilyClass
  for (int i = 0; i < 10; ++i) w.U8(0);                        // PANOSE: any
  for (std::uint32_t r : ranges) w.U32(r);
  w.Tag("NONE");
  w.U16(0x00C0);  // REGULAR, USE_TYPO_METRICS
  w.U16(std::min<char32_t>(map.front().first, 0xFFFF));
  w.U16(std::min<char32_t>(map.back().first, 0xFFFF));
  w.I16(kAscender); w.I16(kDescender); w.I16(0);
  w.U16(kAscender); w.U16(-kDescender);
  w.U32((1u << 0) | (1u << 17));  // code pages Latin 1 and Japanese
  w.U32(0);
  w.I16(5 * kPixelUnits);  // sxHeight: the small letters stand five pixels tall
  w.I16(7 * kPixelUnits);  // sCapHeight: the capitals seven
  w.U16(0); w.U16(0x20); w.U16(1);
  return std::move(w.bytes());
}

std::string Post() {
  ByteWriter w;
  w.U32(0x00030000);  // no glyph names
  w.U32(0);           // italicAngle
  w.I16(-kPixelUnits / 2); w.I16(kPixelUnits);
  w.U32(1);           // isFixedPitch: every glyph is one cell or two
  for (int i = 0; i < 4; ++i) w.U32(0);
  return std::move(w.bytes());
}

// Format 4: one segment per run of consecutive code points; a run whose glyphs go up in
// step with it needs only a delta, any other lists its glyphs.
std::string CmapFormat4(const CharacterMap& map) {
  struct Segment {
    unsigned start, end;
    int delta;
    bool listed;
    std::size_t first;  // index into map
  };
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < map.size(); ++i) {
    const auto cp = static_cast<unsigned>(map[i].first);
    if (cp > 0xFFFE) break;
    const int delta = static_cast<int>(map[i].second) - static_cast<int>(cp);
    if (!segments.empty() && segments.back().end + 1 == cp) {
      Segment& s = segments.back();
      if (delta != s.delta) s.listed = true;
      s.end = cp;
    } else {
      segments.push_back({cp, cp, delta, false, i});
    }
  }
  segments.push_back({0xFFFF, 0xFFFF, 1, false, 0});

  const auto n = static_cast<unsigned>(segments.size());
  std::vector<unsigned> glyphIds;
  std::vector<unsigned> rangeOffsets;
  for (unsigned i = 0; i < n; ++i) {
    const Segment& s = segments[i];
    if (!s.listed) {
      rangeOffsets.push_back(0);
      continue;
    }
    // Counted in bytes from this idRangeOffset entry to the segment's first glyph id.
    rangeOffsets.push_back(2 * (n - i) + 2 * static_cast<unsigned>(glyphIds.size()));
    for (unsigned k = 0; k <= s.end - s.start; ++k) glyphIds.push_back(map[s.first + k].second);
  }

  ByteWriter w;
  const SearchFields search = BinarySearchFields(n, 2);
  w.U16(4);
  w.U16(16 + 8 * n + 2 * static_cast<unsigned>(glyphIds.size()));
  w.U16(0);  // language
  w.U16(2 * n);
  w.U16(search.searchRange); w.U16(search.entrySelector); w.U16(search.rangeShift);
  for (const Segment& s : segments) w.U16(s.end);
  w.U16(0);
  for (const Segment& s : segments) w.U16(s.start);
  for (const Segment& s : segments) w.U16(s.listed ? 0u : static_cast<unsigned>(s.delta) & 0xFFFF);
  for (unsigned r : rangeOffsets) w.U16(r);
  for (unsigned id : glyphIds) w.U16(id);
  return std::move(w.bytes());
}

std::string Cmap(const CharacterMap& map) {
  ByteWriter w;
  w.U16(0); w.U16(2);
  // Unicode BMP under both the Unicode and the Windows platform, one subtable for both.
  w.U16(0); w.U16(3); w.U32(4 + 2 * 8);
  w.U16(3); w.U16(1); w.U32(4 + 2 * 8);
  w.Bytes(CmapFormat4(map));
  return std::move(w.bytes());
}

// At most maxUnits code units, cut between characters; malformed bytes become U+FFFD.
std::string Utf16BE(std::string_view utf8, std::size_t maxUnits = 0xFFFF / 2) {
  std::string out;
  mamedot::utf16::AppendUtf8(out, utf8, mamedot::utf16::ByteOrder::HighFirst, maxUnits);
  return out;
}

// PostScript names allow printable ASCII without brackets, slashes, percent or spaces,
// at most 63 characters (a family name can be far longer).
std::string PostScriptName(std::string_view family) {
  constexpr std::size_t kMaxLength = 63;
  std::string name;
  for (char c : family) {
    if (name.size() == kMaxLength) break;
    if (c > 32 && c < 127 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos) {
      name.push_back(c);
    }
  }
  if (name.empty()) name = "Mamedot";
  return name;
}

std::string_view CopyrightLine(std::string_view licence) {
  for (std::size_t pos = 0; pos < licence.size();) {
    std::size_t end = licence.find('\n', pos);
    if (end == std::string_view::npos) end = licence.size();
    const std::string_view line = licence.substr(pos, end - pos);
    if (line.starts_with("Copyright")) return line;
    pos = end + 1;
  }
  return {};
}

// Every record's offset and length are 16 bits: a family name of any length must not
// push the strings past them, and no real family name comes near the cut.
constexpr std::size_t kMaxFamilyUnits = 255;

// The strings every font carries whatever its family, converted once.
struct FixedNames {
  std::string copyright, regular, versionSuffix, version, licence;
};
const FixedNames& TheFixedNames() {
  static const FixedNames names = [] {
    const std::string_view licence = mamedot::data::GlyphLicence();
    return FixedNames{Utf16BE(CopyrightLine(licence)), Utf16BE("Regular"),
                      Utf16BE(std::string(";") + mamedot::settings::Version),
                      Utf16BE(std::string("Version ") + mamedot::settings::Version),
                      Utf16BE(licence)};
  }();
  return names;
}

std::string Name(std::string_view family) {
  const FixedNames& fixed = TheFixedNames();
  const std::string familyName = Utf16BE(family, kMaxFamilyUnits);
  const std::string uniqueName = familyName + fixed.versionSuffix;
  const std::string postScriptName = Utf16BE(PostScriptName(family));
  const std::pair<unsigned, std::string_view> names[] = {
      {0, fixed.copyright}, {1, familyName}, {2, fixed.regular},      {3, uniqueName},
      {4, familyName},      {5, fixed.version}, {6, postScriptName}, {13, fixed.licence},
  };
  constexpr auto count = static_cast<unsigned>(std::size(names));
  ByteWriter w;
  w.U16(0);
  w.U16(count);
  w.U16(6 + 12 * count);
  std::size_t offset = 0;
  for (const auto& [id, text] : names) {
    w.U16(3); w.U16(1); w.U16(0x0409);  // Windows, Unicode BMP, English (United States)
    w.U16(id);
    w.U16(static_cast<unsigned>(text.size()));
    w.U16(static_cast<unsigned>(offset));
    offset += text.size();
  }
  for (const auto& entry : names) w.Bytes(entry.second);
  return std::move(w.bytes());
}
// clang-format on

// The tables that follow from the character map alone are the same in every font.
struct CharacterMapTables {
  std::string cmap;
  UnicodeRanges ranges;
};
const CharacterMapTables& TheCharacterMapTables() {
  static const CharacterMapTables tables{Cmap(DisplayCharacterMap()),
                                         RangesOf(DisplayCharacterMap())};
  return tables;
}

}  // namespace

std::string BuildTrueType(std::string_view glyphDataText, std::string_view familyName) {
  return BuildTrueType(data::ParseGlyphText(glyphDataText), familyName);
}

std::string BuildTrueType(const data::GlyphBitmaps& bitmaps, std::string_view familyName) {
  const std::vector<InkGrid> glyphs = MakeGlyphs(bitmaps);
  GlyfTables g = MakeGlyfTables(glyphs);
  const auto numGlyphs = static_cast<unsigned>(glyphs.size());
  const CharacterMapTables& mapTables = TheCharacterMapTables();
  std::vector<SfntTable> tables;
  tables.reserve(10);
  tables.push_back({"head", Head(g)});
  tables.push_back({"hhea", Hhea(g)});
  tables.push_back({"maxp", Maxp(g, numGlyphs)});
  tables.push_back({"OS/2", Os2(g, DisplayCharacterMap(), mapTables.ranges)});
  tables.push_back({"name", Name(familyName)});
  tables.push_back({"cmap", mapTables.cmap});
  tables.push_back({"post", Post()});
  tables.push_back({"glyf", std::move(g.glyf)});
  tables.push_back({"loca", std::move(g.loca)});
  tables.push_back({"hmtx", std::move(g.hmtx)});
  return AssembleSfnt(std::move(tables));
}

}  // namespace mamedot::fonts
