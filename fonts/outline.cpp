#include "fonts/outline.h"

namespace mamedot::fonts {
namespace {

struct Edge {
  GridPoint from;
  int dx, dy;  // one pixel step, y down
  bool used = false;
};

// Every side of an ink pixel that borders paper, directed so that the ink lies on its
// right: along the top rightwards, down the right side, along the bottom leftwards, up the
// left side.
std::vector<Edge> BoundaryEdges(const InkGrid& g) {
  std::vector<Edge> edges;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.Ink(x, y)) continue;
      if (!g.Ink(x, y - 1)) edges.push_back({{x, y}, 1, 0});
      if (!g.Ink(x + 1, y)) edges.push_back({{x + 1, y}, 0, 1});
      if (!g.Ink(x, y + 1)) edges.push_back({{x + 1, y + 1}, -1, 0});
      if (!g.Ink(x - 1, y)) edges.push_back({{x, y + 1}, 0, -1});
    }
  }
  return edges;
}

}  // namespace

std::vector<GridContour> TraceInk(const InkGrid& grid) {
  std::vector<Edge> edges = BoundaryEdges(grid);
  // At most two edges leave a corner (where two pixels touch only diagonally).
  const int cornersPerRow = grid.width + 1;
  std::vector<std::array<int, 2>> leaving(static_cast<std::size_t>(cornersPerRow * 9), {-1, -1});
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    auto& slot = leaving[static_cast<std::size_t>(edges[i].from.y * cornersPerRow + edges[i].from.x)];
    slot[slot[0] < 0 ? 0 : 1] = i;
  }

  std::vector<GridContour> contours;
  for (Edge& first : edges) {
    if (first.used) continue;
    GridContour contour;
    Edge* e = &first;
    while (true) {
      e->used = true;
      const GridPoint to{e->from.x + e->dx, e->from.y + e->dy};
      if (to == first.from) break;
      // Of two ways on, take the right turn: it keeps diagonally touching pixels in
      // separate contours. Either choice fills the same area.
      Edge* next = nullptr;
      for (int i : leaving[static_cast<std::size_t>(to.y * cornersPerRow + to.x)]) {
        if (i < 0 || edges[i].used) continue;
        const bool rightTurn = edges[i].dx == -e->dy && edges[i].dy == e->dx;
        if (next == nullptr || rightTurn) next = &edges[i];
      }
      if (next == nullptr) break;  // cannot happen: every corner is entered as often as left
      if (next->dx != e->dx || next->dy != e->dy) contour.push_back(to);
      e = next;
    }
    // The start corner is a turn unless the walk ends going the way it began.
    if (e->dx != first.dx || e->dy != first.dy) contour.push_back(first.from);
    contours.push_back(std::move(contour));
  }
  return contours;
}

}  // namespace mamedot::fonts
