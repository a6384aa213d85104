#include "geometry/polygon_crossing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>

namespace flexiscan {

namespace detail {

namespace {

// a + b == sum + error exactly, in round-to-nearest arithmetic without overflow.
void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  const double b_virtual = sum - a;
  const double a_virtual = sum - b_virtual;
  error = (a - a_virtual) + (b - b_virtual);
}

// A sum of doubles held without rounding: parts that do not overlap, in increasing magnitude,
// zeros dropped, so the sign of the whole is the sign of its largest part.
class ExactSum {
 public:
  void Add(double term) {
    // Carry the term up through the parts, keeping every rounding error as a part of its own.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
      double error;
      TwoSum(term, parts_[i], term, error);
      if (error != 0) parts_[kept++] = error;
    }
    if (term != 0) parts_[kept++] = term;
    count_ = kept;
  }

  // x * y is product + error exactly while the product neither overflows nor underflows.
  void AddProduct(double x, double y) {
    if (x == 0 || y == 0) return;
    const double product = x * y;
    Add(std::fma(x, y, -product));
    Add(product);
  }

  int Sign() const { return count_ == 0 ? 0 : parts_[count_ - 1] > 0 ? 1 : -1; }

 private:
  std::array<double, 16> parts_{};  // each Add keeps at most one part more; 8 products add 16
  int count_ = 0;
};

int SignOf(double v) { return (v > 0) - (v < 0); }

// Each of the four differences, the two products and their difference round once, so the
// rounded determinant is off by at most (3ε + 16ε²)·(|left| + |right|), ε = 2⁻⁵³ (Shewchuk's
// bound for this form). In the documented range nothing underflows, so the bound holds.
constexpr double kEpsilon = 0x1p-53;
constexpr double kRoundedBound = (3 + 16 * kEpsilon) * kEpsilon;

// The determinant redone without rounding. Each difference is exactly its rounded value plus
// its rounding error, and the determinant the exact sum of the products of those parts (terms
// with an error of zero, as for nearby coordinates, cost nothing). Rarely needed: kept out of
// line so that the rounded test stays small.
[[gnu::noinline]] int ExactOrientation(double ax, double ay, double bx, double by, double cx,
                                       double cy) {
  double acx, acy, bcx, bcy, acx_error, acy_error, bcx_error, bcy_error;
  TwoSum(ax, -cx, acx, acx_error);
  TwoSum(ay, -cy, acy, acy_error);
  TwoSum(bx, -cx, bcx, bcx_error);
  TwoSum(by, -cy, bcy, bcy_error);
  ExactSum sum;
  sum.AddProduct(acx, bcy);
  sum.AddProduct(acx, bcy_error);
  sum.AddProduct(acx_error, bcy);
  sum.AddProduct(acx_error, bcy_error);
  sum.AddProduct(-acy, bcx);
  sum.AddProduct(-acy, bcx_error);
  sum.AddProduct(-acy_error, bcx);
  sum.AddProduct(-acy_error, bcx_error);
  return sum.Sign();
}

// The sign of det = (a − c) × (b − c) = (ax − cx)(by − cy) − (ay − cy)(bx − cx).
int Orientation(double ax, double ay, double bx, double by, double cx, double cy) {
  const double acx = ax - cx, acy = ay - cy, bcx = bx - cx, bcy = by - cy;
  // A rounded difference of two doubles is zero only when they are equal and otherwise has the
  // sign of the exact one, so the signs of both products are known exactly: unless they are the
  // same and not zero, they decide. Most tests on outlines drawn along the axes end here.
  const int left_sign = SignOf(acx) * SignOf(bcy), right_sign = SignOf(acy) * SignOf(bcx);
  if (left_sign != right_sign) return left_sign != 0 ? left_sign : -right_sign;
  if (left_sign == 0) return 0;

  const double left = acx * bcy, right = acy * bcx, det = left - right;
  const double bound = kRoundedBound * (std::abs(left) + std::abs(right));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return ExactOrientation(ax, ay, bx, by, cx, cy);  // too close to call in rounded arithmetic
}

}  // namespace

int OrientationSign(const Tcoord& a, const Tcoord& b, const Tcoord& c) {
  return Orientation(a.x, a.y, b.x, b.y, c.x, c.y);
}

}  // namespace detail

namespace {

using detail::Orientation;

// An edge cut by the sweep line, from its first point in sweep order to its last.
struct Segment {
  double x1, y1, x2, y2;
  int edge;
};

// The sweep's order of points: by x, then by y. It is the order in which a sweep line turned
// by an infinitesimal angle meets them, so no edge is parallel to the line, not even a
// vertical one, and "above" a segment means to the left of it going from its first point to
// its last.
bool SweepsBefore(const Tcoord& p, const Tcoord& q) {
  return p.x < q.x || (p.x == q.x && p.y < q.y);
}

// +1 when `added`, which starts at the current event point, runs above `e` just past that
// point, -1 below.
int PlaceOfNew(const Segment& added, const Segment& e) {
  if (added.edge == e.edge) return 0;
  int side = Orientation(e.x1, e.y1, e.x2, e.y2, added.x1, added.y1);  // where it starts
  if (side == 0)
    side = Orientation(e.x1, e.y1, e.x2, e.y2, added.x2, added.y2);  // on e: where it goes
  if (side == 0) side = added.edge < e.edge ? -1 : 1;                // along e
  return side;
}

// Shamos and Hoey's sweep: the edges that the sweep line cuts are kept in order from below, and
// two edges are tested whenever they become neighbours there. If no edge has crossed another
// before the sweep line, the order stays right, and the first crossing point is reached only
// after the crossing edges have been neighbours; so the sweep stops at a crossing if there is
// one. Touching and overlapping edges keep their order: they are ranked by where they leave a
// common point and, along a common line, by number.
//
// Cost: O(n log n) time and O(n) memory for every shape. The worst case is the edges cut by one
// line: a star with n/2 long spikes puts about n/2 of them into the ordered set at its middle,
// which costs only the log of that per step; a long thin polygon keeps a handful. The slowest
// comparisons are those of many vertices on one slanted line: nearly or exactly collinear
// points fall through to the exact sum, a few times dearer than the rounded test.
class CrossingSweep {
 public:
  explicit CrossingSweep(const std::vector<Tcoord>& closed_polygon)
      : points_(closed_polygon),
        n_(static_cast<int>(closed_polygon.size()) - 1),
        status_(Below{&inserting_}) {}
  CrossingSweep(const CrossingSweep&) = delete;  // the set's order points back into the sweep
  CrossingSweep& operator=(const CrossingSweep&) = delete;

