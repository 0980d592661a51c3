#include "fonts/glyph_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "fonts/character_map.h"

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

// Big-endian writes into storage sized beforehand.
char* PutU8(char* at, unsigned v) {
  *at = static_cast<char>(v & 0xFF);
  return at + 1;
}
char* PutU16(char* at, unsigned v) { return PutU8(PutU8(at, v >> 8), v); }

// One coordinate step in the packed glyf form: its flag bits and its bytes (as many as
// length says).
struct PackedStep {
  unsigned flagBits = 0;
  std::size_t length = 0;
  std::array<char, 2> bytes{};
};

constexpr PackedStep Pack(int delta, unsigned shortBit, unsigned sameBit) {
  PackedStep step;
  if (delta == 0) {
    step.flagBits = sameBit;
  } else if (delta >= -255 && delta <= 255) {
    step.flagBits = shortBit | (delta > 0 ? sameBit : 0u);
    step.length = 1;
    step.bytes[0] = static_cast<char>(delta > 0 ? delta : -delta);
  } else {
    step.length = 2;
    step.bytes[0] = static_cast<char>((static_cast<unsigned>(delta) >> 8) & 0xFF);
    step.bytes[1] = static_cast<char>(static_cast<unsigned>(delta) & 0xFF);
  }
  return step;
}

// Points lie on pixel corners and the first one counts from the origin, on the baseline
// seven pixels below the top, so every step is a whole number of pixels, from -16 to 16
// across the widest grid. Every such step packed, looked up by pixels + 16; 64 entries so
// that a masked index is plainly inside.
using StepTable = std::array<PackedStep, 64>;
constexpr StepTable StepsOf(unsigned shortBit, unsigned sameBit) {
  StepTable table{};
  for (int pixels = -16; pixels <= 16; ++pixels) {
    table[static_cast<std::size_t>(pixels + 16)] = Pack(pixels * kPixelUnits, shortBit, sameBit);
  }
  return table;
}
constexpr StepTable kXSteps = StepsOf(kXShort, kXSameOrPositive);
constexpr StepTable kYSteps = StepsOf(kYShort, kYSameOrPositive);
static_assert(kAscender % kPixelUnits == 0);
constexpr int kBaselineRow = kAscender / kPixelUnits;

// One run of up to 256 equal flags: the flag, marked and followed by the number of
// repeats when there are any; nothing for an empty run.
char* PutFlags(char* at, unsigned flag, unsigned count) {
  const unsigned repeats = count - 1;
  const unsigned repeated = ((repeats & 0xFFu) + 255) >> 8;  // 0 or 1
  const unsigned any = (count + 255) >> 8;                   // 0 or 1
  at[0] = static_cast<char>(flag | repeated * kRepeat);
  at[1] = static_cast<char>(repeats);
  return at + (1 + repeated) * any;
}

struct Bounds {
  int xMin, yMin, xMax, yMax;
};
Bounds FontBounds(const InkOutline& outline) {
  const FontPoint topLeft = ToFontUnits({outline.xMin, outline.yMin});
  const FontPoint bottomRight = ToFontUnits({outline.xMax, outline.yMax});
  return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

// About what a glyph of the real tables takes in glyf, to size it once.
constexpr std::size_t kTypicalGlyphBytes = 96;

// A simple glyph, appended to glyf: contour ends, no instructions, flags run-length packed,
// then the x and the y steps. Every point is on the curve: the outlines are made of
// straight edges.
void EncodeSimpleGlyph(const InkOutline& outline, std::string& glyf) {
  constexpr std::size_t kMaxPoints = InkOutline::kMaxPoints;
  constexpr std::size_t kMaxHead = 10 + 2 * InkOutline::kMaxContours + 2 + kMaxPoints;
  // A step or a flag always writes two bytes and keeps as many as it has, hence one
  // spare; the glyph goes out padded to four bytes, hence three more.
  std::array<char, kMaxHead + 4 * kMaxPoints + 4> bytes;
  std::array<char, 2 * kMaxPoints + 1> xs, ys;

  const Bounds b = FontBounds(outline);
  char* h = PutU16(bytes.data(), static_cast<unsigned>(outline.ContourCount()));
  for (const int edge : {b.xMin, b.yMin, b.xMax, b.yMax}) {
    h = PutU16(h, static_cast<unsigned>(edge) & 0xFFFF);
  }
  for (std::size_t c = 0; c < outline.ContourCount(); ++c) {
    h = PutU16(h, static_cast<unsigned>(outline.LastPointOf(c)));
  }
  h = PutU16(h, 0);  // instructionLength

  char* x = xs.data();
  char* y = ys.data();
  GridPoint last{0, kBaselineRow};
  unsigned runFlag = 0, run = 0;  // the flags so far that are not written yet, all equal
  for (const GridPoint& p : outline.Points()) {
    // Font units count y upwards, the grid downwards.
    const PackedStep& dx = kXSteps[static_cast<std::size_t>(p.x - last.x + 16) & 63u];
    const PackedStep& dy = kYSteps[static_cast<std::size_t>(last.y - p.y + 16) & 63u];
    std::memcpy(x, dx.bytes.data(), 2);
    x += dx.length;
    std::memcpy(y, dy.bytes.data(), 2);
    y += dy.length;
    const unsigned flag = kOnCurve | dx.flagBits | dy.flagBits;
    // A run ends where the flag changes or it is 256 long; the first flag starts one.
    if (((flag ^ runFlag) | (run >> 8)) == 0) {
      ++run;
    } else {
      h = PutFlags(h, runFlag, run);
      runFlag = flag;
      run = 1;
    }
    last = p;
  }
  h = PutFlags(h, runFlag, run);
  const auto xSize = static_cast<std::size_t>(x - xs.data());
  const auto ySize = static_cast<std::size_t>(y - ys.data());
  std::memcpy(h, xs.data(), xSize);
  std::memcpy(h + xSize, ys.data(), ySize);
  std::memset(h + xSize + ySize, 0, 3);
  const auto size = static_cast<std::size_t>(h - bytes.data()) + xSize + ySize;
  glyf.append(bytes.data(), (size + 3) & ~std::size_t{3});
}

// Which code pairs the two-cell glyphs draw, in glyph order, and the character map that
// points at them.
struct GlyphLayout {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
  CharacterMap characterMap;
};

const GlyphLayout& Layout() {
  static const GlyphLayout layout = [] {
    GlyphLayout l;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint16_t> pairGlyph;
    for (const DisplayCharacter& ch : DisplayCharacters()) {
      std::uint16_t glyph = static_cast<std::uint16_t>(1 + ch.codes.code[0]);
      if (ch.codes.count == 2) {
        const std::pair<std::uint8_t, std::uint8_t> key{ch.codes.code[0], ch.codes.code[1]};
        const auto next = static_cast<std::uint16_t>(1 + 256 + l.pairs.size());
        auto [it, added] = pairGlyph.try_emplace(key, next);
        if (added) l.pairs.push_back(key);
        glyph = it->second;
      }
      l.characterMap.emplace_back(ch.codePoint, glyph);
    }
    return l;
  }();
  return layout;
}

}  // namespace

