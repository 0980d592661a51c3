// Where the glyph cells sit in a grid picture. The grid picture, the hover frames and the
// mapping from a pointer position to a cell all take their numbers from here.
#pragma once

#include <QPoint>
#include <QRect>

namespace CharModule {

inline constexpr int kCodeCount = 256;
inline constexpr int kGlyphSide = 8;     // glyph pixels per row and per column
inline constexpr int kGridColumns = 16;  // and as many rows
inline constexpr int kGridScale = 2;     // picture pixels per glyph pixel in the grid
inline constexpr int kGridGap = 2;       // width of the line before every cell and after the last
inline constexpr int kCellPitch = kGlyphSide * kGridScale + kGridGap;      // 18
inline constexpr int kGridSide = kGridColumns * kCellPitch + kGridGap;     // 290
inline constexpr int kFrameSide = kGlyphSide * kGridScale + 2 * kGridGap;  // 20

// Top-left pixel of the glyph area of a code.
constexpr QPoint GlyphOrigin(int code) {
  return {(code % kGridColumns) * kCellPitch + kGridGap,
          (code / kGridColumns) * kCellPitch + kGridGap};
}

// The cell's glyph area with the four grid lines around it: what a hover frame covers.
constexpr QRect CellFrameRect(int code) {
  return {(code % kGridColumns) * kCellPitch, (code / kGridColumns) * kCellPitch, kFrameSide,
          kFrameSide};
}

// The code of the cell under a point of the grid, or -1 off the grid. The outer border
// counts with the first cell and every grid line with the cell to its left (or above it);
// the division truncates toward zero, so positions 0 and 1 land in the first cell too.
constexpr int CellAt(QPoint p) {
  if (p.x() < 0 || p.y() < 0 || p.x() >= kGridSide || p.y() >= kGridSide) return -1;
  return (p.x() - kGridGap) / kCellPitch + kGridColumns * ((p.y() - kGridGap) / kCellPitch);
}

}  // namespace CharModule
