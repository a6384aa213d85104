// Whether a section's outline crosses itself. An outline may touch itself (a vertex on another
// edge) or run back along itself (the zero-width slit that joins the hole of a hollow section to
// the outside), and the integrals over it stay right; two edges that cross make it no section.
#pragma once

#include <optional>
#include <vector>

#include "geometry/point.h"

namespace flexiscan {

// Two edges by number, as the polygon table shows them: edge i joins row i to row i + 1 and
// edge n joins row n back to row 1. first < second.
struct EdgePair {
  int first = 0, second = 0;
  friend bool operator==(const EdgePair&, const EdgePair&) = default;
};

// Two edges of `closed_polygon` (n vertices followed by the closing copy of the first, as the
// preamble builds it; the copy itself is not read) that cross properly: they meet at one point
// inside both and pass to opposite sides of each other. Edges that only touch, or overlap along
// a line, are no crossing; edges next to each other (edge n and edge 1 too) and edges of zero
// length never cross.
//
// Decided exactly on the coordinates given, for every coordinate that is zero or of magnitude
// between 1e-100 and 1e150 (far wider than any section in cm needs); a non-finite coordinate
// gives no answer (nullopt).
//
// When several pairs cross, the one reported is the first pair that a sweep from the least x
// (then the least y) finds: always the same pair for the same coordinates. O(n log n) time and O(n)
// memory whatever the shape.
std::optional<EdgePair> FindCrossingEdges(const std::vector<Tcoord>& closed_polygon);

namespace detail {

// The exact sign of the orientation of c against the line from a to b: +1 when c lies to its
// left (a, b, c counter-clockwise), -1 to its right, 0 on the line. Exact in the range above.
int OrientationSign(const Tcoord& a, const Tcoord& b, const Tcoord& c);

}  // namespace detail

}  // namespace flexiscan
