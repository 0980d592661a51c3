#include "picker/char_module.h"

#include <array>
#include <cstdint>

#include "data/glyph_bitmaps.h"
#include "picker/pref.h"

namespace CharModule {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

std::array<std::array<QImage, kCodeCount>, 2> gGlyphs;
std::array<QImage, 2> gGrids;
const QImage gNone;

QImage Blank(int side, QRgb colour) {
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

void SetPixel(QImage& picture, int x, int y, QRgb colour) {
  reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = colour;
}

}  // namespace

void InitChar(std::string_view glyphText) {
  // Missing rows read as 0 and rows past the 2048th are ignored, so any text gives 256 glyphs.
  const mamedot::data::GlyphBitmaps rows = mamedot::data::ParseGlyphText(glyphText);

  const QRgb frame = gPref.mChrSelFrm.rgb();
  for (int mode : {kInverted, kNormal}) gGrids[mode] = Blank(kGridSide, frame);

  for (int code = 0; code < kCodeCount; ++code) {
    QImage& inverted = gGlyphs[kInverted][code] = Blank(kGlyphSide, kWhite);
    QImage& normal = gGlyphs[kNormal][code] = Blank(kGlyphSide, kWhite);
    for (int y = 0; y < kGlyphSide; ++y) {
      const std::uint8_t row = rows[code][y];
      for (int x = 0; x < kGlyphSide; ++x) {
        const bool ink = (row & (0x80u >> x)) != 0;
        SetPixel(ink ? normal : inverted, x, y, kBlack);
      }
    }
    for (int mode : {kInverted, kNormal})
      DrawScaled(gGrids[mode], GlyphOrigin(code), gGlyphs[mode][code], kGridScale);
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
