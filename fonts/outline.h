// Outlines of pixel glyphs: the ink of a bitmap as closed rectilinear contours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace mamedot::fonts {

// A bitmap of 8 rows and up to 16 columns: bit (15 - x) of rows[y] is pixel (x, y), y
// counting down from the top row. One cell uses the left 8 columns, two cells all 16.
struct InkGrid {
  int width = 8;
  std::array<std::uint16_t, 8> rows{};
  bool Ink(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < 8 && ((rows[y] >> (15 - x)) & 1) != 0;
  }
};

struct GridPoint {
  int x;  // pixel corner, 0 to width, left to right
  int y;  // pixel corner, 0 to 8, top to bottom
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// Corner points of one closed contour, only where it turns.
using GridContour = std::vector<GridPoint>;

// The boundary between ink and paper, walked with the ink on the right-hand side when the
// picture is seen upright (clockwise around ink, anticlockwise around holes), so that the
// non-zero rule fills exactly the ink. Adjacent pixels share no edge, so nothing overlaps.
std::vector<GridContour> TraceInk(const InkGrid& grid);

}  // namespace mamedot::fonts
