#include "fonts/glyph_table.h"

#include <algorithm>
#include <map>

#include "fonts/character_map.h"
#include "fonts/sfnt_writer.h"

namespace mamedot::fonts {
namespace {

constexpr unsigned kOnCurve = 0x01, kXShort = 0x02, kYShort = 0x04, kRepeat = 0x08,
                   kXSameOrPositive = 0x10, kYSameOrPositive = 0x20;

InkGrid CellGrid(const GlyphRows& rows) {
  InkGrid grid;
  for (int y = 0; y < 8; ++y) grid.rows[y] = static_cast<std::uint16_t>(rows[y] << 8);
  return grid;
}

InkGrid TwoCellGrid(const GlyphRows& left, const GlyphRows& right) {
  InkGrid grid;
  grid.width = 16;
  for (int y = 0; y < 8; ++y) grid.rows[y] = static_cast<std::uint16_t>((left[y] << 8) | right[y]);
  return grid;
}

struct FontPoint {
  int x, y;
};
FontPoint ToFontUnits(GridPoint p) { return {p.x * kPixelUnits, kAscender - p.y * kPixelUnits}; }

// One coordinate step in the packed glyf form: its flag bits and its bytes.
void PackDelta(int delta, unsigned shortBit, unsigned sameBit, unsigned& flag, ByteWriter& out) {
  if (delta == 0) {
    flag |= sameBit;
  } else if (delta >= -255 && delta <= 255) {
    flag |= shortBit | (delta > 0 ? sameBit : 0u);
    out.U8(static_cast<unsigned>(delta > 0 ? delta : -delta));
  } else {
    out.I16(delta);
  }
}

struct Bounds {
  int xMin, yMin, xMax, yMax;
};

// A simple glyph: contour ends, no instructions, flags run-length packed, then the x and
// the y steps. Every point is on the curve: the outlines are made of straight edges.
std::string EncodeSimpleGlyph(const std::vector<GridContour>& contours, Bounds& bounds,
                              unsigned& points) {
  std::vector<FontPoint> all;
  ByteWriter head;
  head.I16(static_cast<int>(contours.size()));
  bounds = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  std::vector<unsigned> ends;
  for (const GridContour& c : contours) {
    for (GridPoint p : c) {
      const FontPoint f = ToFontUnits(p);
      all.push_back(f);
      bounds = {std::min(bounds.xMin, f.x), std::min(bounds.yMin, f.y),
                std::max(bounds.xMax, f.x), std::max(bounds.yMax, f.y)};
    }
    ends.push_back(static_cast<unsigned>(all.size() - 1));
  }
  points = static_cast<unsigned>(all.size());
  head.I16(bounds.xMin);
  head.I16(bounds.yMin);
  head.I16(bounds.xMax);
  head.I16(bounds.yMax);
  for (unsigned e : ends) head.U16(e);
  head.U16(0);  // instructionLength

  std::vector<unsigned> flags;
  ByteWriter xs, ys;
  FontPoint last{0, 0};
  for (const FontPoint& p : all) {
    unsigned flag = kOnCurve;
    PackDelta(p.x - last.x, kXShort, kXSameOrPositive, flag, xs);
    PackDelta(p.y - last.y, kYShort, kYSameOrPositive, flag, ys);
    flags.push_back(flag);
    last = p;
  }
  for (std::size_t i = 0; i < flags.size();) {
    std::size_t run = 1;
    while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
    if (run > 1) {
      head.U8(flags[i] | kRepeat);
      head.U8(static_cast<unsigned>(run - 1));
    } else {
      head.U8(flags[i]);
    }
    i += run;
  }
  head.Bytes(xs.bytes());
  head.Bytes(ys.bytes());
  return std::move(head.bytes());
}

}  // namespace

GlyphSet MakeGlyphSet(const GlyphBitmaps& bitmaps) {
  GlyphSet set;
  set.glyphs.reserve(256 + 32);
  set.glyphs.push_back(InkGrid{});  // .notdef
  for (const GlyphRows& rows : bitmaps) set.glyphs.push_back(CellGrid(rows));

  std::map<std::pair<unsigned, unsigned>, std::uint16_t> pairGlyph;
  for (const DisplayCharacter& ch : DisplayCharacters()) {
    std::uint16_t glyph = static_cast<std::uint16_t>(1 + ch.codes.code[0]);
    if (ch.codes.count == 2) {
      const std::pair<unsigned, unsigned> key{ch.codes.code[0], ch.codes.code[1]};
      auto [it, added] = pairGlyph.try_emplace(key, static_cast<std::uint16_t>(set.glyphs.size()));
      if (added) set.glyphs.push_back(TwoCellGrid(bitmaps[key.first], bitmaps[key.second]));
      glyph = it->second;
    }
    set.characterMap.emplace_back(ch.codePoint, glyph);
  }
  return set;
}

GlyphTables MakeGlyphTables(const std::vector<InkGrid>& glyphs) {
  GlyphTables t;
  std::vector<std::uint32_t> offsets;
  std::vector<std::pair<unsigned, int>> metrics;  // advance, left side bearing
  bool anyInk = false;
  long advanceSum = 0;
  t.minLeftSideBearing = t.minRightSideBearing = 1 << 20;
  ByteWriter glyf;
  for (const InkGrid& grid : glyphs) {
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    const unsigned advance = static_cast<unsigned>(grid.width * kPixelUnits);
    advanceSum += advance;
    t.advanceWidthMax = std::max(t.advanceWidthMax, advance);
    const std::vector<GridContour> contours = TraceInk(grid);
    if (contours.empty()) {  // an empty glyph has no glyf data at all
      metrics.emplace_back(advance, 0);
      continue;
    }
    Bounds b{};
    unsigned points = 0;
    glyf.Bytes(EncodeSimpleGlyph(contours, b, points));
    glyf.PadTo4();
    metrics.emplace_back(advance, b.xMin);
    t.maxPoints = std::max(t.maxPoints, points);
    t.maxContours = std::max(t.maxContours, static_cast<unsigned>(contours.size()));
    if (!anyInk) {
      t.xMin = b.xMin; t.yMin = b.yMin; t.xMax = b.xMax; t.yMax = b.yMax;
      anyInk = true;
    }
    t.xMin = std::min(t.xMin, b.xMin); t.yMin = std::min(t.yMin, b.yMin);
    t.xMax = std::max(t.xMax, b.xMax); t.yMax = std::max(t.yMax, b.yMax);
    t.minLeftSideBearing = std::min(t.minLeftSideBearing, b.xMin);
    t.minRightSideBearing = std::min(t.minRightSideBearing, static_cast<int>(advance) - b.xMax);
    t.xMaxExtent = std::max(t.xMaxExtent, b.xMax);
  }
  offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
  if (!anyInk) t.minLeftSideBearing = t.minRightSideBearing = 0;
  t.averageAdvance = glyphs.empty() ? 0 : static_cast<int>(advanceSum / static_cast<long>(glyphs.size()));
  t.glyf = std::move(glyf.bytes());

  // Short offsets count words, so they reach 128 KiB of outlines.
  t.longLoca = t.glyf.size() > 0x1FFFE;
  ByteWriter loca;
  for (std::uint32_t o : offsets) {
    if (t.longLoca) loca.U32(o); else loca.U16(o / 2);
  }
  t.loca = std::move(loca.bytes());

  // The glyphs at the end that share one advance need only their side bearings.
  std::size_t n = metrics.size();
  while (n > 1 && metrics[n - 2].first == metrics.back().first) --n;
  t.numberOfHMetrics = static_cast<unsigned>(n);
  ByteWriter hmtx;
  for (std::size_t i = 0; i < metrics.size(); ++i) {
    if (i < n) hmtx.U16(metrics[i].first);
    hmtx.I16(metrics[i].second);
  }
  t.hmtx = std::move(hmtx.bytes());
  return t;
}

}  // namespace mamedot::fonts
