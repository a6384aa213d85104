#include "app/unitprincipal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <tuple>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QValueAxis>

#include "app/UnitAjuda.h"
#include "app/analysis_runner.h"
#include "app/UnitMat.h"
#include "app/combination_table.h"
#include "app/design_check_view.h"
#include "app/surface_window.h"
#include "app/tab_views.h"
#include "app/grid_table_model.h"
#include "app/grid_view.h"
#include "io/combinations_csv.h"
#include "io/project_file.h"
#include "io/results_export.h"
#include "app/section_view.h"
#include "app/surface_view.h"
#include "app/table_undo.h"
#include "app/unitcontrol.h"
#include "app/window_settings.h"
#include "io/text_file.h"
#include "model/prepara_secao.h"
#include "model/number_text.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/result_input.h"
#include "tabs/result_planes.h"
#include "tabs/service_tab.h"
#include "tabs/status_texts.h"
#include "tabs/strain_state.h"
#include "tabs/surface_tab.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::app {

namespace {

constexpr const char* kTextFilter = "Arquivos de texto (*.txt)";
constexpr const char* kProjectFilter = "Projetos Flexiscan (*.flexiscan)";

// The size of the window the first time it opens, and the least it can be made.
constexpr QSize kStartUpSize(1182, 713), kLeastSize(1024, 640);
// A panel of the status bar: as wide as the original panel where there is room, wider where
// its value needs it, and never narrower than its text: a narrow window shrinks the panels
// before it would cut a number.
class StatusPanel : public QLabel {
 public:
  StatusPanel(int usual_width, QWidget* parent) : QLabel(parent), usual_width_(usual_width) {}
  QSize sizeHint() const override {
    return QLabel::sizeHint().expandedTo(QSize(usual_width_, 0));
  }
  QSize minimumSizeHint() const override { return QLabel::sizeHint(); }

 private:
  int usual_width_;
};

QString JoinedText(const std::vector<std::string>& lines) {
  QString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += QString::fromStdString(lines[i]);
  }
  return text;
}

// A round step (1, 2 or 5 times a power of ten) close to `step`.
double RoundStep(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(step)));
  const double fraction = step / power;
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
  if (low > high) return {0, 1};
  double room = (high - low) * 0.05;
  if (room == 0) room = std::max(1.0, std::abs(high) * 0.1);
  return {low - room, high + room};
}

}  // namespace

TFrmMainFrm::TFrmMainFrm(SectionModel& model, MainForm& form, QWidget* parent)
    : QMainWindow(parent), model_(model), form_(form) {
  setObjectName("FrmMainFrm");
  setWindowTitle("Flexão Oblíqua Composta - Flexiscan");
  setFont(FormFont());

  auto* area = new QWidget(this);
  area->setObjectName("ClientArea");
  setCentralWidget(area);
  undo_stack_ = new QUndoStack(this);
  BuildMenu();
  QWidget* inputs = BuildInputBlocks();
  QWidget* chart = BuildChart();
  BuildTabs();
  BuildSurfaceWindow();
  BuildSectionView();
  LayOutWindow(area, inputs, chart);
  RecordTableEdits();
  BuildStatusBar();
  BuildFileDialogs();
  BuildTabShortcuts();
  BuildAnalysisRunner();
  WatchForEdits();

  setMinimumSize(kLeastSize);
  resize(kStartUpSize);
  move(77, 24);
  RestoreWindowLayout(*this, Splitters());
  FormCreate();
}

TFrmMainFrm::~TFrmMainFrm() = default;

void TFrmMainFrm::BuildAnalysisRunner() {
  LiveFields fields;
  for (const auto& status : bindings_.status_labels) fields.texts.push_back(status.second);
  for (const auto& bar : bindings_.progress_bars) fields.positions.push_back(bar.second);
  runner_ = new AnalysisRunner(std::move(fields), this);
  connect(runner_, &AnalysisRunner::Repainted, this, &TFrmMainFrm::ShowLiveValues);
  connect(runner_, &AnalysisRunner::Finished, this,
          [this](std::shared_ptr<SectionModel> model, std::shared_ptr<MainForm> form,
                 const QString& error, std::shared_ptr<const CellError> bad_cell) {
            if (background_done_) {
              EndBackgroundRun(*model, *form, !error.isEmpty());
              return;
            }
            model_ = std::move(*model);
            form_ = std::move(*form);
            if (after_analysis_) after_analysis_();
            after_analysis_ = {};
            ReleaseBusyStatusLabels();
            SetInputsEnabled(true);
            QApplication::restoreOverrideCursor();
            PushWidgets();
            if (bad_cell) SelectCell(*bad_cell);
            if (!error.isEmpty()) report_error_(this, error);
            recalc_timer_->start();  // the other tabs' results may be out of date
          });
  ButCancelar = new QPushButton("Cancelar", this);
  ButCancelar->setObjectName("ButCancelar");
  ButCancelar->hide();
  statusBar()->addPermanentWidget(ButCancelar);
  connect(ButCancelar, &QPushButton::clicked, this, &TFrmMainFrm::CancelAnalysis);
}

bool TFrmMainFrm::AnalysisRunning() const { return runner_ && runner_->Running(); }

void TFrmMainFrm::CancelAnalysis() {
  if (runner_) runner_->Cancel();
}

void TFrmMainFrm::closeEvent(QCloseEvent* event) {
  if (!MayDiscardChanges()) {
    event->ignore();
    return;
  }
  if (AnalysisRunning() && !background_tab_) {
    const auto answer = QMessageBox::question(
        this, "Flexiscan", "Uma análise está em andamento. Cancelar a análise e fechar?");
    if (answer != QMessageBox::Yes) {
      event->ignore();
      return;
    }
  }
  if (AnalysisRunning()) runner_->CancelAndWait();
  chart_panel_->show();  // the splitters keep its share, whatever tab is in front
  SaveWindowLayout(*this, Splitters());
  QMainWindow::closeEvent(event);
}

void TFrmMainFrm::SetDialogs(TMateriais* materiais, TFrmConfig* config, TFrmSobre* sobre) {
  materiais_ = materiais;
  config_ = config;
  sobre_ = sobre;
}

// ---- Building the window -------------------------------------------------------------------

void TFrmMainFrm::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenuPrincipal");
  QMenu* arquivo = bar->addMenu("Arquivo");
  arquivo->setObjectName("MenuArquivo");
  auto add = [this](QMenu* menu, const char* name, const QString& text,
                    void (TFrmMainFrm::*handler)(), QKeySequence keys = {}) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, handler);
  };
  add(arquivo, "MenuItemNew", "Novo", &TFrmMainFrm::MenuItemNewClick, QKeySequence::New);
  add(arquivo, "MenuItemOpen", "Abrir...", &TFrmMainFrm::MenuItemOpenClick, QKeySequence::Open);
  add(arquivo, "MenuItemSave", "Salvar", &TFrmMainFrm::MenuItemSaveClick, QKeySequence::Save);
  add(arquivo, "MenuItemSaveAs", "Salvar Como...", &TFrmMainFrm::MenuItemSaveAsClick,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  MenuRecentes = arquivo->addMenu("Projetos recentes");
  MenuRecentes->setObjectName("MenuRecentes");
  MenuRecentes->setToolTipsVisible(true);
  FillRecentMenu();
  add(arquivo, "MenuItemRelatorio", "Relatório PDF...", &TFrmMainFrm::MenuItemRelatorioClick,
      QKeySequence(Qt::CTRL | Qt::Key_P));
  arquivo->addSeparator();
  add(arquivo, "MenuItemMateriais", "Materiais", &TFrmMainFrm::MenuItemMateriaisClick);
  add(arquivo, "MenuItemConfig", "Configurar", &TFrmMainFrm::MenuItemConfigClick);
  arquivo->addSeparator();
  QAction* quit = arquivo->addAction("Sair");
  quit->setObjectName("MenuItemSair");
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  // Undo and redo of the input tables' cells; the fields of the tabs undo their own typing.
  QMenu* editar = bar->addMenu("Editar");
  editar->setObjectName("MenuEditar");
  for (const bool undo : {true, false}) {
    QAction* action = editar->addAction(undo ? "Desfazer" : "Refazer");
    action->setObjectName(undo ? "MenuItemDesfazer" : "MenuItemRefazer");
    action->setShortcut(undo ? QKeySequence::Undo : QKeySequence::Redo);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, undo] {
      if (AnalysisRunning() && !background_tab_) return;
      if (undo)
        undo_stack_->undo();
      else
        undo_stack_->redo();
    });
    connect(undo_stack_, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, action,
            &QAction::setEnabled);
  }
  QMenu* exibir = bar->addMenu("Exibir");
  exibir->setObjectName("MenuExibir");
  add(exibir, "MenuItemSuperficie", "Superfície de interação 3D...",
      &TFrmMainFrm::MenuItemSuperficieClick, QKeySequence(Qt::CTRL | Qt::Key_3));
  BuildAutoRecalculation(exibir);
  QMenu* ajuda = bar->addMenu("Ajuda");
  ajuda->setObjectName("MenuAjuda");
  add(ajuda, "MenuItem1", "Sobre", &TFrmMainFrm::MenuItem1Click);
}

