// The ultimate interaction surface in three dimensions: the closed mesh, its rings of equal N,
// the load combinations as points coloured by verdict and the envelope of the ELU tab at its
// Nd. Painted with QPainter alone (an orthographic view, the triangles sorted back to front and
// shaded by a fixed light), so it needs no OpenGL context and shows wherever the window does.
// Drag to turn it, wheel to zoom, double-click to return to the first view.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "io/surface_export.h"

class QPainter;

namespace flexiscan::app {

// The colours of the combinations' points, by verdict.
inline constexpr QRgb kCombinationPasses = 0xff2e8b57;
inline constexpr QRgb kCombinationFails = 0xffd62728;
inline constexpr QRgb kCombinationUnchecked = 0xff9a9a9a;

class SurfaceView : public QWidget {
  Q_OBJECT

 public:
  // A point to show with the surface: (Mxx, Myy, N) in kN.cm and kN.
  struct Marker {
    std::array<double, 3> at{};
    QColor colour;
  };
  // The envelope at one axial force: (Mxx, Myy) points, drawn closed.
  struct Slice {
    double N = 0;
    std::vector<std::array<double, 2>> ring;
  };

  explicit SurfaceView(QWidget* parent = nullptr);

  // `rings`: each level's points between the caps, as drawn lines.
  void SetSurface(SurfaceMesh mesh, std::vector<std::vector<std::array<double, 3>>> rings);
  void SetMarkers(std::vector<Marker> markers);
  void SetSlice(std::optional<Slice> slice);
  bool HasSurface() const { return !mesh_.triangles.empty(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The axes as dashed lines behind the scene, or their names and end values on top of it.
  void DrawAxes(QPainter& painter, bool labels) const;
  // The surface's triangles, the rings, the ELU tab's envelope and the combinations, far to
  // near.
  void DrawScene(QPainter& painter) const;
  // The key, top left.
  void DrawKey(QPainter& painter) const;
  void ResetView();
  // Scales of the data: moments over their largest magnitude, N over its range, to about ±1.
  void FitScales();
  std::array<double, 3> Normalised(const std::array<double, 3>& p) const;

  SurfaceMesh mesh_;
  std::vector<std::vector<std::array<double, 3>>> rings_;
  std::vector<Marker> markers_;
  std::optional<Slice> slice_;
  double moment_scale_ = 1, n_middle_ = 0, n_half_range_ = 1;
  double n_min_ = 0, n_max_ = 0;
  double yaw_ = 0, pitch_ = 0, zoom_ = 1;  // degrees, degrees, times
  QPoint drag_from_;
};

}  // namespace flexiscan::app
