// A picture as plain shapes in model coordinates (cm, y pointing up), each with the role it
// plays. Whoever paints it (the window, the SVG writer) chooses the pen, brush and font of
// every role in one place of its own; shapes are painted in the order they are listed.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace flexiscan {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// What a shape stands for.
enum class ShapeRole {
  Section,         // the concrete polygon: filled; unfilled, its outline again on top
  CompressedZone,  // the part of the section where the strain is positive
  CrackArea,       // the concrete Acr around a bar (NBR crack check), and the bar's label
  Axis,            // the centroidal axes and their names
  Centroid,        // marker and coordinates of the centroid
  NeutralLine,     // zero strain
  EpsC2Line,       // the strain at which the concrete reaches its plateau
  Bar,             // passive bar, a circle of its area
  YieldedBar,      // passive bar with |ε| ≥ εyd
  Tendon,          // tendon, a circle of its area
  YieldedTendon,   // tendon in tension beyond its yield strain
  CrossingEdge,    // an edge that crosses another one
  VertexNumber,    // row number of a polygon vertex
  ScaleBar,        // the scale bar and its length
  Legend,          // caption: the strain plane
  Message,         // caption: why the analyses refuse the section
};

// A short name of the role for a key of the picture ("" for roles a key leaves out).
const char* RoleName(ShapeRole role);

// Closed; `filled` false strokes the outline alone.
struct PolygonShape {
  ShapeRole role = ShapeRole::Section;
  std::vector<Point> points;
  bool filled = true;
};

struct PolylineShape {
  ShapeRole role = ShapeRole::Axis;
  std::vector<Point> points;
};

struct CircleShape {
  ShapeRole role = ShapeRole::Bar;
  Point centre;
  double radius = 0;  // cm
};

// A symbol of a fixed size on screen, whatever the zoom.
struct MarkerShape {
  ShapeRole role = ShapeRole::Centroid;
  Point at;
};

// The side of `at` where the text stands, a few pixels away from it (Centre: centred on it).
enum class TextSide {
  Centre,
  Above,
  Below,
  Left,
  Right,
  AboveLeft,
  AboveRight,
  BelowLeft,
  BelowRight
};

// A text of a fixed size on screen.
struct LabelShape {
  ShapeRole role = ShapeRole::VertexNumber;
  Point at;
  std::string text;
  TextSide side = TextSide::Centre;
};

using Shape = std::variant<PolygonShape, PolylineShape, CircleShape, MarkerShape, LabelShape>;

// A line of text that belongs to the picture rather than to a place in it (the strain plane,
// a refusal): painted in a corner, one line after the other.
struct Caption {
  ShapeRole role = ShapeRole::Legend;
  std::string text;
};

struct BoundingBox {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool empty = true;

  void Include(Point p);
  void Include(const BoundingBox& other);
  double Width() const { return empty ? 0 : max_x - min_x; }
  double Height() const { return empty ? 0 : max_y - min_y; }
  // Grown by `margin` on every side.
  BoundingBox Enlarged(double margin) const;
};

BoundingBox BoundsOf(std::span<const Point> points);
// Polygons, polylines, circles (with their radius) and the anchor points of markers and labels,
// whose size on screen no model box can hold.
BoundingBox BoundsOf(const Shape& shape);

struct SectionDrawing {
  std::vector<Shape> shapes;  // in painting order
  std::vector<Caption> captions;
  BoundingBox bounds;  // of the shapes
};

// The positions of `points` worth drawing at `pixel_size` (model units per pixel): a point
// closer than a pixel to the point kept before it is dropped, except the first one and the
// points of least and greatest x and y, so that the shape keeps its extent. A pixel size of 0
// (or less) keeps every point. O(n).
// `points` is any contiguous range of points with members x and y (Point, Tcoord).
template <typename Points>
std::vector<std::size_t> PixelSimplifiedIndices(const Points& points, double pixel_size);
std::vector<Point> SimplifyForPixels(std::span<const Point> points, double pixel_size);

// The part of the polygon `polygon` (closed, its first vertex not repeated) where
// a·x + b·y + c ≥ 0, by Sutherland–Hodgman: right for any simple polygon, convex or not; where
// the half-plane cuts it in several pieces they come joined by edges along the boundary line,
// which enclose no area.
std::vector<Point> ClipToHalfPlane(std::span<const Point> polygon, double a, double b, double c);

struct Segment {
  Point from, to;
};

// The part of the line a·x + b·y + c = 0 inside `box`; nothing when it misses the box or
// (a, b) is not a direction.
std::optional<Segment> ClipLineToBox(double a, double b, double c, const BoundingBox& box);

template <typename Points>
std::vector<std::size_t> PixelSimplifiedIndices(const Points& points, double pixel_size) {
  const std::size_t n = std::size(points);
  std::vector<std::size_t> kept;
  if (!(pixel_size > 0) || n <= 3) {
    kept.resize(n);
    for (std::size_t i = 0; i < n; ++i) kept[i] = i;
    return kept;
  }
  std::size_t least_x = 0, greatest_x = 0, least_y = 0, greatest_y = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (points[i].x < points[least_x].x) least_x = i;
    if (points[i].x > points[greatest_x].x) greatest_x = i;
    if (points[i].y < points[least_y].y) least_y = i;
    if (points[i].y > points[greatest_y].y) greatest_y = i;
  }
  const double limit = pixel_size * pixel_size;
  kept.push_back(0);
  double last_x = points[0].x, last_y = points[0].y;
  for (std::size_t i = 1; i < n; ++i) {
    const double dx = points[i].x - last_x, dy = points[i].y - last_y;
    const bool extreme = i == least_x || i == greatest_x || i == least_y || i == greatest_y;
    if (extreme || dx * dx + dy * dy >= limit) {
      kept.push_back(i);
      last_x = points[i].x;
      last_y = points[i].y;
    }
  }
  return kept;
}

}  // namespace flexiscan