QWidget* TFrmMainFrm::BuildInputBlocks() {
  auto* area = new QWidget;
  area->setObjectName("InputBlocks");
  ButOpenMat = new QPushButton("Materiais", area);
  ButOpenMat->setObjectName("ButOpenMat");
  ButOpenMat->setFixedSize(96, 26);
  connect(ButOpenMat, &QPushButton::clicked, this, &TFrmMainFrm::ButOpenMatClick);

  polyg_model_ = new GridTableModel(form_.PlanPolyg, this);
  PlanPolyg = new GridView(polyg_model_, [this](int rows) { SpnPolyg->setValue(rows); }, area);
  PlanPolyg->setObjectName("PlanPolyg");
  arm_pas_model_ = new GridTableModel(form_.PlanArmPas, this);
  PlanArmPas = new GridView(arm_pas_model_, [this](int rows) { SpnEdtArmPas->setValue(rows); }, area);
  PlanArmPas->setObjectName("PlanArmPas");
  arm_ativ_model_ = new GridTableModel(form_.PlanArmAtiv, this);
  PlanArmAtiv = new GridView(arm_ativ_model_, [this](int rows) { SpnEdtArmAtiv->setValue(rows); }, area);
  PlanArmAtiv->setObjectName("PlanArmAtiv");

  // Polygon.
  auto* polyg_label = new QLabel("Número de pontos:", area);
  polyg_label->setObjectName("Label5");
  SpnPolyg = PlaceSpin(area, "SpnPolyg", kMinVertices, kMaxVertices, form_.SpnPolyg, 0, 0, 100);
  // Passive bars.
  CheckBoxArmadPasiv = new QCheckBox("Armadura Passiva", area);
  CheckBoxArmadPasiv->setObjectName("CheckBoxArmadPasiv");
  LabelArmPas = new QLabel("Número Barras", area);
  LabelArmPas->setObjectName("LabelArmPas");
  SpnEdtArmPas = PlaceSpin(area, "SpnEdtArmPas", kMinBars, kMaxBars, form_.SpnEdtArmPas, 0, 0, 60);
  // Tendons.
  CheckBoxArmadAtiv = new QCheckBox("Armadura Ativa", area);
  CheckBoxArmadAtiv->setObjectName("CheckBoxArmadAtiv");
  LabelArmAtiv = new QLabel("Número Barras", area);
  LabelArmAtiv->setObjectName("LabelArmAtiv");
  SpnEdtArmAtiv = PlaceSpin(area, "SpnEdtArmAtiv", kMinBars, kMaxBars, form_.SpnEdtArmAtiv, 0, 0, 60);

  // Three columns, one per table, each as wide as its table's columns need; wider windows
  // widen the tables' columns in proportion.
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(8, 6, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  grid->addWidget(ButOpenMat, 0, 0, 1, 3, Qt::AlignLeft);
  grid->addWidget(polyg_label, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(CheckBoxArmadPasiv, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(CheckBoxArmadAtiv, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
  SpnPolyg->setFixedWidth(100);
  grid->addWidget(SpnPolyg, 2, 0, Qt::AlignLeft);
  for (auto [label, spin, column] :
       {std::tuple{LabelArmPas, SpnEdtArmPas, 1}, std::tuple{LabelArmAtiv, SpnEdtArmAtiv, 2}}) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(label);
    spin->setFixedWidth(60);
    row->addWidget(spin);
    row->addStretch();
    grid->addLayout(row, 2, column);
  }
  const struct {
    GridView* view;
    std::vector<int> widths;
    bool numbers_may_grow;
  } tables[] = {{PlanPolyg, {42, 42, 42}, true},
                {PlanArmPas, {33, 40, 39, 48}, false},
                {PlanArmAtiv, {33, 40, 39, 48, 51, 48}, false}};
  for (int column = 0; column < 3; ++column) {
    const auto& table = tables[column];
    const int width = FitColumns(table.view, table.widths, table.numbers_may_grow);
    // The column takes its share of the width by its table's width, whatever the controls
    // above want; a narrow window scrolls the table sideways.
    table.view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    table.view->setMinimumWidth(width * 2 / 3);
    grid->addWidget(table.view, 3, column);
    grid->setColumnStretch(column, width);
  }
  grid->setRowStretch(3, 1);

  connect(SpnPolyg, &QSpinBox::valueChanged, this, [this](int value) {
    form_.SpnPolyg = value;
    SpnPolygChange();
  });
  connect(SpnEdtArmPas, &QSpinBox::valueChanged, this, [this](int value) {
    form_.SpnEdtArmPas = value;
    SpnEdtArmPasChange();
  });
  connect(SpnEdtArmAtiv, &QSpinBox::valueChanged, this, [this](int value) {
    form_.SpnEdtArmAtiv = value;
    SpnEdtArmAtivChange();
  });
  connect(CheckBoxArmadPasiv, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckBoxArmadPasiv = checked;
    CheckBoxArmadPasivChange();
  });
  connect(CheckBoxArmadAtiv, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckBoxArmadAtiv = checked;
    CheckBoxArmadAtivChange();
  });
  return area;
}

int TFrmMainFrm::FitColumns(GridView* view, const std::vector<int>& widths, bool numbers_may_grow) {
  view->setFont(FormFont(10));
  QHeaderView* titles = view->horizontalHeader();
  titles->setFont(FormFont(10));
  titles->setStyleSheet("QHeaderView::section { padding: 0px 2px; }");
  const QFontMetrics metrics(titles->font());
  std::vector<int> fitted;
  for (size_t c = 1; c < widths.size(); ++c) {
    const int column = static_cast<int>(c) - 1;
    const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
    fitted.push_back(std::max(widths[c], metrics.horizontalAdvance(title) + 8));
  }
  const int total = std::accumulate(fitted.begin(), fitted.end(), 0);
  view->SetColumnWidths(std::move(fitted));
  // The polygon's numbers reach seven digits: its number column may grow with them.
  if (numbers_may_grow) {
    view->verticalHeader()->setMinimumWidth(widths[0]);
  } else {
    view->verticalHeader()->setFixedWidth(widths[0]);
  }
  const int scroll_bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
  return widths[0] + total + scroll_bar + 2 * view->frameWidth();
}

QWidget* TFrmMainFrm::BuildChart() {
  Chart1 = new QChart;
  Chart1->setObjectName("Chart1");
  Chart1->legend()->setAlignment(Qt::AlignBottom);
  Chart1->legend()->setFont(FormFont(8));
  Chart1->setBackgroundRoundness(0);
  Chart1->setMargins(QMargins(4, 6, 10, 4));

  Serie1 = new QLineSeries;
  Serie1->setObjectName("Serie1");
  Serie1->setPen(QPen(Qt::red, 1.5));
  // The design point stands apart from the curve: another colour and marker.
  SeriePonto = new QScatterSeries;
  SeriePonto->setObjectName("SeriePonto");
  SeriePonto->setName("Ponto de cálculo");
  SeriePonto->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  SeriePonto->setMarkerSize(8);
  SeriePonto->setColor(QColor(20, 60, 170));
  SeriePonto->setBorderColor(QColor(20, 60, 170));
  // The ray of a checked combination: thin and dashed, under the envelope and the points.
  SerieRaio = new QLineSeries;
  SerieRaio->setObjectName("SerieRaio");
  SerieRaio->setName("Raio");
  QPen ray(QColor(30, 70, 160), 1, Qt::DashLine);
  SerieRaio->setPen(ray);
  // The resisting point of a checked combination: a green circle, apart from the design point.
  SerieResistente = new QScatterSeries;
  SerieResistente->setObjectName("SerieResistente");
  SerieResistente->setName("Ponto resistente");
  SerieResistente->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  SerieResistente->setMarkerSize(9);
  SerieResistente->setColor(QColor(30, 140, 60));
  SerieResistente->setBorderColor(QColor(30, 140, 60));
  connect(Chart1, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
    if (follow_up_fits_ == 0 || plot == fitted_plot_) return;
    --follow_up_fits_;
    QTimer::singleShot(0, this, [this] { FitChartAxes(); });
  }, Qt::QueuedConnection);
  Chart1->addSeries(SerieRaio);
  Chart1->addSeries(Serie1);
  Chart1->addSeries(SerieResistente);
  Chart1->addSeries(SeriePonto);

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
  for (QAbstractSeries* series :
       {static_cast<QAbstractSeries*>(SerieRaio), static_cast<QAbstractSeries*>(Serie1),
        static_cast<QAbstractSeries*>(SerieResistente),
        static_cast<QAbstractSeries*>(SeriePonto)}) {
    series->attachAxis(axis_x_);
    series->attachAxis(axis_y_);
  }

  auto* panel = new QWidget;
  panel->setObjectName("ChartPanel");
  chart_panel_ = panel;
  chart_view_ = new QChartView(Chart1, panel);
  chart_view_->setObjectName("ChartView1");
  chart_view_->setRenderHint(QPainter::Antialiasing);
  chart_view_->setMinimumSize(240, 160);
  chart_view_->viewport()->setMouseTracking(true);
  chart_view_->viewport()->installEventFilter(this);
  // Right click: the chart as a picture, PNG or SVG.
  auto* save_chart = new QAction("Salvar gráfico...", chart_view_);
  save_chart->setObjectName("ActionSaveChart");
  chart_view_->addAction(save_chart);
  chart_view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(save_chart, &QAction::triggered, this, &TFrmMainFrm::SaveChartClick);
  chart_readout_ = new QLabel(chart_view_);
  chart_readout_->setObjectName("ChartReadout");
  chart_readout_->setFont(FormFont(8));
  chart_readout_->setGeometry(4, 2, 300, 14);
  chart_readout_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The captions of the axes, beside the chart.
  auto* y_sup = new QLabel(panel);
  y_sup->setObjectName("LabelChartYSup");
  y_sup->setFont(FormFont(13));
  y_sup->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  auto* y_inf = new QLabel(panel);
  y_inf->setObjectName("LabelChartYInf");
  y_inf->setFont(FormFont(9));
  y_inf->setAlignment(Qt::AlignRight | Qt::AlignTop);
  auto* x = new QLabel(panel);
  x->setObjectName("LabelChartX");
  x->setFont(FormFont(13));
  x->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  bindings_.labels.emplace_back(y_sup, &MainForm::LabelChartYSup);
  bindings_.labels.emplace_back(y_inf, &MainForm::LabelChartYInf);
  bindings_.labels.emplace_back(x, &MainForm::LabelChartX);
  // The design point's verdict, under the envelope it is judged against.
  design_point_label_ = new QLabel(panel);
  design_point_label_->setObjectName("LabelPontoCalculo");
  design_point_label_->setFont(FormFont(10));
  design_point_label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  bindings_.labels.emplace_back(design_point_label_, &MainForm::LabelPontoCalculo);

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 0, 4, 2);
  grid->setSpacing(2);
  auto* y_captions = new QVBoxLayout;
  y_captions->addStretch();
  y_captions->addWidget(y_sup);
  y_captions->addWidget(y_inf);
  y_captions->addStretch();
  grid->addLayout(y_captions, 0, 0);
  grid->addWidget(chart_view_, 0, 1);
  grid->addWidget(x, 1, 1);
  grid->addWidget(design_point_label_, 2, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);
  return panel;
}

