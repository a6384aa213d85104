/*
 * Builds the main window and carries data between its widgets and the pair model_ and form_. A
 * handler pulls the widgets into form_, runs either in place through RunClick or on the
 * AnalysisRunner through RunAnalysis, and the outcome is pushed back to the widgets. The bindings_
 * gathered from the views drive both directions, so they must be complete before the runner is
 * built. During a foreground run the inputs are disabled, since its finished model and form
 * replace the window's own. Single-shot timers gather bursts of edits before the slower refreshes.
 */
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
#include "app/chart_panel.h"
#include "app/combination_table.h"
#include "app/design_check_view.h"
#include "app/file_dialogs.h"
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
#include "tabs/result_tab.h"
#include "tabs/service_tab.h"
#include "tabs/status_texts.h"
#include "tabs/strain_state.h"
#include "tabs/surface_tab.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::app {

namespace {

// The size of the window the first time it opens, and the least it can be made.
constexpr QSize kStartUpSize(1182, 713), kLeastSize(1024, 640);

// A panel of the status bar: as wide as the original panel where there is room, wider where
// its value needs it, and never narrower than its text: a narrow window shrinks the panels
// before it would cut a number.
class StatusPanel : public QLabel {
 public:
  StatusPanel(int usual_width, QWidget* parent) : QLabel(parent), usual_width_(usual_width) {}
  QSize sizeHint() const override {
    // For a usual width of 120, a text needing 40 still asks for 120 and one needing 150 asks for
    // 150. The zero height leaves the label's own height in force.
    return QLabel::sizeHint().expandedTo(QSize(usual_width_, 0));
  }
  QSize minimumSizeHint() const override { return QLabel::sizeHint(); }

 private:
  int usual_width_;
};

// Line breaks go between lines and not after the last, so an empty list gives an empty text.
// PushWidgetsNow compares this text with the memo's contents, where a stray break would count as a
// change.
QString JoinedText(const std::vector<std::string>& lines) {
  QString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += QString::fromStdString(lines[i]);
  }
  return text;
}

}  // namespace

// The order of the steps matters. The undo stack exists before the menu that connects to it, the
// tabs and input tables before the section view that listens to them, the section view before the
// layout that places it, and the runner comes after the views have added their bindings.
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
  chart_panel_ = new ChartPanel([this](const QString& text) { report_error_(this, text); });
  // The chart panel is not one of the tab views, so its label is added to the bindings by hand.
  bindings_.labels.emplace_back(chart_panel_->VerdictLabel(), &MainForm::LabelPontoCalculo);
  BuildTabs();
  BuildSurfaceWindow();
  BuildSectionView();
  LayOutWindow(area, inputs, chart_panel_);
  RecordTableEdits();
  BuildStatusBar();
  BuildFileDialogs();
  BuildTabShortcuts();
  BuildAnalysisRunner();
  WatchForEdits();

  setMinimumSize(kLeastSize);
  resize(kStartUpSize);
  move(77, 24);
  // Comes after the default size and position, so that a remembered layout overrides them, and
  // after LayOutWindow, which creates the splitters.
  RestoreWindowLayout(*this, Splitters());
  FormCreate();
}

TFrmMainFrm::~TFrmMainFrm() = default;

