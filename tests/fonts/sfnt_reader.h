// A small reader of the fonts under test: the table directory, the character map and
// the outlines, rasterised back to device pixels by the non-zero rule at pixel centres.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/sfnt_writer.h"

namespace mamedot::fonttest {

using mamedot::fonts::ReadU16;
using mamedot::fonts::ReadU32;

inline int ReadI16(std::string_view b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadU16(b, at)));
}

struct TableEntry {
  std::uint32_t checksum, offset, length;
};

class Sfnt {
 public:
  explicit Sfnt(std::string font) : font_(std::move(font)) {
    const unsigned n = ReadU16(font_, 4);
    for (unsigned i = 0; i < n; ++i) {
      const std::size_t at = 12 + 16 * i;
      tags_.push_back(font_.substr(at, 4));
      tables_[tags_.back()] = {ReadU32(font_, at + 4), ReadU32(font_, at + 8),
                               ReadU32(font_, at + 12)};
    }
  }
  const std::string& bytes() const { return font_; }
  const std::vector<std::string>& tags() const { return tags_; }
  const std::map<std::string, TableEntry>& entries() const { return tables_; }
  std::string_view Table(const std::string& tag) const {
    auto it = tables_.find(tag);
    if (it == tables_.end()) return {};
    return std::string_view(font_).substr(it->second.offset, it->second.length);
  }

  // The glyph of a BMP character by the format 4 subtable, 0 if none.
  unsigned GlyphOf(char32_t cp) const {
    const std::string_view cmap = Table("cmap");
    std::size_t sub = 0;
    for (unsigned i = 0; i < ReadU16(cmap, 2); ++i) {
      if (ReadU16(cmap, 4 + 8 * i) == 3 && ReadU16(cmap, 6 + 8 * i) == 1)
        sub = ReadU32(cmap, 8 + 8 * i);
    }
    const std::string_view t = cmap.substr(sub);
    const unsigned segs = ReadU16(t, 6) / 2;
    for (unsigned i = 0; i < segs; ++i) {
      const unsigned end = ReadU16(t, 14 + 2 * i);
      if (cp > end) continue;
      const unsigned start = ReadU16(t, 16 + 2 * segs + 2 * i);
      if (cp < start) return 0;
      const unsigned delta = ReadU16(t, 16 + 4 * segs + 2 * i);
      const std::size_t rangeAt = 16 + 6 * segs + 2 * i;
      const unsigned range = ReadU16(t, rangeAt);
      if (range == 0) return (cp + delta) & 0xFFFF;
      const unsigned id = ReadU16(t, rangeAt + range + 2 * (cp - start));
      return id == 0 ? 0 : (id + delta) & 0xFFFF;
    }
    return 0;
  }

  unsigned Advance(unsigned glyph) const {
    const unsigned metrics = ReadU16(Table("hhea"), 34);
    return ReadU16(Table("hmtx"), 4 * (glyph < metrics ? glyph : metrics - 1));
  }

  struct Point {
    int x, y;
  };
  // The contours of a simple glyph; every point must be on the curve.
  std::vector<std::vector<Point>> Contours(unsigned glyph, bool& allOnCurve) const {
    allOnCurve = true;
    const std::string_view loca = Table("loca");
    const bool longLoca = ReadI16(Table("head"), 50) == 1;
    const std::size_t from = longLoca ? ReadU32(loca, 4 * glyph) : 2 * ReadU16(loca, 2 * glyph);
    const std::size_t to =
        longLoca ? ReadU32(loca, 4 * glyph + 4) : 2 * ReadU16(loca, 2 * glyph + 2);
    if (from == to) return {};
    const std::string_view g = Table("glyf").substr(from, to - from);
    const int contours = ReadI16(g, 0);
    std::vector<unsigned> ends;
    for (int c = 0; c < contours; ++c) ends.push_back(ReadU16(g, 10 + 2 * c));
    const unsigned points = ends.back() + 1;
    std::size_t at = 10 + 2 * contours;
    at += 2 + ReadU16(g, at);
    std::vector<unsigned> flags;
    while (flags.size() < points) {
      const unsigned f = static_cast<unsigned char>(g[at++]);
      unsigned repeat = (f & 8) ? static_cast<unsigned char>(g[at++]) : 0;
      for (unsigned k = 0; k <= repeat; ++k) flags.push_back(f);
    }
    std::vector<Point> pts(points);
    for (int axis = 0; axis < 2; ++axis) {
      const unsigned shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 0x10 : 0x20;
      int value = 0;
      for (unsigned i = 0; i < points; ++i) {
        if (flags[i] & shortBit) {
          const int d = static_cast<unsigned char>(g[at++]);
          value += (flags[i] & sameBit) ? d : -d;
        } else if (!(flags[i] & sameBit)) {
          value += ReadI16(g, at);
          at += 2;
        }
        (axis == 0 ? pts[i].x : pts[i].y) = value;
        if (!(flags[i] & 1)) allOnCurve = false;
      }
    }
    std::vector<std::vector<Point>> result;
    unsigned first = 0;
    for (unsigned e : ends) {
      result.emplace_back(pts.begin() + first, pts.begin() + e + 1);
      first = e + 1;
    }
    return result;
  }

  // Winding number of each device pixel centre of a glyph, cells wide, one row a string:
  // '#' winding -1 (inside a clockwise contour: ink), '.' winding 0, '?' anything else.
  std::vector<std::string> Raster(unsigned glyph, int cells, bool& allOnCurve) const {
    const auto contours = Contours(glyph, allOnCurve);
    std::vector<std::string> rows;
    for (int py = 0; py < 8; ++py) {
      std::string row;
      for (int px = 0; px < 8 * cells; ++px) {
        const double x = (px + 0.5) * 128, y = 896 - (py + 0.5) * 128;
        int winding = 0;
        for (const auto& c : contours) {
          for (std::size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i], b = c[(i + 1) % c.size()];
            if ((a.y <= y) != (b.y <= y)) {
              const double cross = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
              if (cross > x) winding += b.y > a.y ? 1 : -1;
            }
          }
        }
        row.push_back(winding == -1 ? '#' : winding == 0 ? '.' : '?');
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::string font_;
  std::vector<std::string> tags_;
  std::map<std::string, TableEntry> tables_;
};

// The same picture straight from glyph rows, codes side by side.
template <typename Bitmaps>
std::vector<std::string> Expected(const Bitmaps& bitmaps, std::initializer_list<unsigned> codes) {
  std::vector<std::string> rows(8);
  for (unsigned code : codes) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) rows[y].push_back((bitmaps[code][y] >> (7 - x)) & 1 ? '#' : '.');
    }
  }
  return rows;
}

}  // namespace mamedot::fonttest