void TFrmMainFrm::BuildTabs() {
  auto save_memo = [this](std::vector<std::string> MainForm::*memo) { ExportMemo(memo); };
  auto changed = [this] { marks_timer_->start(); recalc_timer_->start(); };  // not the project's
  auto actions = [this, save_memo, changed](ResultTab tab) {
    return TabActions{
        .run = [this, tab] { RunTab(tab); }, .save_memo = save_memo, .changed = changed};
  };
  design_check_view_ = new DesignCheckView(
      form_, {.run = [this] { ButVerificarClick(); },
              .changed = changed,
              .report_error = [this](const QString& text) { report_error_(this, text); },
              .rows_changed =
                  [this] {
                    PushLabels();
                    ShowSurfaceMarkers();
                  },
              .chart_changed =
                  [this] {
                    PushLabels();
                    PushChart();
                  },
              .selection_changed = [this] { ShowSelectedPlane(); }});
  tab_views_ = {new EluView(actions(ResultTab::Ultimate)),
                new MomentCurvatureView(actions(ResultTab::MomentCurvature)),
                new ServiceView(actions(ResultTab::Service)),
                new StrainStateView({.run = [this] { ButProcurarClick(); }, .save_memo = save_memo}),
                design_check_view_};
  const char* titles[] = {"ELU", "Momento-Curvatura", "Verificar Solic. ELS",
                          "Calcular Solicitacoes", "Verificação"};
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName("PageControl1");
  for (size_t i = 0; i < tab_views_.size(); ++i) {
    PageControl1->addTab(tab_views_[i], titles[i]);
    bindings_.Append(tab_views_[i]->Bindings());
  }
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ShowTabChart(); });
  PageControl1->setCurrentIndex(0);
}

void TFrmMainFrm::BuildSurfaceWindow() {
  surface_window_ = new SurfaceWindow(
      this, {.run = [this] { ButSuperficieClick(); }, .save_memo = {}});
  surface_view_ = surface_window_->View();
  bindings_.Append(surface_window_->Bindings());
}

void TFrmMainFrm::MenuItemSuperficieClick() {
  surface_window_->show();
  ShowSurfaceMarkers();
  surface_window_->raise();
  surface_window_->activateWindow();
}

