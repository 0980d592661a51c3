#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "fonts/outline.h"

namespace mamedot::fonts {
void PrintTo(const GridPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
}  // namespace mamedot::fonts

namespace {

using mamedot::fonts::GridPoint;
using mamedot::fonts::InkGrid;

using Contours = std::vector<std::vector<GridPoint>>;

// The tracing spelled out plainly, pixel by pixel and edge by edge: every side of an ink
// pixel that borders paper, in row order and top, right, bottom, left within a pixel,
// directed with the ink on its right; each contour starts at the first edge not yet
// walked, takes the right turn where two ways go on, and keeps the corners where it turns.
Contours Model(const InkGrid& g) {
  const auto ink = [&](int x, int y) {
    return x >= 0 && x < g.width && y >= 0 && y < 8 &&
           ((g.rows[static_cast<std::size_t>(y)] >> (15 - x)) & 1) != 0;
  };
  struct Edge {
    int x, y, dx, dy;
    bool used = false;
  };
  std::vector<Edge> edges;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!ink(x, y)) continue;
      if (!ink(x, y - 1)) edges.push_back({x, y, 1, 0});
      if (!ink(x + 1, y)) edges.push_back({x + 1, y, 0, 1});
      if (!ink(x, y + 1)) edges.push_back({x + 1, y + 1, -1, 0});
      if (!ink(x - 1, y)) edges.push_back({x, y + 1, 0, -1});
    }
  }
  Contours contours;
  for (Edge& first : edges) {
    if (first.used) continue;
    std::vector<GridPoint> contour;
    Edge* e = &first;
    while (true) {
      e->used = true;
      const int toX = e->x + e->dx, toY = e->y + e->dy;
      if (toX == first.x && toY == first.y) break;
      Edge* next = nullptr;
      for (Edge& c : edges) {
        if (c.used || c.x != toX || c.y != toY) continue;
        if (next == nullptr || (c.dx == -e->dy && c.dy == e->dx)) next = &c;
      }
      if (next->dx != e->dx || next->dy != e->dy) contour.push_back({toX, toY});
      e = next;
    }
    if (e->dx != first.dx || e->dy != first.dy) contour.push_back({first.x, first.y});
    contours.push_back(contour);
  }
  return contours;
}

Contours Traced(const InkGrid& g) {
  const mamedot::fonts::InkOutline outline = mamedot::fonts::TraceInk(g);
  Contours contours;
  for (std::size_t c = 0; c < outline.ContourCount(); ++c) {
    contours.emplace_back(outline.Contour(c).begin(), outline.Contour(c).end());
  }
  return contours;
}

// The fast tracing gives exactly the model's contours, point for point and in the same
// order, since the font's bytes follow them: on grids of one and two cells, sparse to
// solid, with ink against both borders, holes, and pixels touching only at corners.
TEST(TraceInk, SameContoursAsThePlainWalk) {
  std::mt19937 random(20260101);
  for (int n = 0; n < 3000; ++n) {
    InkGrid g;
    g.width = n % 2 == 0 ? 8 : 16;
    const unsigned density = static_cast<unsigned>(n % 11) * 10;  // percent
    for (std::uint16_t& row : g.rows) {
      row = 0;
      for (int x = 0; x < 16; ++x) {
        row = static_cast<std::uint16_t>(row | (random() % 100 < density ? 1u : 0u) << x);
      }
    }
    ASSERT_EQ(Traced(g), Model(g)) << "grid " << n;
  }
}

TEST(TraceInk, BoxAndCounts) {
  InkGrid ring;  // a 3 by 3 ring in the right-hand cell, touching the right border
  ring.width = 16;
  ring.rows = {0, 0x0007, 0x0005, 0x0007, 0, 0, 0, 0};
  const mamedot::fonts::InkOutline outline = mamedot::fonts::TraceInk(ring);
  ASSERT_EQ(outline.ContourCount(), 2u);  // the ink and its hole
  EXPECT_EQ(outline.PointCount(), 8u);
  EXPECT_EQ(outline.xMin, 13);
  EXPECT_EQ(outline.xMax, 16);
  EXPECT_EQ(outline.yMin, 1);
  EXPECT_EQ(outline.yMax, 4);
  EXPECT_EQ(mamedot::fonts::TraceInk(InkGrid{}).ContourCount(), 0u);
}

}  // namespace