// The live fields are listed in the order of bindings_, and ShowLiveValues matches them back by
// index. A status label or progress bar bound after this point would get no live values.
void TFrmMainFrm::BuildAnalysisRunner() {
  LiveFields fields;
  for (const auto& status : bindings_.status_labels) fields.texts.push_back(status.second);
  for (const auto& bar : bindings_.progress_bars) fields.positions.push_back(bar.second);
  runner_ = new AnalysisRunner(std::move(fields), this);
  connect(runner_, &AnalysisRunner::Repainted, this, &TFrmMainFrm::ShowLiveValues);
  connect(runner_, &AnalysisRunner::Finished, this,
          [this](std::shared_ptr<SectionModel> model, std::shared_ptr<MainForm> form,
                 const QString& error, std::shared_ptr<const CellError> bad_cell) {
            // With background_done_ set, the finished run was a background one: EndBackgroundRun
            // deals with the result and the foreground steps below, such as enabling inputs and
            // restoring the cursor, are skipped.
            if (background_done_) {
              EndBackgroundRun(*model, *form, !error.isEmpty());
              return;
            }
            // Model and form are replaced together, so that they belong to the same run.
            model_ = std::move(*model);
            form_ = std::move(*form);
            // Runs once model_ and form_ hold the result, because the callbacks read them, and
            // before PushWidgets, so that what they change is shown. It is called after a failed
            // run too, so a callback has to check its own run record, as the design one does with
            // designed().
            if (after_analysis_) after_analysis_();
            after_analysis_ = {};
            ReleaseBusyStatusLabels();
            // The inputs come back before SelectCell, since a disabled table cannot take the
            // keyboard focus.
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
  // The runner is created late in the constructor, hence the test.
  if (runner_) runner_->Cancel();
}

void TFrmMainFrm::closeEvent(QCloseEvent* event) {
  if (!MayDiscardChanges()) {
    event->ignore();
    return;
  }
  // A foreground run is cancelled only with the user's consent; a background recalculation is
  // dropped without asking.
  if (AnalysisRunning() && !background_tab_) {
    const auto answer = QMessageBox::question(
        this, "Flexiscan", "Uma análise está em andamento. Cancelar a análise e fechar?");
    if (answer != QMessageBox::Yes) {
      event->ignore();
      return;
    }
  }
  // Asked again because the run may have ended while the question was open. The wait lets the
  // runner stop before the window closes.
  if (AnalysisRunning()) runner_->CancelAndWait();
  chart_panel_->show();  // the splitters keep its share, whatever tab is in front
  SaveWindowLayout(*this, Splitters());
  QMainWindow::closeEvent(event);
}

void TFrmMainFrm::SetDialogs(TMateriais* materiais, TFrmConfig* config, TFrmSobre* sobre) {
  // The dialogs are created elsewhere and may be null: ShowModal then does nothing, so the menu
  // items have no effect until this has been called.
  materiais_ = materiais;
  config_ = config;
  sobre_ = sobre;
}

// ---- Building the window -------------------------------------------------------------------

void TFrmMainFrm::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenuPrincipal");
  QMenu* arquivo = bar->addMenu("&Arquivo");
  arquivo->setObjectName("MenuArquivo");
  auto add = [this](QMenu* menu, const char* name, const QString& text,
                    void (TFrmMainFrm::*handler)(), QKeySequence keys = {}) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, handler);
  };
  add(arquivo, "MenuItemNew", "&Novo", &TFrmMainFrm::MenuItemNewClick, QKeySequence::New);
  add(arquivo, "MenuItemSecaoPadrao", "Nova seção pa&drão...",
      &TFrmMainFrm::MenuItemSecaoPadraoClick);
  add(arquivo, "MenuItemOpen", "&Abrir...", &TFrmMainFrm::MenuItemOpenClick, QKeySequence::Open);
  add(arquivo, "MenuItemSave", "&Salvar", &TFrmMainFrm::MenuItemSaveClick, QKeySequence::Save);
  add(arquivo, "MenuItemSaveAs", "Salvar &Como...", &TFrmMainFrm::MenuItemSaveAsClick,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  MenuRecentes = arquivo->addMenu("Projetos recen&tes");
  MenuRecentes->setObjectName("MenuRecentes");
  // Menus do not show the tool tips of their actions unless told to.
  MenuRecentes->setToolTipsVisible(true);
  FillRecentMenu();
  add(arquivo, "MenuItemRelatorio", "Relatório &PDF...", &TFrmMainFrm::MenuItemRelatorioClick,
      QKeySequence(Qt::CTRL | Qt::Key_P));
  arquivo->addSeparator();
  add(arquivo, "MenuItemMateriais", "&Materiais", &TFrmMainFrm::MenuItemMateriaisClick);
  add(arquivo, "MenuItemConfig", "Con&figurar", &TFrmMainFrm::MenuItemConfigClick);
  arquivo->addSeparator();
  QAction* quit = arquivo->addAction("Sai&r");
  quit->setObjectName("MenuItemSair");
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  // Undo and redo of the input tables' cells; the fields of the tabs undo their own typing.
  QMenu* editar = bar->addMenu("&Editar");
  editar->setObjectName("MenuEditar");
  for (const bool undo : {true, false}) {
    QAction* action = editar->addAction(undo ? "&Desfazer" : "&Refazer");
    action->setObjectName(undo ? "MenuItemDesfazer" : "MenuItemRefazer");
    // Redo answers both habits: Ctrl+Y and Ctrl+Shift+Z.
    if (undo)
      action->setShortcut(QKeySequence::Undo);
    else
      action->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The stack is still empty here, so both actions start disabled and then follow its
    // canUndoChanged and canRedoChanged signals.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, undo] {
      // A foreground run ends by pushing its own form into the widgets, which would overwrite a
      // table changed meanwhile. A background run does not block undo.
      if (AnalysisRunning() && !background_tab_) return;
      if (undo)
        undo_stack_->undo();
      else
        undo_stack_->redo();
    });
    connect(undo_stack_, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, action,
            &QAction::setEnabled);
  }
  QMenu* exibir = bar->addMenu("E&xibir");
  exibir->setObjectName("MenuExibir");
  add(exibir, "MenuItemSuperficie", "&Superfície de interação 3D...",
      &TFrmMainFrm::MenuItemSuperficieClick, QKeySequence(Qt::CTRL | Qt::Key_3));
  BuildAutoRecalculation(exibir);
  QMenu* ajuda = bar->addMenu("A&juda");
  ajuda->setObjectName("MenuAjuda");
  add(ajuda, "MenuItem1", "&Sobre", &TFrmMainFrm::MenuItem1Click);
}

