/*
 * Draws either an envelope of moments or a moment-curvature curve in one QChart and keeps its axes
 * fitted. Show stores the content in shown_, and the colouring, the fitting and the mouse readout
 * all work from that copy. FitAxes computes the ranges from the data and the plot area; because
 * new tick labels can change that area, a counter, follow_up_fits_, allows a limited number of
 * repeats. The series, axes and view are built once in the constructor and only refilled
 * afterwards. Saving renders the view into memory and then writes the file in one step.
 */
#include "app/chart_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTimer>
#include <QValueAxis>

#include "app/file_dialogs.h"
#include "app/form_style.h"
#include "io/text_file.h"
#include "model/number_text.h"
#include "tabs/moment_curvature_tab.h"

namespace flexiscan::app {

namespace {

const QColor kDesignPoint(20, 60, 170), kFailingPoint(215, 0, 0), kResistingPoint(30, 140, 60);

// A round step (1, 2 or 5 times a power of ten) close to `step`.
double RoundStep(double step) {
  // Written as a negation so that NaN fails the test too. The fallback of 1 keeps the tick
  // interval positive and finite.
  if (!(step > 0) || !std::isfinite(step)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  const double fraction = step / power;
  // A step of 55 has power 10 and fraction 5.5, which gives 50; a step of 0.08 has power 0.01 and
  // fraction 8, which gives 0.1.
  return (fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10) * power;
}

QList<QPointF> ToPoints(const std::vector<ChartPoint>& series) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(series.size()));
  for (const ChartPoint& p : series) points.append(QPointF(p.x, p.y));
  return points;
}

// An axis range that holds every value with a little room, never of zero length.
std::pair<double, double> Padded(double low, double high) {
  // With no points FitAxes passes low = +infinity and high = -infinity, and the axis falls back to
  // 0 to 1.
  if (low > high) return {0, 1};
  double room = (high - low) * 0.05;
  // A single value of 50 gets a room of 5 and the range 45 to 55; a single 0 gets -1 to 1.
  if (room == 0) room = std::max(1.0, std::abs(high) * 0.1);
  return {low - room, high + room};
}

QScatterSeries* PointSeries(const char* name, const QString& title,
                            QScatterSeries::MarkerShape shape, double size, const QColor& colour) {
  auto* series = new QScatterSeries;
  series->setObjectName(name);
  series->setName(title);
  series->setMarkerShape(shape);
  series->setMarkerSize(size);
  series->setColor(colour);
  series->setBorderColor(colour);
  return series;
}

QLabel* Caption(QWidget* parent, const char* name, int size, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFont(FormFont(size));
  label->setAlignment(alignment);
  return label;
}

}  // namespace

// Copies the values out of the form, so the panel goes on drawing what it was given while the form
// changes.
ChartContent ChartOf(const ChartForm& chart) {
  return {.line = chart.Serie1,
          .points = chart.SeriePonto,
          .ray = chart.SerieRaio,
          .resisting = chart.SerieResistente,
          .point_out = chart.PontoFora,
          .x_title = chart.LabelChartX,
          .y_sup = chart.LabelChartYSup,
          .y_inf = chart.LabelChartYInf};
}

ChartPanel::ChartPanel(std::function<void(const QString&)> report_error)
    : report_error_(std::move(report_error)) {
  setObjectName("ChartPanel");
  // The order counts: BuildAxes attaches the axes to the series already in Chart1, and
  // BuildCaptions puts the finished chart into its view.
  BuildSeries();
  BuildAxes();
  BuildCaptions();
  DlgChartSave = new QFileDialog(this, "Salvar gráfico", QString(),
                                 "Imagem PNG (*.png);;Desenho SVG (*.svg)");
  DlgChartSave->setObjectName("DlgChartSave");
  DlgChartSave->setAcceptMode(QFileDialog::AcceptSave);
  DlgChartSave->setDefaultSuffix("png");
}

