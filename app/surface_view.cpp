/*
 * Draws a triangle mesh with its rings, one slice and coloured markers as a turnable orthographic
 * picture. The setters store data and ask for a repaint; SetSurface also refits the scales, which
 * Normalised then applies to everything drawn. On each paint the stored data are projected anew
 * through a Camera made from the yaw, pitch and zoom, the one state the mouse changes. The
 * painting order matters: dashed axes, the scene sorted by depth, the axes' texts, then the key.
 */
#include "app/surface_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/form_style.h"
#include "model/number_text.h"

namespace flexiscan::app {

namespace {

constexpr double kFirstYaw = -35, kFirstPitch = 22;
const QColor kSurfaceColour(70, 120, 180);
const QColor kRingColour(30, 60, 110, 110);
const QColor kSliceColour(240, 120, 20);
const QColor kAxisColour(60, 60, 60);

using Vec = std::array<double, 3>;

Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The result is perpendicular to both, and zero when they are parallel or one is null, so
// DrawScene must check its length before dividing.
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The view: a turn about the vertical N axis, then a tilt towards the viewer. In view
// coordinates x runs right, y away from the viewer (the depth) and z up.
struct Camera {
  double cos_yaw, sin_yaw, cos_pitch, sin_pitch;
  double scale;    // px per normalised unit
  QPointF centre;  // px

  Camera(double yaw, double pitch, double zoom, const QSize& size) {
    const double to_radians = std::numbers::pi / 180;
    cos_yaw = std::cos(yaw * to_radians);
    sin_yaw = std::sin(yaw * to_radians);
    cos_pitch = std::cos(pitch * to_radians);
    sin_pitch = std::sin(pitch * to_radians);
    // In a 600 x 500 widget at zoom 1 this gives 0.36 * 500 = 180 px per unit. The smaller side
    // decides, so widening the window alone does not enlarge the drawing.
    scale = zoom * 0.36 * std::min(size.width(), size.height());
    centre = QPointF(size.width() / 2.0, size.height() / 2.0 + 10);
  }
  // With a positive pitch the scene is seen from above: at 22 degrees the point (0, 0, 1) goes to
  // depth -0.37 and height 0.93, so the top leans towards the viewer.
  Vec View(const Vec& p) const {
    const double x = p[0] * cos_yaw - p[1] * sin_yaw;
    const double y = p[0] * sin_yaw + p[1] * cos_yaw;
    return {x, y * cos_pitch - p[2] * sin_pitch, y * sin_pitch + p[2] * cos_pitch};
  }
  // Leaving out the depth makes the view orthographic. Height is subtracted because Qt's y grows
  // downwards.
  QPointF Screen(const Vec& view) const {
    return {centre.x() + scale * view[0], centre.y() - scale * view[2]};
  }
};

// What the painter's algorithm sorts: a triangle, a line or a marker, at its mean depth.
struct Item {
  enum Kind { Triangle, Line, Marker } kind;
  double depth;
  // A triangle fills all three points, a line the first two and a marker the first.
  std::array<QPointF, 3> points;
  QColor colour;
  double width = 1;
};

// A value at the end of an axis: whole units where it is large, never in E notation.
QString Rounded(double value) {
  // The test takes the magnitude, so -1234.56 gives "-1235" just as 1234.56 gives "1235".
  if (std::abs(value) >= 100) return QString::number(std::round(value), 'f', 0);
  return QString::fromStdString(FormatGeneral(value, 4, '.'));
}

}  // namespace

SurfaceView::SurfaceView(QWidget* parent) : QWidget(parent) {
  setObjectName("SurfaceView");
  setMinimumSize(240, 200);
  // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::OpenHandCursor);
  ResetView();
}

void SurfaceView::ResetView() {
  yaw_ = kFirstYaw;
  pitch_ = kFirstPitch;
  zoom_ = 1;
  update();
}

// The mesh must be in place before FitScales reads it. Markers and slice stay as they were and are
// drawn at the new scales; the rings have no say in the scales.
void SurfaceView::SetSurface(SurfaceMesh mesh,
                             std::vector<std::vector<std::array<double, 3>>> rings) {
  mesh_ = std::move(mesh);
  rings_ = std::move(rings);
  FitScales();
  update();
}

void SurfaceView::SetMarkers(std::vector<Marker> markers) {
  markers_ = std::move(markers);
  update();
}

void SurfaceView::SetSlice(std::optional<Slice> slice) {
  slice_ = std::move(slice);
  update();
}

// Both moments share one scale, so their proportions stay true. A mesh with N from -500 to 3000
// gives a middle of 1250 and a half range of 1750.
void SurfaceView::FitScales() {
  double moments = 0;
  // Starting from opposite infinities lets the first vertex set both ends. Without vertices they
  // stay infinite; paintEvent returns before the axes use them when there are no triangles.
  n_min_ = HUGE_VAL;
  n_max_ = -HUGE_VAL;
  for (const Vec& v : mesh_.vertices) {
    moments = std::max({moments, std::abs(v[0]), std::abs(v[1])});
    n_min_ = std::min(n_min_, v[2]);
    n_max_ = std::max(n_max_, v[2]);
  }
  // The fallbacks of 1, here and for the N range, keep Normalised from dividing by zero on data
  // without extent.
  moment_scale_ = moments > 0 ? moments : 1;
  n_middle_ = mesh_.vertices.empty() ? 0 : (n_min_ + n_max_) / 2;
  n_half_range_ = n_max_ > n_min_ ? (n_max_ - n_min_) / 2 : 1;
}

// For N from -500 to 3000 the ends land at -1.2 and 1.2, and the moments of the mesh within ±1.
// Nothing is clamped: a marker beyond the surface is drawn beyond it.
Vec SurfaceView::Normalised(const Vec& p) const {
  // N stands a little taller than the moments are wide: the surface reads as a column.
  return {p[0] / moment_scale_, p[1] / moment_scale_, 1.2 * (p[2] - n_middle_) / n_half_range_};
}

void SurfaceView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setFont(FormFont(9));
  if (mesh_.triangles.empty()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(rect(), Qt::AlignCenter,
                     "Calcule a superfície para vê-la aqui.");
    return;
  }
  DrawAxes(painter, false);
  DrawScene(painter);
  DrawAxes(painter, true);
  DrawKey(painter);
  painter.setPen(Qt::darkGray);
  // The hint top right, clear of the axes' labels.
  painter.drawText(QRectF(rect().adjusted(8, 6, -8, 0)), Qt::AlignRight | Qt::AlignTop,
                   "Arraste para girar, role para aproximar; duplo clique volta à vista inicial.");
}