std::vector<InkGrid> MakeGlyphs(const GlyphBitmaps& bitmaps) {
  const GlyphLayout& layout = Layout();
  std::vector<InkGrid> glyphs;
  glyphs.reserve(1 + bitmaps.size() + layout.pairs.size());
  glyphs.push_back(InkGrid{});  // .notdef
  for (const GlyphRows& rows : bitmaps) glyphs.push_back(CellGrid(rows));
  for (const auto& [left, right] : layout.pairs) {
    glyphs.push_back(TwoCellGrid(bitmaps[left], bitmaps[right]));
  }
  return glyphs;
}

const CharacterMap& DisplayCharacterMap() { return Layout().characterMap; }

GlyphTables MakeGlyphTables(const std::vector<InkGrid>& glyphs) {
  GlyphTables t;
  std::vector<std::uint32_t> offsets;
  offsets.reserve(glyphs.size() + 1);
  std::vector<std::pair<unsigned, int>> metrics;  // advance, left side bearing
  metrics.reserve(glyphs.size());
  bool anyInk = false;
  long advanceSum = 0;
  t.minLeftSideBearing = t.minRightSideBearing = 1 << 20;
  std::string glyf;
  glyf.reserve(glyphs.size() * kTypicalGlyphBytes);
  for (const InkGrid& grid : glyphs) {
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    const unsigned advance = static_cast<unsigned>(grid.width * kPixelUnits);
    advanceSum += advance;
    t.advanceWidthMax = std::max(t.advanceWidthMax, advance);
    const InkOutline outline = TraceInk(grid);
    if (outline.ContourCount() == 0) {  // an empty glyph has no glyf data at all
      metrics.emplace_back(advance, 0);
      continue;
    }
    EncodeSimpleGlyph(outline, glyf);
    const Bounds b = FontBounds(outline);
    metrics.emplace_back(advance, b.xMin);
    t.maxPoints = std::max(t.maxPoints, static_cast<unsigned>(outline.PointCount()));
    t.maxContours = std::max(t.maxContours, static_cast<unsigned>(outline.ContourCount()));
    if (!anyInk) {
      t.xMin = b.xMin;
      t.yMin = b.yMin;
      t.xMax = b.xMax;
      t.yMax = b.yMax;
      anyInk = true;
    }
    t.xMin = std::min(t.xMin, b.xMin);
    t.yMin = std::min(t.yMin, b.yMin);
    t.xMax = std::max(t.xMax, b.xMax);
    t.yMax = std::max(t.yMax, b.yMax);
    t.minLeftSideBearing = std::min(t.minLeftSideBearing, b.xMin);
    t.minRightSideBearing = std::min(t.minRightSideBearing, static_cast<int>(advance) - b.xMax);
    t.xMaxExtent = std::max(t.xMaxExtent, b.xMax);
  }
  offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
  if (!anyInk) t.minLeftSideBearing = t.minRightSideBearing = 0;
  t.averageAdvance =
      glyphs.empty() ? 0 : static_cast<int>(advanceSum / static_cast<long>(glyphs.size()));
  t.glyf = std::move(glyf);

  // Short offsets count words, so they reach 128 KiB of outlines.
  t.longLoca = t.glyf.size() > 0x1FFFE;
  t.loca.assign(offsets.size() * (t.longLoca ? 4 : 2), '\0');
  char* l = t.loca.data();
  for (std::uint32_t o : offsets) {
    l = t.longLoca ? PutU16(PutU16(l, o >> 16), o & 0xFFFF) : PutU16(l, o / 2);
  }

  // The glyphs at the end that share one advance need only their side bearings.
  std::size_t n = metrics.size();
  while (n > 1 && metrics[n - 2].first == metrics.back().first) --n;
  t.numberOfHMetrics = static_cast<unsigned>(n);
  t.hmtx.assign(2 * n + 2 * metrics.size(), '\0');
  char* h = t.hmtx.data();
  for (std::size_t i = 0; i < metrics.size(); ++i) {
    if (i < n) h = PutU16(h, metrics[i].first);
    h = PutU16(h, static_cast<unsigned>(metrics[i].second) & 0xFFFF);
  }
  return t;
}

}  // namespace mamedot::fonts