void ChartPanel::BuildSeries() {
  Chart1 = new QChart;
  Chart1->setObjectName("Chart1");
  Chart1->legend()->setAlignment(Qt::AlignBottom);
  Chart1->legend()->setFont(FormFont(8));
  Chart1->setBackgroundRoundness(0);
  Chart1->setMargins(QMargins(4, 6, 10, 4));
  Serie1 = new QLineSeries;
  Serie1->setObjectName("Serie1");
  Serie1->setPen(QPen(Qt::red, 1.5));
  // The design point stands apart from the curve: another colour and marker; the resisting
  // point of a checked combination apart from both.
  SeriePonto = PointSeries("SeriePonto", "Ponto de cálculo", QScatterSeries::MarkerShapeRectangle,
                           8, kDesignPoint);
  SerieResistente = PointSeries("SerieResistente", "Ponto resistente",
                                QScatterSeries::MarkerShapeCircle, 9, kResistingPoint);
  // The ray of a checked combination: thin and dashed, under the envelope and the points.
  SerieRaio = new QLineSeries;
  SerieRaio->setObjectName("SerieRaio");
  SerieRaio->setName("Raio");
  SerieRaio->setPen(QPen(QColor(30, 70, 160), 1, Qt::DashLine));
  // A fit can change the width of the tick labels and so the plot area, after which the scales are
  // no longer equal. The repeat runs from the event loop, not inside the layout that sent the
  // signal. It stops when the area is the one last fitted or the counter, set to 2 by Show and by
  // a resize, is used up.
  connect(Chart1, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
    if (follow_up_fits_ == 0 || plot == fitted_plot_) return;
    --follow_up_fits_;
    QTimer::singleShot(0, this, [this] { FitAxes(); });
  }, Qt::QueuedConnection);
  // Added in drawing order: the ray first, the design point last and on top.
  Chart1->addSeries(SerieRaio);
  Chart1->addSeries(Serie1);
  Chart1->addSeries(SerieResistente);
  Chart1->addSeries(SeriePonto);
}

void ChartPanel::BuildAxes() {
  axis_x_ = new QValueAxis;
  axis_y_ = new QValueAxis;
  for (QValueAxis* axis : {axis_x_, axis_y_}) {
    axis->setLabelFormat("%g");
    axis->setLabelsFont(FormFont(10));
    axis->setTickCount(5);
    axis->setRange(0, 1);
  }
  Chart1->addAxis(axis_x_, Qt::AlignBottom);
  Chart1->addAxis(axis_y_, Qt::AlignLeft);
  // Each series needs both axes attached to share one scale. ShowReadout relies on this as well,
  // since it converts the mouse position through Serie1 whatever is drawn.
  for (QAbstractSeries* series : Chart1->series()) {
    series->attachAxis(axis_x_);
    series->attachAxis(axis_y_);
  }
}

void ChartPanel::BuildCaptions() {
  chart_view_ = new QChartView(Chart1, this);
  chart_view_->setObjectName("ChartView1");
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setMinimumSize(240, 160);
  // Without tracking, moves would arrive only while a button is held. The view's mouse events go
  // to its viewport, so the filter sits there and not on the view.
  chart_view_->viewport()->setMouseTracking(true);
  chart_view_->viewport()->installEventFilter(this);
  // Right click: the chart as a picture, PNG or SVG.
  auto* save_chart = new QAction("Salvar gráfico...", chart_view_);
  save_chart->setObjectName("ActionSaveChart");
  chart_view_->addAction(save_chart);
  chart_view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(save_chart, &QAction::triggered, this, &ChartPanel::SaveClick);
  readout_ = Caption(chart_view_, "ChartReadout", 8, Qt::AlignLeft);
  readout_->setGeometry(4, 2, 300, 14);
  // The label lies over the chart; this lets mouse moves across it reach the chart beneath.
  readout_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The captions of the axes beside the chart, the design point's verdict under it.
  y_sup_ = Caption(this, "LabelChartYSup", 13, Qt::AlignRight | Qt::AlignBottom);
  y_inf_ = Caption(this, "LabelChartYInf", 9, Qt::AlignRight | Qt::AlignTop);
  x_ = Caption(this, "LabelChartX", 13, Qt::AlignHCenter | Qt::AlignTop);
  verdict_ = Caption(this, "LabelPontoCalculo", 10, Qt::AlignHCenter | Qt::AlignTop);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 0, 4, 2);
  grid->setSpacing(2);
  auto* y_captions = new QVBoxLayout;
  y_captions->addStretch();
  y_captions->addWidget(y_sup_);
  y_captions->addWidget(y_inf_);
  y_captions->addStretch();
  grid->addLayout(y_captions, 0, 0);
  grid->addWidget(chart_view_, 0, 1);
  grid->addWidget(x_, 1, 1);
  grid->addWidget(verdict_, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);
}

// The title of the x axis is what tells the two kinds of chart apart: content with any other title
// is treated as an envelope.
bool ChartPanel::ShowsCurve() const { return shown_.x_title == kCurvatureAxisTitle; }

