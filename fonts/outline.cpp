#include "fonts/outline.h"

#include <bit>

namespace mamedot::fonts {
namespace {

// A font traces hundreds of grids, and under the fuzzer's instrumentation every comparison
// and every indexed memory access is a call. So the tracing keeps its state in bit masks,
// works out whole rows at a time, and chooses its way without branching where it can.

// The four ways a boundary edge runs, in clockwise order, so that the right turn from a
// direction is the next one. An edge is also a side of the ink pixel on its right: a top
// side runs right, a right side down, a bottom side left, a left side up.
enum Direction : unsigned { kRight, kDown, kLeft, kUp };

// Corner positions are numbered y * 32 + x, so that one number says where a walk is. One
// step in direction d changes it by 1, 32, -1 or -32.
int Step(unsigned d) {
  const int size = 1 << (5 * (d & 1u));
  const int back = -static_cast<int>((d >> 1) & 1u);  // 0 or -1
  return (size ^ back) - back;
}

// The edges not yet walked that leave the corners of one row of corners: four bits per
// corner, bit d for the edge that leaves it in direction d. Corner columns 0 to 15 are in
// the row's first word, column x in the nibble 15 - x (over the pixel to its right), so
// that a pixel mask spreads straight into it; column 16 is in the second word, nibble 15.
using CornerWord = std::uint64_t;
using Corners = std::array<CornerWord, 32>;  // two to a row, rows 0 to 8

// The word of corner (x, y), masked so that the index is plainly inside.
std::size_t WordOf(int x, int y) { return static_cast<std::size_t>(2 * y + (x >> 4)) & 31u; }
unsigned NibbleShift(int x) { return 4 * (static_cast<unsigned>(15 - x) & 15u); }

// Bit i of a 16-bit mask to bit 4i, and back.
std::uint64_t Spread(unsigned mask) {
  std::uint64_t w = mask & 0xFFFFu;
  w = (w | (w << 24)) & 0x000000FF000000FFull;
  w = (w | (w << 12)) & 0x000F000F000F000Full;
  w = (w | (w << 6)) & 0x0303030303030303ull;
  w = (w | (w << 3)) & 0x1111111111111111ull;
  return w;
}
unsigned Gather(std::uint64_t w) {
  w &= 0x1111111111111111ull;
  w = (w | (w >> 3)) & 0x0303030303030303ull;
  w = (w | (w >> 6)) & 0x000F000F000F000Full;
  w = (w | (w >> 12)) & 0x000000FF000000FFull;
  w = (w | (w >> 24)) & 0xFFFFull;
  return static_cast<unsigned>(w);
}

// Every side of an ink pixel that borders paper, as the edges that leave the corners. Row
// by row: a side borders paper where the neighbouring row, or the row itself shifted by
// one column, has none. Pixel masks have pixel x at bit 15 - x; right and bottom sides
// leave from the pixel's right-hand corners, one column on, the last pixel's from column 16.
// Only the corner rows from yMin to yMax can have any: the box around the ink.
Corners BoundaryEdges(const InkGrid& g, int yMin, int yMax) {
  const unsigned inside = (0xFFFF0000u >> g.width) & 0xFFFFu;
  Corners corners{};
  unsigned above = 0;  // the pixel row above the corner row
  for (int y = yMin; y <= yMax; ++y) {
    const unsigned below = y < 8 ? g.rows[static_cast<std::size_t>(y)] & inside : 0u;
    const unsigned tops = below & ~above, rights = below & ~(below << 1);
    const unsigned bottoms = above & ~below, lefts = above & ~(above >> 1);
    corners[WordOf(0, y)] = Spread(tops) << kRight | Spread(rights >> 1) << kDown |
                            Spread(bottoms >> 1) << kLeft | Spread(lefts) << kUp;
    corners[WordOf(16, y)] = (CornerWord{rights & 1u} << kDown | CornerWord{bottoms & 1u} << kLeft)
                             << NibbleShift(16);
    above = below;
  }
  return corners;
}

// The sides of the pixels of row y whose edges no walk has taken yet, one pixel mask per
// side in the order top, right, bottom, left.
std::array<unsigned, 4> UnwalkedSides(const Corners& corners, int y) {
  const CornerWord top = corners[WordOf(0, y)];
  const CornerWord topEnd = corners[WordOf(16, y)] >> NibbleShift(16);
  const CornerWord bottom = corners[WordOf(0, y + 1)];
  const CornerWord bottomEnd = corners[WordOf(16, y + 1)] >> NibbleShift(16);
  const auto fromRightCorners = [](CornerWord word, CornerWord end, Direction d) {
    return ((Gather(word >> d) << 1) & 0xFFFFu) | static_cast<unsigned>((end >> d) & 1u);
  };
  return {Gather(top >> kRight), fromRightCorners(top, topEnd, kDown),
          fromRightCorners(bottom, bottomEnd, kLeft), Gather(bottom >> kUp)};
}

// The corners of the ink's bounding box. Returns the rows that have ink, bit y for row y.
unsigned InkBox(const InkGrid& g, InkOutline& out) {
  const unsigned inside = (0xFFFF0000u >> g.width) & 0xFFFFu;
  unsigned columns = 0, rows = 0;
  for (std::size_t y = 0; y < 8; ++y) {
    const unsigned row = g.rows[y] & inside;
    columns |= row;
    rows |= ((row + 0xFFFFu) >> 16) << y;  // 1 where the row has ink
  }
  if (rows == 0) return 0;
  out.xMin = std::countl_zero(static_cast<std::uint16_t>(columns));
  out.xMax = 16 - std::countr_zero(columns);
  out.yMin = std::countr_zero(rows);
  out.yMax = 32 - std::countl_zero(rows);
  return rows;
}

}  // namespace

InkOutline TraceInk(const InkGrid& grid) {
  InkOutline out;
  unsigned inkRows = InkBox(grid, out);
  if (inkRows == 0) return out;
  Corners corners = BoundaryEdges(grid, out.yMin, out.yMax);

  // Each contour starts at the first edge no walk has taken, counting pixel by pixel along
  // the rows (those with ink) and each pixel's sides in the order top, right, bottom, left.
  for (; inkRows != 0; inkRows &= inkRows - 1) {
    const int row = std::countr_zero(inkRows);
    while (true) {
      const std::array<unsigned, 4> sides = UnwalkedSides(corners, row);
      const unsigned pending = sides[0] | sides[1] | sides[2] | sides[3];
      if (pending == 0) break;
      const int column = std::countl_zero(static_cast<std::uint16_t>(pending));
      const unsigned shift = static_cast<unsigned>(15 - column) & 15u;
      const unsigned present = ((sides[0] >> shift) & 1u) | ((sides[1] >> shift) & 1u) << 1 |
                               ((sides[2] >> shift) & 1u) << 2 | ((sides[3] >> shift) & 1u) << 3;
      // The side's direction, and the corner it starts from: top left, top right, bottom
      // right, bottom left of the pixel.
      const auto first = static_cast<unsigned>(std::countr_zero(present | 16u));
      const int startX = column + static_cast<int>(((first + 1) >> 1) & 1u);
      const int startY = row + static_cast<int>(first >> 1);

      const int start = startY * 32 + startX;
      int at = start;
      unsigned direction = first;
      corners[WordOf(startX, startY)] &= ~(CornerWord{1} << (NibbleShift(startX) + direction));
      while (true) {
        at += Step(direction);
        const int x = at & 31, y = at >> 5;
        CornerWord& here = corners[WordOf(x, y)];
        const auto ways = static_cast<unsigned>(here >> NibbleShift(x)) & 15u;
        // The walk ends back at its start. A corner with no way on cannot happen (every
        // corner is entered as often as left) and would end it too: one test for both.
        if ((at ^ start) * static_cast<int>(ways) == 0) break;
        // Of two ways on, take the right turn: it keeps diagonally touching pixels in
        // separate contours. Either choice fills the same area. The ways in turn from
        // the right turn onwards; the first one there is.
        const unsigned rightTurn = (direction + 1) & 3u;
        const unsigned fromRightTurn = ((ways | ways << 4) >> rightTurn) & 15u;
        const auto turn = static_cast<unsigned>(std::countr_zero(fromRightTurn | 16u));
        const unsigned next = (rightTurn + turn) & 3u;
        here &= ~(CornerWord{1} << (NibbleShift(x) + next));
        // A corner is a point of the contour where the walk turns.
        out.point_[out.points_] = {x, y};
        out.points_ += ((next ^ direction) + 3) >> 2;
        direction = next;
      }
      // The start corner is a turn unless the walk ends going the way it began.
      out.point_[out.points_] = {startX, startY};
      out.points_ += ((direction ^ first) + 3) >> 2;
      out.last_[out.contours_++] = static_cast<std::uint16_t>(out.points_ - 1);
    }
  }
  return out;
}

}  // namespace mamedot::fonts
