// The chart beside the section drawing: the envelope of a tab's run with its design point (and
// a checked combination's resisting point and ray), or the moment-curvature curve; its
// captions, the design point's verdict under it, the values under the mouse and "Salvar
// gráfico..." on a right click. The envelope keeps equal scales on both axes at every size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QRectF>
#include <QWidget>

#include "model/chart_form.h"

class QChart;
class QChartView;
class QFileDialog;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace flexiscan::app {

// What the chart shows.
struct ChartContent {
  std::vector<ChartPoint> line, points, ray, resisting;
  bool point_out = false;  // the design point lies outside the envelope
  std::string x_title, y_sup, y_inf;
  bool operator==(const ChartContent&) const = default;
};

// The chart of the form's series and captions.
ChartContent ChartOf(const ChartForm& chart);

class ChartPanel : public QWidget {
 public:
  explicit ChartPanel(std::function<void(const QString&)> report_error);

  // Draws `content`; greyed when it no longer matches the input.
  void Show(const ChartContent& content, bool out_of_date);
  const ChartContent& Shown() const { return shown_; }
  // The verdict line under the envelope: its text, shown or not, green inside, red outside.
  QLabel* VerdictLabel() const { return verdict_; }
  void ShowVerdict(bool shown, bool inside);
  void SetOutOfDate(bool out_of_date) { Colour(out_of_date); }
  void SetDecimalSeparator(char separator) { separator_ = separator; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSeries();
  void BuildAxes();
  void BuildCaptions();
  bool ShowsCurve() const;
  void Colour(bool out_of_date);
  // The envelope with equal scales on both axes and tight limits; the moment-curvature curve
  // from zero to its end. Redone when the chart changes size.
  void FitAxes();
  void ShowReadout(const QPoint& position);
  void SaveClick();

  std::function<void(const QString&)> report_error_;
  char separator_ = '.';
  ChartContent shown_;
  QChart* Chart1 = nullptr;
  QChartView* chart_view_ = nullptr;
  QLineSeries *Serie1 = nullptr, *SerieRaio = nullptr;
  QScatterSeries *SeriePonto = nullptr, *SerieResistente = nullptr;
  QValueAxis *axis_x_ = nullptr, *axis_y_ = nullptr;
  QLabel *y_sup_ = nullptr, *y_inf_ = nullptr, *x_ = nullptr;
  QLabel* readout_ = nullptr;  // the values under the mouse
  QLabel* verdict_ = nullptr;  // LabelPontoCalculo
  QFileDialog* DlgChartSave = nullptr;
  // Fits left to make after the plot area moved under a fit (its tick labels took another
  // width): bounded, so that the two cannot chase each other.
  int follow_up_fits_ = 0;
  QRectF fitted_plot_;
  bool fitting_axes_ = false;
};

}  // namespace flexiscan::app