void ChartPanel::Show(const ChartContent& content, bool out_of_date) {
  // Stored before anything else, because ShowsCurve, Colour and FitAxes read shown_ and not the
  // argument.
  shown_ = content;
  const bool curve = ShowsCurve();
  Serie1->setName(curve ? "Momento-curvatura" : "Envoltória");
  Serie1->replace(ToPoints(shown_.line));
  // The points belong to the envelope: the moment-curvature chart leaves them out (the form
  // keeps them).
  const auto only_envelope = [curve](const std::vector<ChartPoint>& points) {
    return curve ? QList<QPointF>() : ToPoints(points);
  };
  SeriePonto->replace(only_envelope(shown_.points));
  SerieRaio->replace(only_envelope(shown_.ray));
  SerieResistente->replace(only_envelope(shown_.resisting));
  // Hiding an empty series also takes its entry out of the legend.
  SeriePonto->setVisible(!curve && !shown_.points.empty());
  SerieRaio->setVisible(!curve && !shown_.ray.empty());
  SerieResistente->setVisible(!curve && !shown_.resisting.empty());
  Chart1->legend()->setVisible(!shown_.line.empty());
  Colour(out_of_date);
  x_->setText(QString::fromStdString(shown_.x_title));
  y_sup_->setText(QString::fromStdString(shown_.y_sup));
  y_inf_->setText(QString::fromStdString(shown_.y_inf));
  // Set before the fit, so that a plot area moved by this very fit still gets its repeats.
  follow_up_fits_ = 2;
  FitAxes();
}

// Changes colours only, never data or ranges, so SetOutOfDate can call it at any time after Show.
// The ray keeps its colour.
void ChartPanel::Colour(bool out_of_date) {
  const QColor grey(Qt::gray);
  Serie1->setPen(QPen(out_of_date ? grey : QColor(Qt::red), 1.5));
  // Grey wins over the rest: an outdated point outside the envelope is grey, not red.
  const QColor point = out_of_date ? grey : shown_.point_out ? kFailingPoint : kDesignPoint;
  SeriePonto->setColor(point);
  SeriePonto->setBorderColor(point);
  const QColor resisting = out_of_date ? grey : kResistingPoint;
  SerieResistente->setColor(resisting);
  SerieResistente->setBorderColor(resisting);
}

// Sets visibility and colour only; the text is written by the caller through VerdictLabel.
void ChartPanel::ShowVerdict(bool shown, bool inside) {
  verdict_->setVisible(shown);
  QPalette palette = verdict_->palette();
  palette.setColor(QPalette::WindowText, inside ? QColor(20, 110, 40) : QColor(200, 0, 0));
  verdict_->setPalette(palette);
}

void ChartPanel::FitAxes() {
  // Setting a range can lead back here through a layout change, and the flag stops such a nested
  // fit. Before BuildAxes there is nothing to fit.
  if (fitting_axes_ || !axis_x_) return;
  fitting_axes_ = true;
  const bool curve = ShowsCurve();
  // The limits start inverted, so the first point replaces both. If there is none, low stays above
  // high, which Padded and the tests of x_low <= x_high below take as "no data".
  double x_low = std::numeric_limits<double>::infinity(), x_high = -x_low;
  double y_low = x_low, y_high = -x_low;
  // The resisting point does not widen the ranges. For a curve only the line counts, since Show
  // leaves the other series empty.
  for (const auto* series : {&shown_.line, &shown_.points, &shown_.ray}) {
    if (curve && series != &shown_.line) continue;
    for (const ChartPoint& p : *series) {
      x_low = std::min(x_low, p.x);
      x_high = std::max(x_high, p.x);
      y_low = std::min(y_low, p.y);
      y_high = std::max(y_high, p.y);
    }
  }
  auto [x_min, x_max] = Padded(x_low, x_high);
  auto [y_min, y_max] = Padded(y_low, y_high);
  // The curve starts at zero curvature and the axis runs to its end.
  if (curve && x_low <= x_high && x_high > 0) std::tie(x_min, x_max) = std::pair(0.0, x_high);
  // Read before the ranges change and kept in fitted_plot_, so that the plotAreaChanged handler
  // can tell whether this fit moved the area.
  const QRectF plot = Chart1->plotArea();
  if (!curve && x_low <= x_high && plot.width() > 10 && plot.height() > 10) {
    // One unit is as long on both axes: the envelope keeps its true shape.
    const double per_pixel =
        std::max((x_max - x_min) / plot.width(), (y_max - y_min) / plot.height());
    // The larger units-per-pixel value serves both axes, so neither range shrinks and no point is
    // cut off. With ranges of 220 by 110 on a plot of 400 by 400 pixels it is 0.55: x keeps its
    // 220 and y grows to 220 around its middle.
    const double x_mid = (x_min + x_max) / 2, y_mid = (y_min + y_max) / 2;
    x_min = x_mid - per_pixel * plot.width() / 2;
    x_max = x_mid + per_pixel * plot.width() / 2;
    y_min = y_mid - per_pixel * plot.height() / 2;
    y_max = y_mid + per_pixel * plot.height() / 2;
  }
  // Fixed ticks while the range changes: dynamic ones at the old interval over a new, much
  // wider range would be laid out by the hundred thousand.
  axis_x_->setTickType(QValueAxis::TicksFixed);
  axis_y_->setTickType(QValueAxis::TicksFixed);
  axis_x_->setRange(x_min, x_max);
  axis_y_->setRange(y_min, y_max);
  for (QValueAxis* axis : {axis_x_, axis_y_}) {
    if (curve && axis == axis_y_) {
      // This may widen the range and change the number of ticks, which a curve can bear because
      // its axes need no equal scales.
      if (!shown_.line.empty()) axis->applyNiceNumbers();
    } else {
      // Tight limits keep their odd values; the ticks fall on round numbers through zero.
      axis->setTickAnchor(0);
      // Five ticks would leave four gaps, hence the division. A range from -10 to 210 gives 55,
      // rounded to 50, with ticks at 0, 50, 100, 150 and 200. The interval is set before the ticks
      // turn dynamic, so the old one never meets the new range.
      axis->setTickInterval(RoundStep((axis->max() - axis->min()) / 4));
      axis->setTickType(QValueAxis::TicksDynamic);
    }
  }
  fitted_plot_ = plot;  // the area these ranges are equal on
  fitting_axes_ = false;
}