void SurfaceView::DrawAxes(QPainter& painter, bool labels) const {
  const Camera camera(yaw_, pitch_, zoom_, size());
  auto view = [&](const Vec& data) { return camera.View(Normalised(data)); };
  // The axes, behind everything: Mxx and Myy across N = 0, N along Mxx = Myy = 0.
  const double n_zero = std::clamp(0.0, n_min_, n_max_);
  // When the surface does not reach N = 0, the moment axes move to its nearer end: for N from 200
  // to 3000 they cross at 200.
  struct Axis {
    // The ends are in data units and still pass through Normalised. For N from -500 to 3000 the
    // axis runs from -675 to 3175, which is ±1.32 in the view; the texts give the surface's own
    // extremes instead.
    Vec from, to;
    QString name;
    QString low, high;
  } axes[] = {{{-1.15 * moment_scale_, 0, n_zero}, {1.15 * moment_scale_, 0, n_zero},
               "Mxx (kN.cm)", Rounded(-moment_scale_), Rounded(moment_scale_)},
              {{0, -1.15 * moment_scale_, n_zero}, {0, 1.15 * moment_scale_, n_zero},
               "Myy (kN.cm)", Rounded(-moment_scale_), Rounded(moment_scale_)},
              {{0, 0, n_min_ - 0.1 * n_half_range_}, {0, 0, n_max_ + 0.1 * n_half_range_},
               "N (kN)", Rounded(n_min_), Rounded(n_max_)}};
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (!labels) {
    painter.setPen(QPen(kAxisColour, 1, Qt::DashLine));
    for (const Axis& axis : axes)
      painter.drawLine(camera.Screen(view(axis.from)), camera.Screen(view(axis.to)));
    return;
  }
  // The names and end values, on top of the scene.
  painter.setPen(kAxisColour);
  for (const Axis& axis : axes) {
    const QPointF end = camera.Screen(view(axis.to));
    const QPointF start = camera.Screen(view(axis.from));
    painter.setFont(FormFont(10));
    painter.drawText(end + QPointF(4, -4), axis.name + "  " + axis.high);
    painter.setFont(FormFont(9));
    painter.drawText(start + QPointF(4, 12), axis.low);
  }

}