void TFrmMainFrm::BuildTabs() {
  auto save_memo = [this](const LinesField& memo) { ExportMemo(memo); };
  auto changed = [this] { marks_timer_->start(); recalc_timer_->start(); };  // not the project's
  auto actions = [this, save_memo, changed](ResultTab tab) {
    return TabActions{
        .run = [this, tab] { RunTab(tab); }, .save_memo = save_memo, .changed = changed};
  };
  // Built apart from the list because it takes more callbacks than the other tabs and is also
  // called directly later, through design_check_view_.
  design_check_view_ = new DesignCheckView(
      form_, ResultTab::DesignCheck,
      {.run = [this] { ButVerificarClick(); },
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
       .selection_changed = [this] { ShowSelectedPlane(); },
       .design = [this] { ButDimensionarClick(); },
       .apply_design = [this] { ButAplicarDimensionamentoClick(); }});
  tab_views_ = {new EluView(ResultTab::Ultimate, actions(ResultTab::Ultimate)),
                new MomentCurvatureView(ResultTab::MomentCurvature,
                                        actions(ResultTab::MomentCurvature)),
                new ServiceView(ResultTab::Service, actions(ResultTab::Service)),
                new StrainStateView(ResultTab::StrainState,
                                    {.run = [this] { ButProcurarClick(); }, .save_memo = save_memo}),
                design_check_view_};
  // Matched to tab_views_ by index in the loop below, so a tab added or moved in one list needs
  // the same change in the other.
  const char* titles[] = {"ELU", "Momento-Curvatura", "Verificar Solic. ELS",
                          "Calcular Solicitacoes", "Verificação"};
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName("PageControl1");
  for (size_t i = 0; i < tab_views_.size(); ++i) {
    PageControl1->addTab(tab_views_[i], titles[i]);
    bindings_.Append(tab_views_[i]->Bindings());
  }
  // Connected after the tabs are added, so that the first addTab, which makes its page current,
  // does not call ShowTabChart while the window is half built. Setting index 0 afterwards changes
  // nothing and sends no signal.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ShowTabChart(); });
  PageControl1->setCurrentIndex(0);
}

void TFrmMainFrm::BuildSurfaceWindow() {
  surface_window_ = new SurfaceWindow(
      this, ResultTab::Surface, {.run = [this] { ButSuperficieClick(); }, .save_memo = {}});
  // The surface view lives in its own window, but its bindings join the same lists, so pulls,
  // pushes and live values reach it like a tab.
  surface_view_ = surface_window_->View();
  bindings_.Append(surface_window_->Bindings());
}

void TFrmMainFrm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  // The eight panels stand for form_.StatusBar1[0] to [7]: PushWidgetsNow copies the texts by
  // index.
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
  // The suffix is added when the user types a name without one.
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


}

