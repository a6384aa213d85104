/*
 * Measures the shapes of a picture and cuts or thins their points. Boxes start empty and grow by
 * including points; the empty flag, not the zero coordinates, tells whether a box holds anything,
 * and ClipLineToBox refuses a box by the same flag. The functions that thin or clip points leave
 * their input unchanged and return new points.
 */
#include "geometry/drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace flexiscan {

const char* RoleName(ShapeRole role) {
  switch (role) {
    case ShapeRole::CompressedZone: return "zona comprimida";
    case ShapeRole::CrackArea: return "Acr";
    case ShapeRole::Centroid: return "centro de gravidade";
    case ShapeRole::NeutralLine: return "linha neutra";
    case ShapeRole::EpsC2Line: return "ε = εc2";
    case ShapeRole::Bar: return "barra";
    case ShapeRole::YieldedBar: return "barra escoando";
    case ShapeRole::Tendon: return "cabo";
    case ShapeRole::YieldedTendon: return "cabo escoando";
    case ShapeRole::CrossingEdge: return "arestas que se cruzam";
    default: return "";
  }
}

// The first point sets all four limits. Without this case the zero defaults would act as a point:
// a lone (5, 7) would give a box from 0 to 5 by 0 to 7.
void BoundingBox::Include(Point p) {
  if (empty) {
    min_x = max_x = p.x;
    min_y = max_y = p.y;
    empty = false;
    return;
  }
  min_x = std::min(min_x, p.x);
  max_x = std::max(max_x, p.x);
  min_y = std::min(min_y, p.y);
  max_y = std::max(max_y, p.y);
}

// Two opposite corners cover the whole of the other box. An empty one is skipped, or its zeros
// would pull the origin in.
void BoundingBox::Include(const BoundingBox& other) {
  if (other.empty) return;
  Include(Point{other.min_x, other.min_y});
  Include(Point{other.max_x, other.max_y});
}

BoundingBox BoundingBox::Enlarged(double margin) const {
  if (empty) return *this;
  return {min_x - margin, min_y - margin, max_x + margin, max_y + margin, false};
}

BoundingBox BoundsOf(std::span<const Point> points) {
  BoundingBox box;
  for (const Point& p : points) box.Include(p);
  return box;
}

BoundingBox BoundsOf(const Shape& shape) {
  struct Visitor {
    BoundingBox operator()(const PolygonShape& s) const { return BoundsOf(s.points); }
    BoundingBox operator()(const PolylineShape& s) const { return BoundsOf(s.points); }
    BoundingBox operator()(const CircleShape& s) const {
      BoundingBox box;
      box.Include(s.centre);
      return box.Enlarged(s.radius);
    }
    BoundingBox operator()(const MarkerShape& s) const {
      BoundingBox box;
      box.Include(s.at);
      return box;
    }
    BoundingBox operator()(const LabelShape& s) const {
      BoundingBox box;
      box.Include(s.at);
      return box;
    }
  };
  return std::visit(Visitor{}, shape);
}

std::vector<Point> SimplifyForPixels(std::span<const Point> points, double pixel_size) {
  // The negated test also sends a NaN pixel size here, where every point is kept.
  if (!(pixel_size > 0)) return {points.begin(), points.end()};
  const std::vector<std::size_t> kept = PixelSimplifiedIndices(points, pixel_size);
  std::vector<Point> simplified;
  simplified.reserve(kept.size());
  for (std::size_t i : kept) simplified.push_back(points[i]);
  return simplified;
}

std::vector<Point> ClipToHalfPlane(std::span<const Point> polygon, double a, double b, double c) {
  std::vector<Point> clipped;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = polygon[i], q = polygon[i + 1 == n ? 0 : i + 1];
    const double fp = a * p.x + b * p.y + c, fq = a * q.x + b * q.y + c;
    if (fp >= 0) clipped.push_back(p);
    // Strictly on opposite sides: a vertex on the line is kept as itself, never twice.
    if ((fp > 0 && fq < 0) || (fp < 0 && fq > 0)) {
      // The signs differ, so the divisor is not zero: fp = 3 and fq = -1 put the cut at t = 0.75
      // of the way from p to q.
      const double t = fp / (fp - fq);
      clipped.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
  }
  return clipped;
}

std::optional<Segment> ClipLineToBox(double a, double b, double c, const BoundingBox& box) {
  const double norm2 = a * a + b * b;
  if (box.empty || !(norm2 > 0) || !std::isfinite(norm2) || !std::isfinite(c)) return std::nullopt;
  // From the foot of the box's centre on the line, along the line (Liang–Barsky).
  const Point centre{(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
  // k counts the steps of (a, b) from the line to the centre. For x = 3 (a = 1, b = 0, c = -3) and
  // a box from 0 to 10 both ways, k = 2, the foot is (3, 5), d is (0, 1) and t runs from -5 to 5.
  const double k = (a * centre.x + b * centre.y + c) / norm2;
  const Point foot{centre.x - k * a, centre.y - k * b};
  const Point d{-b, a};
  double t0 = -HUGE_VAL, t1 = HUGE_VAL;
  auto limit = [&](double delta, double low, double high) {
    // A line parallel to these two sides lies between them all along or not at all, so it sets no
    // limit on t and must not be divided by.
    if (delta == 0) return low <= 0 && 0 <= high;
    double ta = low / delta, tb = high / delta;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
  };
  if (!limit(d.x, box.min_x - foot.x, box.max_x - foot.x)) return std::nullopt;
  if (!limit(d.y, box.min_y - foot.y, box.max_y - foot.y)) return std::nullopt;
  // A line that only touches a corner leaves t0 equal to t1 and counts as a miss.
  if (!(t0 < t1)) return std::nullopt;
  return Segment{{foot.x + t0 * d.x, foot.y + t0 * d.y}, {foot.x + t1 * d.x, foot.y + t1 * d.y}};
}

}  // namespace flexiscan