void TFrmMainFrm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  const int widths[] = {80, 120, 60, 220, 100, 120, 130, 50};
  for (int i = 0; i < 8; ++i) {
    auto* panel = new StatusPanel(widths[i], bar);
    panel->setObjectName(QString("StatusBar1Panel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The last panel takes the rest of the bar.
    bar->addWidget(panel, i < 7 ? 0 : 1);
    status_panels_.push_back(panel);
  }
}

void TFrmMainFrm::BuildFileDialogs() {
  DlgSave = new QFileDialog(this, "Salvar arquivo como...", QString(), kTextFilter);
  DlgSave->setObjectName("DlgSave");
  DlgSave->setAcceptMode(QFileDialog::AcceptSave);
  DlgSave->setDefaultSuffix("txt");
  // A project opens whatever its name: the reader knows it by its first line.
  DlgOpen = new QFileDialog(this, "Abrir arquivo...", QString(),
                            QString("Projetos (*.flexiscan *.txt);;%1;;Todos os arquivos (*)")
                                .arg(kTextFilter));
  DlgOpen->setObjectName("DlgOpen");
  DlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
  DlgOpen->setFileMode(QFileDialog::ExistingFile);

  DlgReportSave = new QFileDialog(this, "Salvar relatório", QString(), "Documento PDF (*.pdf)");
  DlgReportSave->setObjectName("DlgReportSave");
  DlgReportSave->setAcceptMode(QFileDialog::AcceptSave);
  DlgReportSave->setDefaultSuffix("pdf");

  DlgChartSave = new QFileDialog(this, "Salvar gráfico", QString(),
                                 "Imagem PNG (*.png);;Desenho SVG (*.svg)");
  DlgChartSave->setObjectName("DlgChartSave");
  DlgChartSave->setAcceptMode(QFileDialog::AcceptSave);
  DlgChartSave->setDefaultSuffix("png");

}

void TFrmMainFrm::BuildTabShortcuts() {
  const struct {
    QKeyCombination keys;
    int step;
  } shortcuts[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                   {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                   {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1}};
  for (const auto& shortcut : shortcuts) {
    auto* keys = new QShortcut(QKeySequence(shortcut.keys), this);
    keys->setContext(Qt::WindowShortcut);
    const int step = shortcut.step;
    connect(keys, &QShortcut::activated, this, [this, step] { SwitchTab(step); });
  }
}

void TFrmMainFrm::RecordTableEdits() {
  const struct {
    GridTableModel* model;
    QSpinBox* spin;
  } tables[] = {{polyg_model_, SpnPolyg}, {arm_pas_model_, SpnEdtArmPas},
                {arm_ativ_model_, SpnEdtArmAtiv}};
  for (const auto& table : tables) {
    QSpinBox* spin = table.spin;
    GridTableModel* model = table.model;
    model->SetEditRecorder([this, model, spin](TableEdit edit) {
      undo_stack_->push(
          new TableEditCommand(model, [spin](int rows) { spin->setValue(rows); }, std::move(edit)));
    });
  }
}

void TFrmMainFrm::LayOutWindow(QWidget* area, QWidget* inputs, QWidget* chart) {
  // Left the tables over the chart, right the tabs; every boundary can be dragged, none can
  // hide a part altogether.
  chart_splitter_ = new QSplitter(Qt::Horizontal);
  chart_splitter_->setObjectName("SplitterGraficos");
  chart_splitter_->addWidget(chart);
  chart_splitter_->addWidget(section_view_);
  chart_splitter_->setStretchFactor(0, 3);
  chart_splitter_->setStretchFactor(1, 2);
  left_splitter_ = new QSplitter(Qt::Vertical);
  left_splitter_->setObjectName("SplitterEntradas");
  left_splitter_->addWidget(inputs);
  left_splitter_->addWidget(chart_splitter_);
  left_splitter_->setStretchFactor(1, 1);
  main_splitter_ = new QSplitter(Qt::Horizontal);
  main_splitter_->setObjectName("SplitterPrincipal");
  main_splitter_->addWidget(left_splitter_);
  auto* tabs = new QWidget;
  auto* tabs_layout = new QVBoxLayout(tabs);
  tabs_layout->setContentsMargins(0, 0, 0, 0);
  tabs_layout->setSpacing(2);
  stale_banner_ = new QLabel("Resultado desatualizado: os dados mudaram. Clique em Calcular.");
  stale_banner_->setObjectName("LabelDesatualizado");
  stale_banner_->setWordWrap(true);
  stale_banner_->setStyleSheet(
      "QLabel { background: #fff3c4; color: #7a4b00; border: 1px solid #e0b84a; padding: 4px; }");
  stale_banner_->hide();
  tabs_layout->addWidget(stale_banner_);
  tabs_layout->addWidget(PageControl1, 1);
  main_splitter_->addWidget(tabs);
  main_splitter_->setStretchFactor(0, 1);
  main_splitter_->setStretchFactor(1, 1);
  for (QSplitter* splitter : Splitters()) splitter->setChildrenCollapsible(false);
  auto* layout = new QHBoxLayout(area);
  layout->setContentsMargins(4, 4, 4, 2);
  layout->addWidget(main_splitter_);
  // The proportions of the start-up size: the tabs as wide as their controls and memos need.
  main_splitter_->setSizes({kStartUpSize.width() - 8 - 560, 560});
  left_splitter_->setSizes({300, kStartUpSize.height() - 300});
  chart_splitter_->setSizes({380, 240});
}

std::vector<QSplitter*> TFrmMainFrm::Splitters() const {
  return {main_splitter_, left_splitter_, chart_splitter_};
}

void TFrmMainFrm::BuildSectionView() {
  section_view_ = new SectionView;
  // The tables are read again once typing pauses: a polygon of a million vertices takes
  // a good part of a second to read.
  section_timer_ = new QTimer(this);
  section_timer_->setObjectName("SectionTimer");
  section_timer_->setSingleShot(true);
  section_timer_->setInterval(250);
  connect(section_timer_, &QTimer::timeout, this, &TFrmMainFrm::ReadSectionForDrawing);
  // Only the user's changes: the refresh after each run announces every cell anew.
  auto later = [this] {
    if (!pushing_widgets_) section_timer_->start();
  };
  for (GridTableModel* table : {polyg_model_, arm_pas_model_, arm_ativ_model_}) {
    connect(table, &QAbstractItemModel::dataChanged, this, later);
    connect(table, &QAbstractItemModel::modelReset, this, later);
    connect(table, &QAbstractItemModel::rowsInserted, this, later);
    connect(table, &QAbstractItemModel::rowsRemoved, this, later);
  }
  for (QCheckBox* check : {CheckBoxArmadPasiv, CheckBoxArmadAtiv})
    connect(check, &QCheckBox::toggled, this, later);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ShowSelectedPlane(); });
  marks_timer_ = new QTimer(this);
  marks_timer_->setObjectName("MarksTimer");
  marks_timer_->setSingleShot(true);
  marks_timer_->setInterval(150);
  connect(marks_timer_, &QTimer::timeout, this, &TFrmMainFrm::MarkOutOfDateResults);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { MarkOutOfDateResults(); });
  for (const auto& [memo, lines] : bindings_.memos)
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowSelectedPlane(); });
}

void TFrmMainFrm::ReadSectionForDrawing() {
  section_view_->SetSection(
      std::make_shared<const DrawableSection>(ReadDrawableSection(model_, form_)));
}

void TFrmMainFrm::ShowSelectedPlane() {
  const auto tab = static_cast<ResultTab>(PageControl1->currentIndex());
  if (stale_results_.count(tab)) {
    section_view_->SetPlane(std::nullopt);
    return;
  }
  if (tab == ResultTab::DesignCheck) {
    section_view_->SetPlane(design_check_view_->SelectedPlane());
    return;
  }
  int line = 0;
  for (const auto& [memo, lines] : bindings_.memos) {
    const bool shown = (tab == ResultTab::Ultimate && lines == &MainForm::MemoELU) ||
                       (tab == ResultTab::MomentCurvature && lines == &MainForm::MemoELS);
    if (shown) line = memo->textCursor().blockNumber();
  }
  section_view_->SetPlane(PlaneOfResult(records_, tab, line));
}

// ---- Form data and widgets -----------------------------------------------------------------

void TFrmMainFrm::PullWidgets() {
  for (const auto& [edit, text] : bindings_.edits) form_.*text = edit->text().toStdString();
  for (const auto& pull : bindings_.pulls) pull(form_);
}