void SurfaceView::DrawScene(QPainter& painter) const {
  const Camera camera(yaw_, pitch_, zoom_, size());
  auto view = [&](const Vec& data) { return camera.View(Normalised(data)); };
  // The scene, far to near.
  std::vector<Item> items;
  items.reserve(mesh_.triangles.size() + 64);
  std::vector<Vec> seen(mesh_.vertices.size());
  // Neighbouring triangles share vertices, so each vertex is projected once here and looked up by
  // index below.
  for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = view(mesh_.vertices[i]);
  // The direction is in view coordinates, like the normals taken from `seen`, so the light stays
  // with the viewer while the surface turns.
  const Vec light = {-0.35, -0.75, 0.55};
  const double light_length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
  for (const auto& t : mesh_.triangles) {
    const Vec &a = seen[t[0]], &b = seen[t[1]], &c = seen[t[2]];
    const Vec normal = Cross(Minus(b, a), Minus(c, a));
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A triangle without area has no normal; it keeps this middle value instead of dividing by
    // zero. For the others the absolute value makes the order of their corners irrelevant.
    double lit = 0.5;
    if (length > 0)
      lit = std::abs(normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2]) /
            (length * light_length);
    const double shade = 0.45 + 0.55 * lit;
    // Full light (shade 1) keeps the base colour 70, 120, 180; the darkest shade, 0.45, mixes in
    // grey and gives 80, 103, 130. Alpha 150 lets the rings and faces behind show through.
    QColor colour(static_cast<int>(kSurfaceColour.red() * shade + 255 * (1 - shade) * 0.35),
                  static_cast<int>(kSurfaceColour.green() * shade + 255 * (1 - shade) * 0.35),
                  static_cast<int>(kSurfaceColour.blue() * shade + 255 * (1 - shade) * 0.35), 150);
    items.push_back({Item::Triangle, (a[1] + b[1] + c[1]) / 3,
                     {camera.Screen(a), camera.Screen(b), camera.Screen(c)}, colour});
  }
  // Takes data coordinates and projects them itself, so rings and slice need no preparation.
  // Subtracting from the depth moves a line towards the viewer, after its triangle in the sort.
  auto add_line = [&](const Vec& from, const Vec& to, const QColor& colour, double width) {
    const Vec a = view(from), b = view(to);
    // A line on the surface sorts just in front of it.
    items.push_back({Item::Line, (a[1] + b[1]) / 2 - 1e-3, {camera.Screen(a), camera.Screen(b)},
                     colour, width});
  };
  // The modulo closes each ring: with 4 points, i = 3 joins point 3 to point 0. An empty ring adds
  // nothing.
  for (const auto& ring : rings_)
    for (std::size_t i = 0; i < ring.size(); ++i)
      add_line(ring[i], ring[(i + 1) % ring.size()], kRingColour, 0.8);
  if (slice_) {
    const auto& ring = slice_->ring;
    // The slice holds moments only; its single N lifts every point to the same level.
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const auto& p = ring[i];
      const auto& q = ring[(i + 1) % ring.size()];
      add_line({p[0], p[1], slice_->N}, {q[0], q[1], slice_->N}, kSliceColour, 2.6);
    }
  }
  // The offset is twice that of the lines, so a marker lying on a ring is painted over it.
  for (const Marker& marker : markers_) {
    const Vec at = view(marker.at);
    items.push_back({Item::Marker, at[1] - 2e-3, {camera.Screen(at)}, marker.colour});
  }
  // Larger depth is farther away, so it comes first and nearer items cover it.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });

  for (const Item& item : items) {
    // The kinds come mixed after the sort, so each case sets again the painter state it depends
    // on.
    switch (item.kind) {
      case Item::Triangle:
        // Without antialiasing, so that neighbouring triangles leave no seams.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.colour);
        painter.drawPolygon(item.points.data(), 3);
        break;
      case Item::Line:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(item.colour, item.width));
        painter.drawLine(item.points[0], item.points[1]);
        break;
      case Item::Marker:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(item.colour);
        painter.drawEllipse(item.points[0], 4.5, 4.5);
        break;
    }
  }

}

