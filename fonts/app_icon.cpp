#include "fonts/app_icon.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/glyph_bitmaps.h"
#include "data/glyph_data.h"
#include "fonts/png.h"

namespace mamedot::fonts {
namespace {

// Device codes of the icon's 2 by 2 cells, row by row: ﾏ ﾒ / ﾄ ﾞ.
constexpr std::array<std::array<std::uint8_t, 2>, 2> kIconCodes = {{{0xCF, 0xD2}, {0xC4, 0xDE}}};
constexpr int kMargin = 2;  // glyph pixels of screen around the cells
constexpr int kSide = 2 * 8 + 2 * kMargin;
constexpr double kCornerRadius = 2;  // in glyph pixels, for the screen's rounded corners

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb kScreen = {0x1d, 0x22, 0x30};
constexpr Rgb kInk = {0xf4, 0xf1, 0xe8};

// The drawing both pictures are made from: which glyph pixels of the kSide by kSide
// picture are lit.
using IconInk = std::array<std::array<bool, kSide>, kSide>;

IconInk DrawIconInk() {
  const data::GlyphBitmaps glyphs =
      data::ParseGlyphText(data::GlyphDataText(data::GlyphTable::Japanese));
  IconInk ink{};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      const data::GlyphRows& rows = glyphs[kIconCodes[r][c]];
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          ink[kMargin + 8 * r + y][kMargin + 8 * c + x] = (rows[y] >> (7 - x)) & 1;
    }
  }
  return ink;
}

std::string Hex(Rgb c) {
  static const char digits[] = "0123456789abcdef";
  std::string hex = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    hex += digits[v >> 4];
    hex += digits[v & 15];
  }
  return hex;
}

// Whether a point of the picture (in glyph pixels) lies on the screen, rounded corners
// and all.
bool OnScreen(double u, double v) {
  const double cu = std::clamp(u, kCornerRadius, kSide - kCornerRadius);
  const double cv = std::clamp(v, kCornerRadius, kSide - kCornerRadius);
  return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= kCornerRadius * kCornerRadius;
}

// The colour of a pixel of which `lit` of `covered` samples fall on ink, the rest on the
// screen (straight alpha: the samples off the screen only lower the opacity).
std::uint8_t Mix(std::uint8_t screen, std::uint8_t inked, int lit, int covered) {
  const int sum = screen * (covered - lit) + inked * lit;
  return static_cast<std::uint8_t>((sum + covered / 2) / covered);
}

}  // namespace

std::string AppIconSvg() {
  const IconInk ink = DrawIconInk();
  const std::string side = std::to_string(kSide);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 " +
      side + " " + side +
      "\" shape-rendering=\"crispEdges\">\n"
      "<rect width=\"" +
      side + "\" height=\"" + side + "\" rx=\"" + std::to_string(static_cast<int>(kCornerRadius)) +
      "\" fill=\"" + Hex(kScreen) + "\"/>\n<g fill=\"" + Hex(kInk) + "\">\n";
  // One rectangle per horizontal run of ink keeps the file small.
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide;) {
      if (!ink[y][x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < kSide && ink[y][end]) ++end;
      svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(end - x) + "\" height=\"1\"/>";
      x = end;
    }
    svg += "\n";
  }
  return svg + "</g>\n</svg>\n";
}

std::string AppIconPng(int size) {
  const IconInk ink = DrawIconInk();
  // Each pixel is the mean of an 8 by 8 grid of samples, so that the glyph pixels, which
  // fall between screen pixels at most sizes, and the rounded corners come out smooth.
  constexpr int kSamples = 8;
  constexpr int kPerPixel = kSamples * kSamples;
  const double unitsPerSample = static_cast<double>(kSide) / (size * kSamples);
  const auto side = static_cast<std::size_t>(size);
  std::vector<std::uint8_t> rgba(4 * side * side);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int covered = 0, lit = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = ((px * kSamples + sx) + 0.5) * unitsPerSample;
          const double v = ((py * kSamples + sy) + 0.5) * unitsPerSample;
          if (!OnScreen(u, v)) continue;
          ++covered;
          if (ink[static_cast<std::size_t>(v)][static_cast<std::size_t>(u)]) ++lit;
        }
      }
      if (covered == 0) continue;  // transparent black
      std::uint8_t* pixel =
          &rgba[4 * (static_cast<std::size_t>(py) * side + static_cast<std::size_t>(px))];
      pixel[0] = Mix(kScreen.r, kInk.r, lit, covered);
      pixel[1] = Mix(kScreen.g, kInk.g, lit, covered);
      pixel[2] = Mix(kScreen.b, kInk.b, lit, covered);
      pixel[3] = static_cast<std::uint8_t>((255 * covered + kPerPixel / 2) / kPerPixel);
    }
  }
  return EncodePngRgba(size, size, rgba);
}

}  // namespace mamedot::fonts
