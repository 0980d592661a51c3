// Outlines of pixel glyphs: the ink of a bitmap as closed rectilinear contours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace mamedot::fonts {

// A bitmap of 8 rows and up to 16 columns: bit (15 - x) of rows[y] is pixel (x, y), y
// counting down from the top row. One cell uses the left 8 columns, two cells all 16;
// bits right of width are not part of the picture.
struct InkGrid {
  int width = 8;  // 0 to 16
  std::array<std::uint16_t, 8> rows{};
};

struct GridPoint {
  int x;  // pixel corner, 0 to width, left to right
  int y;  // pixel corner, 0 to 8, top to bottom
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The contours of one grid, each as the corner points where it turns. A font build traces
// hundreds of grids, so the storage is fixed: the widest grid has 16 x 9 horizontal and
// 17 x 8 vertical pixel sides, so no more boundary edges nor turns than that, and every
// contour takes at least four of them.
class InkOutline {
 public:
  static constexpr std::size_t kMaxPoints = 16 * 9 + 17 * 8;
  static constexpr std::size_t kMaxContours = kMaxPoints / 4;

  std::size_t ContourCount() const { return contours_; }
  std::size_t PointCount() const { return points_; }
  // Every contour's points, one contour after the other.
  std::span<const GridPoint> Points() const { return {point_.data(), points_}; }
  // Index in Points() of contour c's last point.
  std::size_t LastPointOf(std::size_t c) const { return last_[c]; }
  std::span<const GridPoint> Contour(std::size_t c) const {
    const std::size_t first = c == 0 ? 0 : last_[c - 1] + 1;
    return {point_.data() + first, last_[c] + 1 - first};
  }

  // The box of corners around the ink, when there is any.
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;

 private:
  friend InkOutline TraceInk(const InkGrid& grid);
  std::size_t points_ = 0, contours_ = 0;
  // One spare entry: the walk writes each corner it reaches, then counts it only if the
  // contour turns there.
  std::array<GridPoint, kMaxPoints + 1> point_;
  std::array<std::uint16_t, kMaxContours> last_;
};

// The boundary between ink and paper, walked with the ink on the right-hand side when the
// picture is seen upright (clockwise around ink, anticlockwise around holes), so that the
// non-zero rule fills exactly the ink. Adjacent pixels share no edge, so nothing overlaps.
InkOutline TraceInk(const InkGrid& grid);

}  // namespace mamedot::fonts
