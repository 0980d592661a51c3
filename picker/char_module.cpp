#include "picker/char_module.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picker/pref.h"

namespace CharModule {
namespace {

constexpr int kRowCount = kCodeCount * kGlyphSide;  // 2048 row numbers in a full text
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

std::array<std::array<QImage, kCodeCount>, 2> gGlyphs;
std::array<QImage, 2> gGrids;
const QImage gNone;

// One entry per line; CR, LF and CR LF all end a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(kRowCount + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Reads the leading decimal number of an entry, as a lenient reader would: blanks before
// it and a sign are allowed, anything from the first other character on is ignored, and an
// entry without digits reads as 0. Only the low eight bits of the value matter, so they
// are all that is kept.
std::uint8_t RowBits(std::string_view entry) {
  std::size_t i = 0;
  while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
  bool negative = false;
  if (i < entry.size() && (entry[i] == '-' || entry[i] == '+')) negative = entry[i++] == '-';
  unsigned value = 0;
  for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i)
    value = (value * 10 + static_cast<unsigned>(entry[i] - '0')) & 0xFFu;
  if (negative) value = (0x100u - value) & 0xFFu;
  return static_cast<std::uint8_t>(value);
}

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
  std::vector<std::string_view> entries = SplitLines(glyphText);
  entries.resize(kRowCount, std::string_view("0"));  // pads a short text, drops extra entries

  const QRgb frame = gPref.mChrSelFrm.rgb();
  for (int mode : {kInverted, kNormal}) gGrids[mode] = Blank(kGridSide, frame);

  std::size_t entry = 0;
  for (int code = 0; code < kCodeCount; ++code) {
    QImage& inverted = gGlyphs[kInverted][code] = Blank(kGlyphSide, kWhite);
    QImage& normal = gGlyphs[kNormal][code] = Blank(kGlyphSide, kWhite);
    for (int y = 0; y < kGlyphSide; ++y) {
      const std::uint8_t row = RowBits(entries[entry++]);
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
