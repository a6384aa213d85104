/*
 * Paints the About dialog's two illustrations from fixed shapes, reading no model. Each paintEvent
 * derives its positions from the widget's current size, so the drawings follow a resize. Qt's y
 * axis points down, so both flip the sign of y to draw upward values upward.
 */
#include "app/about_pictures.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/form_style.h"

namespace flexiscan::app {

namespace {

const QColor kConcrete(205, 205, 200);
// The alpha of 160 lets the concrete show through the compressed part.
const QColor kCompressed(235, 120, 90, 160);
const QColor kSteel(40, 40, 40);
const QColor kInk(30, 30, 30);

}  // namespace

void SectionPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);

  // A 20 × 40 section with a bar near each corner, as the program starts with.
  const double scale = (height() - 40) / 40.0;
  const QPointF centre(width() * 0.36, height() / 2.0);
  // Maps section coordinates to pixels. At a height of 220 the scale is 4.5, so y = 20 lands at
  // pixel 20 and y = -20 at 200, leaving a margin of 20 at each end.
  auto at = [&](double x, double y) { return centre + QPointF(x * scale, -y * scale); };
  const QPolygonF section{at(-10, -20), at(10, -20), at(10, 20), at(-10, 20)};

  p.setPen(QPen(kInk, 1.5));
  p.setBrush(kConcrete);
  p.drawPolygon(section);

  // The compressed part above an inclined neutral line.
  QPainterPath compressed;
  // The last two corners lie on the neutral line y = 6 - 0.4x, as do the ends of the dashed line
  // below (12.4 at x = -16, -0.4 at x = 16); change them together.
  compressed.addPolygon(QPolygonF{at(-10, 20), at(10, 20), at(10, 2), at(-10, 10)});
  p.fillPath(compressed, kCompressed);
  p.setPen(QPen(kInk, 1.2, Qt::DashLine));
  p.drawLine(at(-16, 12.4), at(16, -0.4));

  p.setPen(Qt::NoPen);
  p.setBrush(kSteel);
  for (const QPointF& bar : {at(-7, -17), at(7, -17), at(7, 17), at(-7, 17)}) {
    // The radius is in pixels and does not follow the scale.
    p.drawEllipse(bar, 4.5, 4.5);
  }

  // The strain diagram beside it: compression on top, tension at the bottom.
  const double x0 = width() * 0.72;
  const QPointF top = at(0, 20), bottom = at(0, -20);
  p.setPen(QPen(kInk, 1.2));
  p.drawLine(QPointF(x0, top.y()), QPointF(x0, bottom.y()));
  QPainterPath strains;
  strains.moveTo(x0, top.y());
  strains.lineTo(x0 + 0.10 * width(), top.y());
  // Crosses the axis 0.10 / 0.26, about 38 %, of the way down, where the strain changes sign.
  strains.lineTo(x0 - 0.16 * width(), bottom.y());
  strains.lineTo(x0, bottom.y());
  strains.closeSubpath();
  p.setBrush(QColor(90, 130, 200, 110));
  p.drawPath(strains);

  p.setFont(FormFont(12));
  p.setPen(kInk);
  p.drawText(QPointF(x0 + 0.10 * width() + 4, top.y() + 12), QStringLiteral("ε1"));
  p.drawText(QPointF(x0 - 0.16 * width() - 22, bottom.y() - 4), QStringLiteral("ε2"));
}

void EnvelopePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);

  const QPointF centre(width() / 2.0, height() / 2.0);
  const double rx = width() * 0.36, ry = height() * 0.38;
  p.setPen(QPen(QColor(150, 150, 150), 1));
  p.drawLine(QPointF(12, centre.y()), QPointF(width() - 12, centre.y()));
  p.drawLine(QPointF(centre.x(), 8), QPointF(centre.x(), height() - 8));

  // A rounded, slightly flattened envelope like the one of a rectangular section.
  QPolygonF envelope;
  // Includes 360 because drawPolyline does not close the curve; the last point must fall on the
  // first.
  for (int degrees = 0; degrees <= 360; degrees += 3) {
    const double t = degrees * 3.141592653589793 / 180;
    const double c = std::cos(t), s = std::sin(t);
    // Radius of the curve |x|³ + |y|³ = 1: 1 on the axes and about 1.12 at 45°, which gives the
    // bulging corners. Sine and cosine are never both zero, so the division is defined.
    const double r = 1 / std::pow(std::pow(std::abs(c), 3) + std::pow(std::abs(s), 3), 1 / 3.0);
    envelope << centre + QPointF(rx * r * c * 0.8, -ry * r * s * 0.8);
  }
  p.setPen(QPen(Qt::red, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(envelope);
  p.setBrush(Qt::red);
  // At 0.35 and 0.25 of the radii the dot lies inside the curve, which meets the axes at 0.8.
  p.drawEllipse(centre + QPointF(rx * 0.35, -ry * 0.25), 3, 3);

  p.setFont(FormFont(12));
  p.setPen(kInk);
  p.drawText(QPointF(width() - 70, centre.y() - 6), QStringLiteral("Md,xx"));
  p.drawText(QPointF(centre.x() + 6, 20), QStringLiteral("Md,yy"));
}

}  // namespace flexiscan::app
