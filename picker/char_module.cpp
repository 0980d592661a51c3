#include "picker/char_module.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/glyph_bitmaps.h"
#include "picker/pref.h"

namespace CharModule {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

std::array<std::array<QImage, kCodeCount>, 2> gGlyphs;
std::array<QImage, 2> gGrids;
const QImage gNone;

// The pixels of every possible glyph row, plain and doubled for the grid: a glyph row is
// then one copy, not eight decisions (InitChar runs before the window first shows).
using Row = std::array<QRgb, kGlyphSide>;
using GridRow = std::array<QRgb, kGlyphSide * kGridScale>;

constexpr std::array<Row, 256> kRows = [] {
  std::array<Row, 256> rows{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int x = 0; x < kGlyphSide; ++x)
      rows[bits][x] = (bits & (0x80u >> x)) != 0 ? kBlack : kWhite;
  return rows;
}();

constexpr std::array<GridRow, 256> kGridRows = [] {
  std::array<GridRow, 256> rows{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int x = 0; x < kGlyphSide * kGridScale; ++x) rows[bits][x] = kRows[bits][x / kGridScale];
  return rows;
}();

// A picture of the given side to draw on: the one from before when it is still the right
// kind, so that building again allocates nothing (a copy somebody holds keeps its pixels,
// as writing detaches it).
QImage& Reuse(QImage& picture, int side) {
  if (picture.size() != QSize(side, side) || picture.format() != QImage::Format_RGB32)
    picture = QImage(side, side, QImage::Format_RGB32);
  return picture;
}

// Where a picture's pixel (x, y) lies, writing: one detach per picture, not one per row.
struct Pixels {
  explicit Pixels(QImage& picture)
      : first(picture.bits()), stride(static_cast<std::size_t>(picture.bytesPerLine())) {}
  QRgb* At(int x, int y) const {
    return reinterpret_cast<QRgb*>(first + static_cast<std::size_t>(y) * stride) + x;
  }
  uchar* first;
  std::size_t stride;
};

}  // namespace

void InitChar(std::string_view glyphText) {
  // Missing rows read as 0 and rows past the 2048th are ignored, so any text gives 256 glyphs.
  const mamedot::data::GlyphBitmaps rows = mamedot::data::ParseGlyphText(glyphText);

  for (int mode : {kInverted, kNormal}) Reuse(gGrids[mode], kGridSide).fill(gPref.mChrSelFrm.rgb());

  const Pixels grids[2] = {Pixels(gGrids[kInverted]), Pixels(gGrids[kNormal])};
  for (int code = 0; code < kCodeCount; ++code) {
    const Pixels glyphs[2] = {Pixels(Reuse(gGlyphs[kInverted][code], kGlyphSide)),
                              Pixels(Reuse(gGlyphs[kNormal][code], kGlyphSide))};
    const QPoint origin = GlyphOrigin(code);
    for (int y = 0; y < kGlyphSide; ++y) {
      const std::uint8_t bits[2] = {static_cast<std::uint8_t>(~rows[code][y]), rows[code][y]};
      for (int mode : {kInverted, kNormal}) {
        std::memcpy(glyphs[mode].At(0, y), kRows[bits[mode]].data(), sizeof(Row));
        static_assert(kGridScale == 2, "each glyph row fills two grid rows");
        const int top = origin.y() + y * kGridScale;
        std::memcpy(grids[mode].At(origin.x(), top), kGridRows[bits[mode]].data(), sizeof(GridRow));
        std::memcpy(grids[mode].At(origin.x(), top + 1), kGridRows[bits[mode]].data(),
                    sizeof(GridRow));
      }
    }
  }
}

const QImage& gCPic(int mode, int code) {
  if (mode < 0 || mode > 1 || code < 0 || code >= kCodeCount) return gNone;
  return gGlyphs[mode][code];
}

const QImage& gCSel(int mode) {
  if (mode < 0 || mode > 1) return gNone;
  return gGrids[mode];
}

void DrawScaled(QImage& dst, QPoint origin, const QImage& src, int scale) {
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int dy = 0; dy < scale; ++dy) {
      QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(origin.y() + y * scale + dy)) + origin.x();
      for (int x = 0; x < src.width(); ++x)
        for (int dx = 0; dx < scale; ++dx) *out++ = in[x];
    }
  }
}

void DrawCellFrame(QImage& grid, int code, QColor colour) {
  const QRect r = CellFrameRect(code);
  const QRgb c = colour.rgb();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(grid.scanLine(y));
    const bool across = y < r.top() + kGridGap || y > r.bottom() - kGridGap;
    for (int x = r.left(); x <= r.right(); ++x)
      if (across || x < r.left() + kGridGap || x > r.right() - kGridGap) line[x] = c;
  }
}

}  // namespace CharModule