void TFrmMainFrm::PushWidgets() {
  const bool was_pushing = std::exchange(pushing_widgets_, true);
  PushWidgetsNow();
  pushing_widgets_ = was_pushing;
  UpdateTitle();
}

void TFrmMainFrm::PushWidgetsNow() {
  for (const auto& [edit, text] : bindings_.edits) {
    const QString shown = QString::fromStdString(form_.*text);
    if (edit->text() != shown) edit->setText(shown);
  }
  PushLabels();
  for (const auto& [memo, lines] : bindings_.memos) {
    const QString shown = JoinedText(form_.*lines);
    if (memo->toPlainText() != shown) memo->setPlainText(shown);
  }
  for (const auto& [bar, position] : bindings_.progress_bars) {
    bar->setValue(std::clamp(form_.*position, bar->minimum(), bar->maximum()));
  }
  for (size_t i = 0; i < status_panels_.size(); ++i) {
    status_panels_[i]->setText(QString::fromStdString(form_.StatusBar1[i]));
  }
  PushBlocks();
  design_check_view_->Push();
  PushChart();
  ShowSelectedPlane();
  ShowSurfaceMarkers();
}

void TFrmMainFrm::PushLabels() {
  for (const auto& [label, text] : bindings_.labels) label->setText(QString::fromStdString(form_.*text));
  for (const auto& [label, text] : bindings_.status_labels)
    SetFittedText(label, QString::fromStdString(form_.*text), kStatusPixelSize);
}

void TFrmMainFrm::PushBlocks() {
  const struct {
    QSpinBox* spin;
    int value;
    QCheckBox* box;
    bool checked;
    bool enabled;
    QLabel* label;
    GridView* view;
    GridTableModel* model;
  } blocks[] = {
      {SpnPolyg, form_.SpnPolyg, nullptr, true, true, nullptr, PlanPolyg, polyg_model_},
      {SpnEdtArmPas, form_.SpnEdtArmPas, CheckBoxArmadPasiv, form_.CheckBoxArmadPasiv,
       form_.PassiveBlockEnabled, LabelArmPas, PlanArmPas, arm_pas_model_},
      {SpnEdtArmAtiv, form_.SpnEdtArmAtiv, CheckBoxArmadAtiv, form_.CheckBoxArmadAtiv,
       form_.ActiveBlockEnabled, LabelArmAtiv, PlanArmAtiv, arm_ativ_model_},
  };
  for (const auto& block : blocks) {
    // The form already holds the new state: setting the widgets must not run the handlers again.
    const QSignalBlocker spin_quiet(block.spin);
    block.spin->setValue(block.value);
    if (block.box) {
      const QSignalBlocker box_quiet(block.box);
      block.box->setChecked(block.checked);
    }
    block.model->Resync();
    block.model->SetGreyed(!block.enabled);
    block.spin->setEnabled(block.enabled);
    block.view->setEnabled(block.enabled);
    if (block.label) block.label->setEnabled(block.enabled);
  }
}

bool TFrmMainFrm::ChartShowsCurve() const { return shown_chart_.x_title == kCurvatureAxisTitle; }

TFrmMainFrm::ChartContent TFrmMainFrm::ChartOf(const ChartForm& chart) {
  return {.line = chart.Serie1,
          .points = chart.SeriePonto,
          .ray = chart.SerieRaio,
          .resisting = chart.SerieResistente,
          .point_out = chart.PontoFora,
          .x_title = chart.LabelChartX,
          .y_sup = chart.LabelChartYSup,
          .y_inf = chart.LabelChartYInf};
}

void TFrmMainFrm::PushChart() {
  // Each tab keeps the chart of its own last run: what the form's chart became belongs to the
  // tab in front, the others keep theirs.
  ChartContent latest = ChartOf(form_);
  if (!(latest == form_chart_)) {
    tab_charts_[PageControl1->currentIndex()] = latest;
    form_chart_ = std::move(latest);
  }
  ShowTabChart();
}

void TFrmMainFrm::ShowTabChart() {
  const auto found = tab_charts_.find(PageControl1->currentIndex());
  shown_chart_ = found != tab_charts_.end() ? found->second : ChartContent{};
  const bool curve = ChartShowsCurve();
  Serie1->setName(curve ? "Momento-curvatura" : "Envoltória");
  Serie1->replace(ToPoints(shown_chart_.line));
  // The design point belongs to the envelope: the moment-curvature chart leaves it out (the
  // form keeps it).
  SeriePonto->replace(curve ? QList<QPointF>() : ToPoints(shown_chart_.points));
  SerieRaio->replace(curve ? QList<QPointF>() : ToPoints(shown_chart_.ray));
  SerieResistente->replace(curve ? QList<QPointF>() : ToPoints(shown_chart_.resisting));
  SerieResistente->setVisible(!curve && !shown_chart_.resisting.empty());
  ColourChart(stale_results_.count(static_cast<ResultTab>(PageControl1->currentIndex())) > 0);
  SeriePonto->setVisible(!curve && !shown_chart_.points.empty());
  SerieRaio->setVisible(!curve && !shown_chart_.ray.empty());
  Chart1->legend()->setVisible(!shown_chart_.line.empty());
  // The service and strain-state tabs draw no chart, nor "Verificação" before a row is drawn:
  // the section drawing takes the room of an empty chart.
  const int tab = PageControl1->currentIndex();
  const bool has_chart = tab == static_cast<int>(ResultTab::Ultimate) ||
                         tab == static_cast<int>(ResultTab::MomentCurvature) ||
                         !shown_chart_.line.empty();
  chart_panel_->setVisible(has_chart);
  ShowDesignPointVerdict();
  follow_up_fits_ = 2;
  for (const auto& [label, text] : bindings_.labels) {
    if (text == &MainForm::LabelChartX) label->setText(QString::fromStdString(shown_chart_.x_title));
    if (text == &MainForm::LabelChartYSup) label->setText(QString::fromStdString(shown_chart_.y_sup));
    if (text == &MainForm::LabelChartYInf) label->setText(QString::fromStdString(shown_chart_.y_inf));
  }
  FitChartAxes();
}

void TFrmMainFrm::ClearResults() {
  // What the runs wrote; the fields typed and the status labels stay.
  const MainForm start_up;
  static_cast<AxialLimitsForm&>(form_) = start_up;
  form_.MemoELU.clear();
  form_.ProgressBarELU = 0;
  form_.LabelPontoCalculo.clear();
  form_.PontoCalculoDentro = false;
  form_.MemoELS.clear();
  form_.ProgressBarELS = 0;
  form_.MemoProcurar2.clear();
  form_.EdtProcResult.clear();
  form_.LabelAvisoProcurar.clear();
  static_cast<ChartForm&>(form_) = start_up;
  form_.ProgressBarVerif = 0;
  tab_charts_.clear();
  form_chart_ = {};
  // With automatic recalculation the tabs that showed a result compute it for the new input.
  std::map<ResultTab, std::string> had_results;
  for (const auto& [tab, input] : result_inputs_)
    if (WillRecalculate(tab)) had_results[tab] = {};  // an input that matches none
  result_inputs_ = std::move(had_results);
  stale_results_.clear();
  refused_inputs_.clear();
  records_ = {};
  design_check_view_->ClearResults();
  if (surface_view_) {
    surface_view_->SetSurface({}, {});
    surface_view_->SetSlice(std::nullopt);
  }
  PushWidgets();
  MarkOutOfDateResults();
  recalc_timer_->start();
}

