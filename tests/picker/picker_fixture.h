// A glyph data text made of a handful of telling glyphs (all other codes empty), and the
// colours the pictures use.
#pragma once

#include <QRgb>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mamedot::pickertest {

struct Glyph {
  int code;
  std::array<std::uint8_t, 8> rows;
};

inline const std::vector<Glyph>& TellingGlyphs() {
  static const std::vector<Glyph> glyphs = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},                  // empty
      {1, {255, 255, 255, 255, 255, 255, 255, 255}},  // solid block
      {2, {85, 170, 85, 170, 85, 170, 85, 170}},      // checkerboard, top-left clear
      {3, {170, 170, 170, 170, 170, 170, 170, 170}},  // vertical stripes
      {4, {255, 0, 255, 0, 255, 0, 255, 0}},          // horizontal stripes
      {32, {0, 0, 0, 0, 0, 0, 0, 0}},                 // space
      {48, {112, 136, 152, 168, 200, 136, 112, 0}},   // digit 0
      {65, {112, 136, 136, 136, 248, 136, 136, 0}},   // letter A
      {97, {0, 0, 112, 8, 120, 136, 116, 0}},         // letter a
      {129, {240, 240, 240, 240, 0, 0, 0, 0}},        // top-left quarter block
      {177, {254, 2, 20, 16, 16, 16, 96, 0}},         // katakana a
      {224, {24, 56, 120, 255, 255, 120, 56, 24}},    // arrow pointing left
  };
  return glyphs;
}

inline std::array<std::uint8_t, 8> RowsOf(int code) {
  for (const Glyph& g : TellingGlyphs())
    if (g.code == code) return g.rows;
  return {};
}

// All 2048 row numbers, one per line, with the given line end and none after the last.
inline std::string FixtureText(const std::string& lineEnd = "\n") {
  std::string text;
  for (int code = 0; code < 256; ++code) {
    const auto rows = RowsOf(code);
    for (int y = 0; y < 8; ++y) {
      if (code != 0 || y != 0) text += lineEnd;
      text += std::to_string(rows[static_cast<std::size_t>(y)]);
    }
  }
  return text;
}

inline bool Ink(const std::array<std::uint8_t, 8>& rows, int x, int y) {
  return (rows[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
}

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kFrame = 0xFF0000FF;
constexpr QRgb kYellow = 0xFFFFFF00;

}  // namespace mamedot::pickertest