  std::optional<EdgePair> Run() {
    if (n_ < 4) return std::nullopt;  // every pair of edges of a triangle is adjacent
    struct Vertex {
      double x, y;
      int index;
    };
    std::vector<Vertex> order(static_cast<size_t>(n_));
    for (int v = 0; v < n_; ++v) {
      const Tcoord& p = points_[v];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
      order[v] = {p.x, p.y, v};
    }
    std::sort(order.begin(), order.end(), [](const Vertex& a, const Vertex& b) {
      if (a.x != b.x) return a.x < b.x;
      if (a.y != b.y) return a.y < b.y;
      return a.index < b.index;
    });
    places_.resize(static_cast<size_t>(n_));

    for (size_t first = 0, last; first < order.size(); first = last) {
      // All vertices at one point are one event.
      last = first + 1;
      while (last < order.size() && order[last].x == order[first].x &&
             order[last].y == order[first].y)
        ++last;
      // Edges that end here leave first: a crossing at this point is then found between the
      // neighbours they leave behind, before an edge starting here comes between them.
      for (size_t k = first; k < last; ++k) {
        const int v = order[k].index;
        for (const int e : {Previous(v), v})
          if (SweepsBefore(Other(e, v), points_[v]))
            if (auto crossing = Remove(e)) return crossing;
      }
      for (size_t k = first; k < last; ++k) {
        const int v = order[k].index;
        for (const int e : {Previous(v), v})
          if (SweepsBefore(points_[v], Other(e, v)))
            if (auto crossing = Insert(e, points_[v], Other(e, v))) return crossing;
      }
    }
    return std::nullopt;
  }

 private:
  // Orders the segments cut by the sweep line from below, just past the current event point.
  // std::set compares only the segment being inserted, which starts at that point, with
  // segments already in place.
  struct Below {
    const int* inserting;
    bool operator()(const Segment& a, const Segment& b) const {
      return a.edge == *inserting ? PlaceOfNew(a, b) < 0 : PlaceOfNew(b, a) > 0;
    }
  };
  using Status = std::set<Segment, Below>;

  int Previous(int v) const { return v == 0 ? n_ - 1 : v - 1; }
  const Tcoord& Start(int e) const { return points_[e]; }
  const Tcoord& End(int e) const { return points_[e + 1 == n_ ? 0 : e + 1]; }
  // The end of edge e that is not vertex v (e is one of the two edges at v).
  const Tcoord& Other(int e, int v) const { return e == v ? End(e) : Start(e); }

  std::optional<EdgePair> Insert(int e, const Tcoord& from, const Tcoord& to) {
    inserting_ = e;
    const auto place = status_.insert({from.x, from.y, to.x, to.y, e}).first;
    inserting_ = -1;
    places_[e] = place;
    if (place != status_.begin())
      if (auto crossing = Check(std::prev(place)->edge, e)) return crossing;
    if (const auto above = std::next(place); above != status_.end()) return Check(e, above->edge);
    return std::nullopt;
  }

  std::optional<EdgePair> Remove(int e) {
    const auto place = places_[e];
    const auto above = std::next(place);
    const bool has_below = place != status_.begin();
    const auto below = has_below ? std::prev(place) : place;
    status_.erase(place);
    if (has_below && above != status_.end()) return Check(below->edge, above->edge);
    return std::nullopt;
  }

  // Edges e and f cross properly: each has the other's ends strictly on opposite sides.
  std::optional<EdgePair> Check(int e, int f) const {
    if (Previous(e) == f || Previous(f) == e) return std::nullopt;  // adjacent: never tested
    const Tcoord &a = Start(e), &b = End(e), &c = Start(f), &d = End(f);
    if (Orientation(a.x, a.y, b.x, b.y, c.x, c.y) * Orientation(a.x, a.y, b.x, b.y, d.x, d.y) >= 0)
      return std::nullopt;
    if (Orientation(c.x, c.y, d.x, d.y, a.x, a.y) * Orientation(c.x, c.y, d.x, d.y, b.x, b.y) >= 0)
      return std::nullopt;
    return EdgePair{std::min(e, f) + 1, std::max(e, f) + 1};
  }

  const std::vector<Tcoord>& points_;
  int n_;  // vertices, and edges
  int inserting_ = -1;
  Status status_;
  std::vector<Status::iterator> places_;  // where each edge cut by the sweep line sits
};

}  // namespace

std::optional<EdgePair> FindCrossingEdges(const std::vector<Tcoord>& closed_polygon) {
  return CrossingSweep(closed_polygon).Run();
}

}  // namespace flexiscan
