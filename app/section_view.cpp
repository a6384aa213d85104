/*
 * Paints the section by way of SVG text. The setters, the two menu actions and a resize only mark
 * the picture stale; the next paint event rebuilds it through Redraw, so several changes between
 * two paints cost one rebuild. Svg() hands out the text of the last rebuild.
 */
#include "app/section_view.h"

#include <algorithm>

#include <QAction>
#include <QPainter>
#include <QSvgRenderer>

#include "io/section_svg.h"

namespace flexiscan::app {

SectionView::SectionView(QWidget* parent)
    : QWidget(parent), renderer_(std::make_unique<QSvgRenderer>()) {
  setObjectName("SectionView");
  setMinimumSize(200, 160);
  // This attribute promises Qt that every pixel is painted here, hence the white fill in
  // paintEvent.
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* numbers = new QAction("Numerar vértices", this);
  numbers->setObjectName("ActionNumerarVertices");
  numbers->setCheckable(true);
  connect(numbers, &QAction::toggled, this, [this](bool on) {
    number_vertices_ = on;
    stale_ = true;
    update();
  });
  addAction(numbers);
  auto* key = new QAction("Mostrar legenda", this);
  key->setObjectName("ActionMostrarLegenda");
  key->setCheckable(true);
  key->setChecked(true);
  connect(key, &QAction::toggled, this, [this](bool on) {
    with_key_ = on;
    stale_ = true;
    update();
  });
  addAction(key);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Defined where QSvgRenderer is a complete type, which the unique_ptr needs to delete it.
SectionView::~SectionView() = default;

void SectionView::SetSection(std::shared_ptr<const DrawableSection> section) {
  section_ = std::move(section);
  stale_ = true;
  update();
}

void SectionView::SetPlane(const std::optional<StrainPlaneInput>& plane) {
  // Two empty planes are equal; the angles and strains are compared only when both planes exist,
  // so plane_ is never dereferenced empty.
  const bool same = plane_.has_value() == plane.has_value() &&
                    (!plane || (plane->Angulo == plane_->Angulo && plane->Eps1 == plane_->Eps1 &&
                                plane->Eps2 == plane_->Eps2));
  if (same) return;
  plane_ = plane;
  stale_ = true;
  update();
}

std::string SectionView::Svg() const { return svg_; }

void SectionView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stale_ = true;
}

void SectionView::Redraw() {
  stale_ = false;
  svg_.clear();
  if (!section_) {
    // Empty data leaves the renderer invalid, and paintEvent then stops at the white background.
    renderer_->load(QByteArray());
    return;
  }
  DrawingOptions options;
  options.number_vertices = number_vertices_;
  // One pixel of the widget is fine enough for every outline.
  options.pixel_size = SectionSvgPixelSize(section_->Bounds(), std::min(width(), height()));
  svg_ = RenderSectionSvg(DrawSection(*section_, plane_, options), width(), height(), with_key_);
  renderer_->load(QByteArray::fromStdString(svg_));
}

void SectionView::paintEvent(QPaintEvent*) {
  if (stale_) Redraw();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!renderer_->isValid()) return;
  renderer_->render(&painter, QRectF(rect()));
}

}  // namespace flexiscan::app