void TFrmMainFrm::MarkOutOfDateResults() {
  if (AnalysisRunning()) return;  // its end marks them again
  PullWidgets();
  stale_results_.clear();
  for (const auto& [tab, input] : result_inputs_)
    if (input != ResultInput(model_, form_, tab)) stale_results_.insert(tab);
  const auto is_stale = [this](ResultTab tab) { return stale_results_.count(tab) > 0; };
  const auto shown = static_cast<ResultTab>(PageControl1->currentIndex());
  // A result about to be computed again is greyed, without the banner's call to click.
  stale_banner_->setVisible(is_stale(shown) && !WillRecalculate(shown));
  QPalette greyed;
  greyed.setColor(QPalette::Text, Qt::gray);
  for (const auto& [memo, lines] : bindings_.memos) {
    const ResultTab tab = lines == &MainForm::MemoELU            ? ResultTab::Ultimate
                          : lines == &MainForm::MemoELS          ? ResultTab::MomentCurvature
                                                                 : ResultTab::Service;
    memo->setPalette(is_stale(tab) ? greyed : QPalette());
  }
  for (const auto& [edit, text] : bindings_.edits)
    if (text == &MainForm::EdtProcResult)
      edit->setPalette(is_stale(ResultTab::StrainState) ? greyed : QPalette());
  // The chart in front belongs to the tab in front.
  const bool chart_stale = is_stale(shown);
  ColourChart(chart_stale);
  ShowDesignPointVerdict();
  if (chart_stale) design_point_label_->hide();
  ShowSelectedPlane();
}

void TFrmMainFrm::ColourChart(bool out_of_date) {
  const QColor grey(Qt::gray);
  Serie1->setPen(QPen(out_of_date ? grey : QColor(Qt::red), 1.5));
  const QColor point = out_of_date          ? grey
                       : shown_chart_.point_out ? QColor(215, 0, 0)
                                                : QColor(20, 60, 170);
  SeriePonto->setColor(point);
  SeriePonto->setBorderColor(point);
  const QColor resisting = out_of_date ? grey : QColor(30, 140, 60);
  SerieResistente->setColor(resisting);
  SerieResistente->setBorderColor(resisting);
}

void TFrmMainFrm::ShowDesignPointVerdict() {
  const bool shown = PageControl1->currentIndex() == 0 && !shown_chart_.line.empty() &&
                     !form_.LabelPontoCalculo.empty();
  design_point_label_->setVisible(shown);
  QPalette palette = design_point_label_->palette();
  palette.setColor(QPalette::WindowText,
                   form_.PontoCalculoDentro ? QColor(20, 110, 40) : QColor(200, 0, 0));
  design_point_label_->setPalette(palette);
}

void TFrmMainFrm::FitChartAxes() {
  if (fitting_axes_ || !axis_x_) return;
  fitting_axes_ = true;
  const bool curve = ChartShowsCurve();
  double x_low = std::numeric_limits<double>::infinity(), x_high = -x_low;
  double y_low = x_low, y_high = -x_low;
  for (const auto* series : {&shown_chart_.line, &shown_chart_.points, &shown_chart_.ray}) {
    if (curve && series != &shown_chart_.line) continue;
    for (const ChartPoint& p : *series) {
      x_low = std::min(x_low, p.x);
      x_high = std::max(x_high, p.x);
      y_low = std::min(y_low, p.y);
      y_high = std::max(y_high, p.y);
    }
  }
  auto [x_min, x_max] = Padded(x_low, x_high);
  auto [y_min, y_max] = Padded(y_low, y_high);
  const QRectF plot = Chart1->plotArea();
  if (!curve && x_low <= x_high && plot.width() > 10 && plot.height() > 10) {
    // One unit is as long on both axes: the envelope keeps its true shape.
    const double per_pixel =
        std::max((x_max - x_min) / plot.width(), (y_max - y_min) / plot.height());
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
    if (curve) {
      if (!shown_chart_.line.empty()) axis->applyNiceNumbers();
    } else {
      // Tight limits keep their odd values; the ticks fall on round numbers through zero.
      axis->setTickAnchor(0);
      axis->setTickInterval(RoundStep((axis->max() - axis->min()) / 4));
      axis->setTickType(QValueAxis::TicksDynamic);
    }
  }
  fitted_plot_ = plot;  // the area these ranges are equal on
  fitting_axes_ = false;
}

void TFrmMainFrm::SaveChartClick() {
  if (DlgChartSave->exec() != QDialog::Accepted || DlgChartSave->selectedFiles().isEmpty()) return;
  const QString path = DlgChartSave->selectedFiles().first();
  QByteArray picture;
  QBuffer buffer(&picture);
  buffer.open(QIODevice::WriteOnly);
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(chart_view_->size());
    svg.setViewBox(chart_view_->rect());
    svg.setTitle("Flexiscan");
    QPainter painter(&svg);
    chart_view_->render(&painter);
  } else {
    chart_view_->grab().save(&buffer, "PNG");
  }
  RunClick([&] {
    NothingSavedOnError([&] {
      WriteFileAtomically(QFile::encodeName(path).toStdString(),
                          std::string(picture.constData(), static_cast<size_t>(picture.size())));
    });
  });
}

void TFrmMainFrm::ShowChartReadout(const QPoint& position) {
  const QPointF value = Chart1->mapToValue(chart_view_->mapToScene(position), Serie1);
  if (shown_chart_.line.empty() ||
      !Chart1->plotArea().contains(chart_view_->mapToScene(position))) {
    chart_readout_->clear();
    return;
  }
  const char sep = form_.DecimalSeparator;
  const bool curve = ChartShowsCurve();
  chart_readout_->setText(QString::fromStdString(
      (curve ? "1/r = " : "Mxx = ") + FormatGeneral(value.x(), 4, sep) +
      (curve ? "; M = " : "; Myy = ") + FormatGeneral(value.y(), 4, sep)));
}