void TFrmMainFrm::BuildTabShortcuts() {
  // Shift+Tab can reach Qt either as Backtab or as Tab with Shift held, so the backward step is
  // registered under both.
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
  // Sits above the tab control rather than inside a page, so the one label serves whichever tab is
  // in front. It stays hidden until there is something to warn about.
  stale_banner_ = new QLabel(kOutOfDateBanner);
  stale_banner_->setObjectName("LabelDesatualizado");
  stale_banner_->setWordWrap(true);
  stale_banner_->setStyleSheet(kOutOfDateBannerStyle);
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
  // At the start-up size the main splitter gets 1182 - 8 - 560 = 614 for the left side, the 8
  // being the two side margins, and this one gets 300 over 713 - 300 = 413. Qt scales such sizes
  // to the space there is, so they act as proportions.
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
  // Each start() restarts the countdown, so a burst of changes leads to one reading, 250 ms after
  // the last of them.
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
  // The marks share the restart behaviour of the section timer but wait less. Switching tabs skips
  // the wait and marks at once.
  marks_timer_->setInterval(150);
  connect(marks_timer_, &QTimer::timeout, this, &TFrmMainFrm::MarkOutOfDateResults);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { MarkOutOfDateResults(); });
  // Moving the cursor in a memo can change the selected plane, so each bound memo refreshes it.
  // This needs the tabs' bindings, which BuildTabs has collected by now.
  for (const MemoBinding& bound : bindings_.memos)
    connect(bound.memo, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowSelectedPlane(); });
}

// ---- Form data and widgets -----------------------------------------------------------------

void TFrmMainFrm::PullWidgets() {
  // The binding gives a reference into form_, so the same accessor writes here and reads in
  // PushWidgetsNow. Widgets that are not plain edits are copied by the pulls that follow.
  for (const auto& [edit, text] : bindings_.edits) text(form_) = edit->text().toStdString();
  for (const auto& pull : bindings_.pulls) pull(form_);
}

void TFrmMainFrm::PushWidgets() {
  // The old value is kept and put back, so that a push made inside another push does not clear the
  // flag while the outer one is still writing to the widgets.
  const bool was_pushing = std::exchange(pushing_widgets_, true);
  PushWidgetsNow();
  pushing_widgets_ = was_pushing;
  UpdateTitle();
}