// Verdicts are recognised by the marker's colour alone. A marker in a colour other than the three
// constants is drawn in the scene but gets no row here.
void SurfaceView::DrawKey(QPainter& painter) const {
  // The key, top left.
  struct KeyLine {
    QColor colour;
    QString text;
    bool line;
  };
  std::vector<KeyLine> key = {{kSurfaceColour, "Superfície de interação (ELU)", false}};
  if (slice_)
    key.push_back({kSliceColour, "Envoltória da aba ELU, Nd = " + Rounded(slice_->N) + " kN", true});
  bool passes = false, fails = false, unchecked = false;
  for (const Marker& marker : markers_) {
    passes |= marker.colour == QColor(kCombinationPasses);
    fails |= marker.colour == QColor(kCombinationFails);
    unchecked |= marker.colour == QColor(kCombinationUnchecked);
  }
  if (passes) key.push_back({QColor(kCombinationPasses), "Combinação verificada", false});
  if (fails) key.push_back({QColor(kCombinationFails), "Combinação não verificada", false});
  if (unchecked) key.push_back({QColor(kCombinationUnchecked), "Combinação sem verificação", false});
  painter.setFont(FormFont(9));
  // This is the text's baseline. Rows follow 17 px apart, at 16, 33, 50, and the sample sits 4 px
  // higher, level with the middle of the letters.
  int y = 16;
  for (const KeyLine& line : key) {
    if (line.line) {
      painter.setPen(QPen(line.colour, 2.6));
      painter.drawLine(QPointF(10, y - 4), QPointF(24, y - 4));
    } else {
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(line.colour);
      painter.drawEllipse(QPointF(17, y - 4), 4.5, 4.5);
    }
    painter.setPen(Qt::black);
    painter.drawText(QPointF(30, y), line.text);
    y += 17;
  }
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
  drag_from_ = event->position().toPoint();
  setCursor(Qt::ClosedHandCursor);
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Half a degree per pixel: 100 px to the right turns the surface by 50 degrees. Yaw needs no
  // limit, since sine and cosine repeat.
  yaw_ += 0.5 * (at.x() - drag_from_.x());
  // The tilt stops just short of straight up or down, so the surface cannot be turned over.
  // Movement past the limit is dropped, and dragging back responds at once.
  pitch_ = std::clamp(pitch_ + 0.5 * (at.y() - drag_from_.y()), -89.0, 89.0);
  // Each move counts from the previous one; without this the whole drag would be added again at
  // every event.
  drag_from_ = at;
  update();
}

void SurfaceView::mouseReleaseEvent(QMouseEvent*) { setCursor(Qt::OpenHandCursor); }

void SurfaceView::mouseDoubleClickEvent(QMouseEvent*) { ResetView(); }

void SurfaceView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 units, so one notch zooms by 1.15 and two by 1.32. The exponent
  // makes a notch back undo a notch forward, within the limits.
  zoom_ = std::clamp(zoom_ * std::pow(1.15, event->angleDelta().y() / 120.0), 0.3, 8.0);
  update();
}

}  // namespace flexiscan::app