bool TFrmMainFrm::eventFilter(QObject* watched, QEvent* event) {
  if (chart_view_ && watched == chart_view_->viewport()) {
    if (event->type() == QEvent::MouseMove)
      ShowChartReadout(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::Leave) chart_readout_->clear();
    // Equal scales depend on the plot's shape. Refitted after a resize, and after a fit that
    // moved the plot area, a bounded number of times: the tick labels change it in turn, and
    // the two would chase each other.
    if (event->type() == QEvent::Resize) {
      follow_up_fits_ = 2;
      FitChartAxes();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Running handlers ----------------------------------------------------------------------

void TFrmMainFrm::RunClick(const std::function<void()>& handler) {
  PullWidgets();
  QString error;
  std::optional<CellError> bad_cell;
  try {
    handler();
  } catch (const CellError& failure) {
    bad_cell = failure;
    error = QString::fromUtf8(failure.what());
  } catch (const std::bad_alloc&) {
    error = QString::fromUtf8(kOutOfMemory);
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  ReleaseBusyStatusLabels();
  PushWidgets();
  if (bad_cell) SelectCell(*bad_cell);
  if (!error.isEmpty()) report_error_(this, error);
}

void TFrmMainFrm::SelectCell(const CellError& cell) {
  GridView* view = cell.table == SectionTable::Polygon       ? PlanPolyg
                   : cell.table == SectionTable::PassiveBars ? PlanArmPas
                                                             : PlanArmAtiv;
  const QModelIndex index = view->model()->index(cell.row - kFirstDataRow,
                                                 cell.column - kFirstDataColumn);
  view->setCurrentIndex(index);
  view->scrollTo(index);
  view->setFocus();
}

void TFrmMainFrm::RunAnalysis(AnalysisJob job, std::function<void()> after) {
  if (DeferBehindBackgroundRun([this, job, after] { RunAnalysis(job, after); })) return;
  if (AnalysisRunning()) return;
  PullWidgets();
  run_clock_.start();
  after_analysis_ = std::move(after);
  SetInputsEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  runner_->Start(model_, form_, std::move(job));
}

void TFrmMainFrm::SetInputsEnabled(bool enabled) {
  // The tabs stay readable: only the inputs that were enabled, and the menu, are disabled, so
  // that no click is queued behind the analysis; afterwards exactly those come back.
  menuBar()->setEnabled(enabled);
  if (!enabled) {
    QList<QWidget*> widgets = centralWidget()->findChildren<QWidget*>();
    widgets += surface_window_->findChildren<QWidget*>();
    for (QWidget* input : widgets) {
      const bool is_input =
          qobject_cast<QAbstractButton*>(input) || qobject_cast<QLineEdit*>(input) ||
          qobject_cast<QAbstractSpinBox*>(input) || qobject_cast<QAbstractItemView*>(input) ||
          qobject_cast<QComboBox*>(input);
      if (is_input && input->isEnabled()) {
        input->setEnabled(false);
        disabled_inputs_.emplace_back(input);
      }
    }
  } else {
    for (const QPointer<QWidget>& input : disabled_inputs_)
      if (input) input->setEnabled(true);
    disabled_inputs_.clear();
  }
  ButCancelar->setVisible(!enabled);
}

void TFrmMainFrm::ShowLiveValues(const LiveValues& values) {
  if (background_tab_) return;  // a recalculation shows its result at once, or nothing
  for (size_t i = 0; i < bindings_.status_labels.size() && i < values.texts.size(); ++i) {
    form_.*bindings_.status_labels[i].second = values.texts[i];
    SetFittedText(bindings_.status_labels[i].first, QString::fromStdString(values.texts[i]),
                  kStatusPixelSize);
  }
  for (size_t i = 0; i < bindings_.progress_bars.size() && i < values.positions.size(); ++i) {
    form_.*bindings_.progress_bars[i].second = values.positions[i];
    QProgressBar* bar = bindings_.progress_bars[i].first;
    bar->setValue(std::clamp(values.positions[i], bar->minimum(), bar->maximum()));
  }
}

void TFrmMainFrm::ReleaseBusyStatusLabels() {
  // An analysis that stopped on an error must not leave its tab claiming to be busy.
  for (const auto& status : bindings_.status_labels) ReleaseBusyStatus(form_.*status.second);
}

void TFrmMainFrm::ShowModal(QDialog* dialog) {
  if (!dialog) return;
  PullWidgets();
  const bool accepted = dialog->exec() == QDialog::Accepted;
  PushWidgets();
  if (!accepted) return;
  MarkModified();
  section_timer_->start();  // the materials decide which bars yield
}

void TFrmMainFrm::ExportMemo(std::vector<std::string> MainForm::*memo) {
  RunClick([&] {
    if (DlgSave->exec() != QDialog::Accepted || DlgSave->selectedFiles().isEmpty()) return;
    NothingSavedOnError([&] {
      flexiscan::ExportMemo(form_.*memo,
                            QFile::encodeName(DlgSave->selectedFiles().first()).toStdString());
    });
  });
}

void TFrmMainFrm::SwitchTab(int step) {
  const int count = PageControl1->count();
  PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
}

// ---- Handlers ------------------------------------------------------------------------------

void TFrmMainFrm::FormCreate() {
  form_.DecimalSeparator = LocaleDecimalSeparator();
  flexiscan::FormCreate(model_, form_);
  design_check_view_->RestoreSettings();
  PushWidgets();
  ReadSectionForDrawing();  // drawn at the first paint
}

void TFrmMainFrm::SpnPolygChange() {
  flexiscan::SpnPolygChange(form_);
  polyg_model_->Resync();
}

void TFrmMainFrm::SpnEdtArmPasChange() {
  flexiscan::SpnEdtArmPasChange(form_);
  arm_pas_model_->Resync();
}

void TFrmMainFrm::SpnEdtArmAtivChange() {
  flexiscan::SpnEdtArmAtivChange(form_);
  arm_ativ_model_->Resync();
}

void TFrmMainFrm::CheckBoxArmadPasivChange() {
  flexiscan::CheckBoxArmadPasivChange(model_, form_);
  PushBlocks();
}

void TFrmMainFrm::CheckBoxArmadAtivChange() {
  flexiscan::CheckBoxArmadAtivChange(model_, form_);
  PushBlocks();
}

void TFrmMainFrm::ButOpenMatClick() { ShowModal(materiais_); }

void TFrmMainFrm::MenuItemMateriaisClick() { ShowModal(materiais_); }

void TFrmMainFrm::MenuItemConfigClick() { ShowModal(config_); }

void TFrmMainFrm::MenuItem1Click() { ShowModal(sobre_); }

// The other tabs that draw on the chart take it over: a combination's ray goes with it.
void TFrmMainFrm::ButGoELU() { RunTab(ResultTab::Ultimate); }

void TFrmMainFrm::ButSuperficieClick() {
  auto run = std::make_shared<SurfaceTabRun>();
  RunAnalysis(
      [run](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token stop) {
        *run = flexiscan::ButSuperficieClick(m, f, f, f, repaint, stop);
      },
      [this, run] {
        if (run->refused) return;
        // The rings between the caps, as lines on the surface.
        std::vector<std::vector<std::array<double, 3>>> rings;
        const auto& levels = run->surface.levels;
        for (size_t k = 1; k + 1 < levels.size(); ++k) {
          std::vector<std::array<double, 3>> ring;
          for (const EnvelopePoint& p : levels[k].points) ring.push_back({p.Mxx, p.Myy, levels[k].N});
          rings.push_back(std::move(ring));
        }
        surface_view_->SetSurface(std::move(run->mesh), std::move(rings));
        ShowSurfaceMarkers();
      });
}

void TFrmMainFrm::ShowSurfaceMarkers() {
  // Every refresh of the window calls this: a hidden surface waits until it is shown.
  if (!surface_window_ || !surface_window_->isVisible()) return;
  // The ELU combinations of "Verificação", by the verdict of their last check.
  std::vector<SurfaceView::Marker> markers;
  for (size_t r = 0; r < form_.Combinacoes.size(); ++r) {
    const Combination& row = form_.Combinacoes[r];
    if (row.tipo != CombinationType::ELU) continue;
    QRgb colour = kCombinationUnchecked;
    const KeptChecks& checks = design_check_view_->Checks();
    if (r < checks.size() && checks[r])
      colour = checks[r]->verificado ? kCombinationPasses : kCombinationFails;
    markers.push_back({{row.Mxx, row.Myy, row.N}, QColor(colour)});
  }
  surface_view_->SetMarkers(std::move(markers));
  // The envelope of the ELU tab's last run, at its Nd.
  const auto elu = tab_charts_.find(static_cast<int>(ResultTab::Ultimate));
  std::optional<SurfaceView::Slice> slice;
  if (elu != tab_charts_.end() && !elu->second.line.empty() && elu_chart_nd_) {
    slice = SurfaceView::Slice{*elu_chart_nd_, {}};
    for (const ChartPoint& p : elu->second.line) slice->ring.push_back({p.x, p.y});
  }
  surface_view_->SetSlice(std::move(slice));
}

void TFrmMainFrm::ButGoMomCurvClick() { RunTab(ResultTab::MomentCurvature); }

void TFrmMainFrm::ButCalc2Click() { RunTab(ResultTab::Service); }

void TFrmMainFrm::ButProcurarClick() {
  if (DeferBehindBackgroundRun([this] { ButProcurarClick(); })) return;
  if (AnalysisRunning()) return;
  auto stamp = StampResult(ResultTab::StrainState);
  // Quick: no wait cursor and nothing to repaint while it runs.
  TabRecords records;
  run_clock_.start();
  RunClick([&] {
    records.strain_state =
        flexiscan::ButProcurarClick(model_, form_, form_, form_.LabelStatusELU, {});
  });
  if (!KeepRecord(ResultTab::StrainState, records)) return;
  stamp();
  ShowSelectedPlane();
}

void TFrmMainFrm::MenuItemSaveAsClick() {
  // The project save renames the shared save dialog for good, result exports included.
  const QString path = AskProjectFile();
  if (!path.isEmpty()) SaveProjectTo(path);
}

void TFrmMainFrm::MenuItemSaveClick() {
  if (project_path_.isEmpty())
    MenuItemSaveAsClick();
  else
    SaveProjectTo(project_path_);
}

QString TFrmMainFrm::AskProjectFile() {
  // The project save renames the shared save dialog for good, result exports included. New
  // projects get the extension the desktop knows them by; any name is still accepted.
  DlgSave->setWindowTitle("Salvar Arquivo como...");
  DlgSave->setNameFilters({kProjectFilter, kTextFilter});
  DlgSave->setDefaultSuffix("flexiscan");
  const bool chosen = DlgSave->exec() == QDialog::Accepted && !DlgSave->selectedFiles().isEmpty();
  const QString path = chosen ? DlgSave->selectedFiles().first() : QString();
  // The results' exports share the dialog: text files again.
  DlgSave->setNameFilters({kTextFilter});
  DlgSave->setDefaultSuffix("txt");
  return path;
}

bool TFrmMainFrm::SaveProjectTo(const QString& path) {
  bool saved = false;
  RunClick([&] {
    NothingSavedOnError(
        [&] { GravaProjeto(model_, form_, QFile::encodeName(path).toStdString()); });
    saved = true;
  });
  if (saved) SetProjectFile(path);
  return saved;
}

void TFrmMainFrm::MarkModified() {
  if (pushing_widgets_) return;
  ++input_version_;
  marks_timer_->start();
  recalc_timer_->start();
  if (project_modified_) return;
  project_modified_ = true;
  UpdateTitle();
}

void TFrmMainFrm::SetProjectFile(const QString& path) {
  project_path_ = path;
  project_modified_ = false;
  UpdateTitle();
  if (!path.isEmpty()) {
    AddRecentProject(path);
    FillRecentMenu();
  }
}

void TFrmMainFrm::UpdateTitle() {
  const QString base = "Flexão Oblíqua Composta - Flexiscan";
  const QString star = project_modified_ ? "*" : "";
  if (!project_path_.isEmpty())
    setWindowTitle(QFileInfo(project_path_).fileName() + star + " - " + base);
  else
    setWindowTitle(project_modified_ ? "Sem título* - " + base : base);
}

void TFrmMainFrm::ResetToStartUpProject() {
  MainForm fresh;
  fresh.DecimalSeparator = form_.DecimalSeparator;
  SectionModel model;
  flexiscan::FormCreate(model, fresh);
  // The "Verificação" tab belongs to the window: its table, results and settings stay.
  fresh.Combinacoes = std::move(form_.Combinacoes);
  fresh.ResultadosVerificacao = std::move(form_.ResultadosVerificacao);
  fresh.LabelPiorUtilizacao = std::move(form_.LabelPiorUtilizacao);
  fresh.ModoExcentricidade = form_.ModoExcentricidade;
  fresh.EdtWkLim = std::move(form_.EdtWkLim);
  fresh.CheckExigirELSF = form_.CheckExigirELSF;
  fresh.CheckExigirELSD = form_.CheckExigirELSD;
  model_ = std::move(model);
  form_ = std::move(fresh);
  ClearResults();
  ++input_version_;
  section_timer_->start();
  undo_stack_->clear();
  SetProjectFile({});
}

bool TFrmMainFrm::MayDiscardChanges() {
  if (!project_modified_) return true;
  QMessageBox ask(QMessageBox::Question, QApplication::applicationName(),
                  "O projeto tem alterações que não foram salvas.",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  ask.setObjectName("MsgAlteracoesNaoSalvas");
  ask.setInformativeText("Salvar as alterações?");
  ask.button(QMessageBox::Save)->setText("Salvar");
  ask.button(QMessageBox::Discard)->setText("Descartar");
  ask.button(QMessageBox::Cancel)->setText("Cancelar");
  ask.setDefaultButton(QMessageBox::Save);
  switch (ask.exec()) {
    case QMessageBox::Discard:
      return true;
    case QMessageBox::Save: {
      if (!project_path_.isEmpty()) return SaveProjectTo(project_path_);
      const QString path = AskProjectFile();
      return !path.isEmpty() && SaveProjectTo(path);
    }
    default:
      return false;
  }
}

void TFrmMainFrm::WatchForEdits() {
  for (GridTableModel* table : {polyg_model_, arm_pas_model_, arm_ativ_model_}) {
    connect(table, &QAbstractItemModel::dataChanged, this, [this] { MarkModified(); });
    connect(table, &QAbstractItemModel::modelReset, this, [this] { MarkModified(); });
  }
  for (const auto& [edit, text] : bindings_.edits)
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
  for (QSpinBox* spin : {SpnPolyg, SpnEdtArmPas, SpnEdtArmAtiv})
    connect(spin, &QSpinBox::valueChanged, this, [this] { MarkModified(); });
  for (QCheckBox* check : {CheckBoxArmadPasiv, CheckBoxArmadAtiv})
    connect(check, &QCheckBox::toggled, this, [this] { MarkModified(); });
}

void TFrmMainFrm::MenuItemOpenClick() {
  if (!MayDiscardChanges()) return;
  if (DlgOpen->exec() != QDialog::Accepted || DlgOpen->selectedFiles().isEmpty()) return;
  OpenProjectFile(DlgOpen->selectedFiles().first());
}

void TFrmMainFrm::OpenProjectFile(const QString& path) {
  bool opened = false;
  RunClick([&] {
    opened = OpenProject(model_, form_, QFile::encodeName(path).toStdString()) ==
             OpenResult::Opened;
  });
  if (!opened) return;
  ++input_version_;
  ClearResults();
  section_timer_->start();
  undo_stack_->clear();  // the edits were made to other tables
  SetProjectFile(path);
}

void TFrmMainFrm::OpenRecentProject(const QString& path) {
  if (!MayDiscardChanges()) return;
  if (!QFileInfo::exists(path)) {
    RemoveRecentProject(path);
    FillRecentMenu();
    report_error_(this, "O arquivo \"" + path +
                            "\" não existe mais e foi retirado da lista de projetos recentes.");
    return;
  }
  OpenProjectFile(path);
}

void TFrmMainFrm::FillRecentMenu() {
  MenuRecentes->clear();
  const QStringList paths = RecentProjects();
  for (int i = 0; i < paths.size(); ++i) {
    // Numbered for the keyboard; the folder in the tip.
    QAction* action = MenuRecentes->addAction(
        QString("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName().replace("&", "&&")));
    action->setToolTip(paths[i]);
    action->setStatusTip(paths[i]);
    const QString path = paths[i];
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentProject(path); });
  }
  MenuRecentes->setEnabled(!paths.isEmpty());
}

// ---- "Verificação" -------------------------------------------------------------------------

void TFrmMainFrm::ButVerificarClick() {
  auto stamp = StampResult(ResultTab::DesignCheck);
  auto run = std::make_shared<DesignCheckTabRun>();
  RunAnalysis(
      [run](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token stop) {
        *run = flexiscan::ButVerificarClick(m, f, f, f, repaint, stop);
      },
      [this, run, stamp] {
        design_check_view_->TakeRun(*run, model_);
        if (run->reported) stamp();
      });
}

void TFrmMainFrm::MenuItemNewClick() {
  if (!MayDiscardChanges()) return;
  ResetToStartUpProject();
  // The combination table is the window's, not the project's: it has its own question.
  if (form_.Combinacoes.empty()) return;
  QMessageBox ask(QMessageBox::Question, QApplication::applicationName(),
                  "Descartar a tabela de combinações?", QMessageBox::Yes | QMessageBox::No, this);
  ask.setObjectName("MsgDescartarCombinacoes");
  ask.button(QMessageBox::Yes)->setText("Sim");
  ask.button(QMessageBox::No)->setText("Não");
  ask.setDefaultButton(QMessageBox::No);
  if (ask.exec() != QMessageBox::Yes) return;
  design_check_view_->DiscardRows();
}

}  // namespace flexiscan::app