void TFrmMainFrm::PushWidgetsNow() {
  for (const auto& [edit, text] : bindings_.edits) {
    const QString shown = QString::fromStdString(text(form_));
    // Writing an unchanged text would still move the cursor and drop the edit's own undo history,
    // so equal texts are left alone. The memos below are compared for the same reason.
    if (edit->text() != shown) edit->setText(shown);
  }
  PushLabels();
  for (const MemoBinding& bound : bindings_.memos) {
    const QString shown = JoinedText(bound.lines(form_));
    if (bound.memo->toPlainText() != shown) bound.memo->setPlainText(shown);
  }
  for (const auto& [bar, position] : bindings_.progress_bars) {
    // QProgressBar ignores a value outside its range, so the position is clamped: with a range of
    // 0 to 100, 105 shows as 100 instead of leaving the old value standing.
    bar->setValue(std::clamp(position(form_), bar->minimum(), bar->maximum()));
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
  for (const auto& [label, text] : bindings_.labels) label->setText(QString::fromStdString(text(form_)));
  for (const auto& [label, text] : bindings_.status_labels)
    SetFittedText(label, QString::fromStdString(text(form_)), kStatusPixelSize);
}

// ---- Running handlers ----------------------------------------------------------------------

void TFrmMainFrm::RunClick(const std::function<void()>& handler) {
  // The handler works on form_, so what is on screen has to be there first. The push after it
  // happens on failure too, and shows whatever the handler had written before it threw.
  PullWidgets();
  QString error;
  std::optional<CellError> bad_cell;
  try {
    handler();
  } catch (const CellError& failure) {
    // Kept apart from the general case because it names a cell, which SelectCell marks before the
    // message opens.
    bad_cell = failure;
    error = QString::fromUtf8(failure.what());
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so this clause must stand before the general one for
    // its own message to be used.
    error = QString::fromUtf8(kOutOfMemory);
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  ReleaseBusyStatusLabels();
  PushWidgets();
  if (bad_cell) SelectCell(*bad_cell);
  if (!error.isEmpty()) report_error_(this, error);
}

void TFrmMainFrm::RunAnalysis(AnalysisJob job, std::function<void()> after) {
  // True means the call was put off behind a background run. The lambda holds its own copies of
  // job and after, so the whole request can be made again later.
  if (DeferBehindBackgroundRun([this, job, after] { RunAnalysis(job, after); })) return;
  // A request made during another foreground run is dropped, before anything is pulled or
  // disabled.
  if (AnalysisRunning()) return;
  PullWidgets();
  run_clock_.start();
  after_analysis_ = std::move(after);
  SetInputsEnabled(false);
  // Override cursors form a stack, so this one needs exactly one restoreOverrideCursor, done when
  // the run finishes.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  runner_->Start(model_, form_, std::move(job));
}

void TFrmMainFrm::SetInputsEnabled(bool enabled) {
  // The tabs stay readable: only the inputs that were enabled, and the menu, are disabled, so
  // that no click is queued behind the analysis; afterwards exactly those come back.
  menuBar()->setEnabled(enabled);
  if (!enabled) {
    QList<QWidget*> widgets = centralWidget()->findChildren<QWidget*>();
    // The surface window is not inside the central widget, so its inputs are collected separately.
    widgets += surface_window_->findChildren<QWidget*>();
    for (QWidget* input : widgets) {
      const bool is_input =
          qobject_cast<QAbstractButton*>(input) || qobject_cast<QLineEdit*>(input) ||
          qobject_cast<QAbstractSpinBox*>(input) || qobject_cast<QAbstractItemView*>(input) ||
          qobject_cast<QComboBox*>(input);
      // isEnabled() is also false for a child of a disabled widget. The line edit inside a spin
      // box already disabled here is therefore skipped, and comes back with its spin box.
      if (is_input && input->isEnabled()) {
        input->setEnabled(false);
        // A QPointer turns null if its widget is deleted during the run, and the loop that enables
        // the inputs skips it.
        disabled_inputs_.emplace_back(input);
      }
    }
  } else {
    for (const QPointer<QWidget>& input : disabled_inputs_)
      if (input) input->setEnabled(true);
    disabled_inputs_.clear();
  }
  // Shown exactly while the inputs are off. The button sits in the status bar, outside the widgets
  // searched above, so it stays clickable.
  ButCancelar->setVisible(!enabled);
}

void TFrmMainFrm::ShowLiveValues(const LiveValues& values) {
  if (background_tab_) return;  // a recalculation shows its result at once, or nothing
  for (size_t i = 0; i < bindings_.status_labels.size() && i < values.texts.size(); ++i) {
    // Written to form_ as well as to the label, so that a PushLabels during the run repeats the
    // live text instead of an older one.
    bindings_.status_labels[i].second(form_) = values.texts[i];
    SetFittedText(bindings_.status_labels[i].first, QString::fromStdString(values.texts[i]),
                  kStatusPixelSize);
  }
  for (size_t i = 0; i < bindings_.progress_bars.size() && i < values.positions.size(); ++i) {
    bindings_.progress_bars[i].second(form_) = values.positions[i];
    QProgressBar* bar = bindings_.progress_bars[i].first;
    bar->setValue(std::clamp(values.positions[i], bar->minimum(), bar->maximum()));
  }
}

void TFrmMainFrm::ReleaseBusyStatusLabels() {
  // An analysis that stopped on an error must not leave its tab claiming to be busy.
  for (const auto& status : bindings_.status_labels) ReleaseBusyStatus(status.second(form_));
}

void TFrmMainFrm::ShowModal(QDialog* dialog) {
  if (!dialog) return;
  // Without this pull, the push after the dialog would put older form_ values over what the user
  // had typed.
  PullWidgets();
  const bool accepted = dialog->exec() == QDialog::Accepted;
  PushWidgets();
  if (!accepted) return;
  MarkModified();
  section_timer_->start();  // the materials decide which bars yield
}

void TFrmMainFrm::ExportMemo(const LinesField& memo) {
  // Going through RunClick turns a failed write into an error message. Cancelling the file dialog
  // just leaves the handler, and nothing is written.
  RunClick([&] {
    ProposeProjectName(DlgSave, "txt");
    if (DlgSave->exec() != QDialog::Accepted || DlgSave->selectedFiles().isEmpty()) return;
    const QString path = DlgSave->selectedFiles().first();
    NothingSavedOnError(
        [&] { flexiscan::ExportMemo(memo(form_), QFile::encodeName(path).toStdString()); });
    ShowWrittenFile(this, path);
  });
}

void TFrmMainFrm::SwitchTab(int step) {
  const int count = PageControl1->count();
  // Adding count keeps the sum from going negative. With five tabs, a step of -1 from index 0
  // gives (0 - 1 + 5) % 5 = 4, and a step of 1 from index 4 gives 10 % 5 = 0.
  PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
}

// ---- Handlers ------------------------------------------------------------------------------

void TFrmMainFrm::FormCreate() {
  form_.DecimalSeparator = LocaleDecimalSeparator();
  flexiscan::FormCreate(model_, form_);
  design_check_view_->RestoreSettings();
  PushWidgets();
  // Called directly because changes made during a push do not start the section timer.
  ReadSectionForDrawing();  // drawn at the first paint
}

void TFrmMainFrm::ButOpenMatClick() { ShowModal(materiais_); }

void TFrmMainFrm::MenuItemMateriaisClick() { ShowModal(materiais_); }

void TFrmMainFrm::MenuItemConfigClick() { ShowModal(config_); }

void TFrmMainFrm::MenuItem1Click() { ShowModal(sobre_); }

// The other tabs that draw on the chart take it over: a combination's ray goes with it.
void TFrmMainFrm::ButGoELU() { RunTab(ResultTab::Ultimate); }

void TFrmMainFrm::ButGoMomCurvClick() { RunTab(ResultTab::MomentCurvature); }

void TFrmMainFrm::ButCalc2Click() { RunTab(ResultTab::Service); }

void TFrmMainFrm::ButProcurarClick() {
  // This search runs in place instead of through RunAnalysis, so it makes the same two checks
  // itself: wait behind a background run, refuse during a foreground one.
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
  // If the handler threw, records was never filled in. The result is stamped only when KeepRecord
  // accepts it.
  if (!KeepRecord(ResultTab::StrainState, records)) return;
  stamp();
  // Needed again: the push inside RunClick came before KeepRecord had the new record.
  ShowSelectedPlane();
}

void TFrmMainFrm::ButVerificarClick() {
  auto stamp = StampResult(ResultTab::DesignCheck);
  // Shared by the job, which fills it, and the callback, which reads it. This method returns
  // before the run ends, so a local object would be gone by then.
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

void TFrmMainFrm::ButDimensionarClick() {
  auto run = std::make_shared<ReinforcementDesignTabRun>();
  // The previous proposal is withdrawn before the run starts, so a run that fails or is cancelled
  // leaves nothing to apply.
  design_.reset();
  design_check_view_->OfferDesign(false);
  RunAnalysis(
      [run](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token stop) {
        AxialLimitsForm limits;  // the "ELU" tab's own fields stay as they are
        *run = flexiscan::ButDimensionarClick(m, f, f, f, limits, repaint, stop);
      },
      [this, run] {
        if (!run->designed()) return;
        design_ = run->design;
        // Records the input the design was made for. The apply step compares it with the current
        // input and refuses if they differ.
        design_input_ = ResultInput(model_, form_, ResultTab::DesignCheck);
        design_check_view_->OfferDesign(true);
      });
}

void TFrmMainFrm::ButAplicarDimensionamentoClick() {
  if (AnalysisRunning() && !background_tab_) return;
  // Pulled first, so the comparison sees what is on screen now, including edits made since the
  // design.
  PullWidgets();
  if (!design_ || design_input_ != ResultInput(model_, form_, ResultTab::DesignCheck)) {
    design_check_view_->OfferDesign(false);
    report_error_(this, "Os dados mudaram depois do dimensionamento: clique em Dimensionar "
                        "de novo. Nada foi alterado.");
    return;
  }
  // The areas are written into a copy of the form's section part. form_ itself stays as it is, and
  // the change reaches it through the table, like a user's edit.
  SectionForm designed = form_;
  WriteDesignedAreas(designed, *design_);
  std::vector<std::vector<std::string>> rows;
  // Takes as many rows as there are passive bars, starting at the first data row. With 3 bars
  // these are kFirstDataRow to kFirstDataRow + 2, each as X, Y and area.
  for (int r = kFirstDataRow; r < kFirstDataRow + designed.SpnEdtArmPas; ++r) {
    rows.push_back({designed.PlanArmPas.Cell(BarColumn::X, r),
                    designed.PlanArmPas.Cell(BarColumn::Y, r),
                    designed.PlanArmPas.Cell(BarColumn::As, r)});
  }
  arm_pas_model_->ReplaceRows(rows, [this](int count) { SpnEdtArmPas->setValue(count); });
  // A design is applied once; a further one needs a new run.
  design_.reset();
  design_check_view_->OfferDesign(false);
  // Checks the section again with the new areas, which RunAnalysis pulls from the table before it
  // starts.
  ButVerificarClick();
}

}  // namespace flexiscan::app
