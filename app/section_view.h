// The drawing of the section in the window: the very picture the command line writes as SVG
// (the same shapes, colours, captions and key), laid out for the widget's size and painted
// with QPainter through Qt's SVG renderer, so that the two never differ.
#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "analysis/section_drawing.h"

class QSvgRenderer;

namespace flexiscan::app {

class SectionView : public QWidget {
  Q_OBJECT

 public:
  explicit SectionView(QWidget* parent = nullptr);
  ~SectionView() override;

  // The tables as read; the plane of the selected result, or none.
  void SetSection(std::shared_ptr<const DrawableSection> section);
  void SetPlane(const std::optional<StrainPlaneInput>& plane);
  const std::optional<StrainPlaneInput>& Plane() const { return plane_; }
  // The picture as an SVG file, for "Salvar desenho...".
  std::string Svg() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Draws anew for the widget's size, the section and the plane.
  void Redraw();

  std::shared_ptr<const DrawableSection> section_;
  std::optional<StrainPlaneInput> plane_;
  bool number_vertices_ = false;
  bool with_key_ = true;  // the context menu hides it to give the section the room
  std::string svg_;
  std::unique_ptr<QSvgRenderer> renderer_;
  bool stale_ = true;
};

}  // namespace flexiscan::app