void ChartPanel::SaveClick() {
  ProposeProjectName(DlgChartSave,
                     DlgChartSave->selectedNameFilter().contains("svg") ? "svg" : "png");
  if (DlgChartSave->exec() != QDialog::Accepted || DlgChartSave->selectedFiles().isEmpty()) return;
  const QString path = DlgChartSave->selectedFiles().first();
  // The picture is finished in memory first; the file is touched only once all its bytes are
  // there.
  QByteArray picture;
  QBuffer buffer(&picture);
  buffer.open(QIODevice::WriteOnly);
  // The ending of the chosen name decides the format, not the filter: "a.SVG" is written as SVG,
  // any other ending as PNG.
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(chart_view_->size());
    svg.setViewBox(chart_view_->rect());
    svg.setTitle("Flexiscan");
    // The painter and the generator end with this block, which completes the SVG text in the
    // buffer before it is written.
    QPainter painter(&svg);
    chart_view_->render(&painter);
  } else {
    chart_view_->grab().save(&buffer, "PNG");
  }
  try {
    NothingSavedOnError([&] {
      WriteFileAtomically(QFile::encodeName(path).toStdString(),
                          std::string(picture.constData(), static_cast<size_t>(picture.size())));
    });
    // Reached only when the write succeeded; a failure goes to report_error_ instead.
    ShowWrittenFile(this, path);
  } catch (const std::exception& failure) {
    report_error_(QString::fromUtf8(failure.what()));
  }
}

void ChartPanel::ShowReadout(const QPoint& position) {
  const QPointF value = Chart1->mapToValue(chart_view_->mapToScene(position), Serie1);
  // Over the captions, the legend or the margins there is no value to show, nor while the chart
  // has no line.
  if (shown_.line.empty() || !Chart1->plotArea().contains(chart_view_->mapToScene(position))) {
    readout_->clear();
    return;
  }
  const bool curve = ShowsCurve();
  readout_->setText(QString::fromStdString(
      (curve ? "1/r = " : "Mxx = ") + FormatGeneral(value.x(), 4, separator_) +
      (curve ? "; M = " : "; Myy = ") + FormatGeneral(value.y(), 4, separator_)));
}

bool ChartPanel::eventFilter(QObject* watched, QEvent* event) {
  if (chart_view_ && watched == chart_view_->viewport()) {
    if (event->type() == QEvent::MouseMove)
      ShowReadout(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::Leave) readout_->clear();
    // Equal scales depend on the plot's shape. Refitted after a resize, and after a fit that
    // moved the plot area, a bounded number of times: the tick labels change it in turn, and
    // the two would chase each other.
    if (event->type() == QEvent::Resize) {
      follow_up_fits_ = 2;
      FitAxes();
    }
  }
  // Events are only watched here, not consumed, so the view still handles them itself.
  return QWidget::eventFilter(watched, event);
}

}  // namespace flexiscan::app
