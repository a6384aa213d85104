// The main window, a shell: the menu, the three input tables, the chart panel
// (app/chart_panel.h) and the drawing of the section, the status bar, the worker and the
// results' records and marks, laid out in splitters around the five tab views (app/tab_views.h,
// app/design_check_view.h) and the surface window (app/surface_window.h). It is a view over
// MainForm: before a click handler runs the typed texts are copied into the form, after it
// every widget is refreshed from the form. The tables are live views of the form's grids.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QElapsedTimer>
#include <QPointer>

#include "app/chart_panel.h"
#include "app/form_style.h"
#include "app/tab_view.h"
#include "model/main_form.h"
#include "model/prepara_secao.h"
#include "model/section_model.h"
#include "tabs/design_check_tab.h"
#include "tabs/reinforcement_design_tab.h"
#include "tabs/result_planes.h"

class QAction;
class QCheckBox;
class QChart;
class QChartView;
class QFileDialog;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QSplitter;
class QCloseEvent;
class QTabWidget;
class QTimer;
class QUndoStack;
class QValueAxis;

namespace flexiscan::app {

// The file dialogs' filters of the project and of the memos saved as text.
inline constexpr const char* kTextFilter = "Arquivos de texto (*.txt)";
inline constexpr const char* kProjectFilter = "Projetos Flexiscan (*.flexiscan)";

class AnalysisRunner;
struct LiveValues;

class CombinationTableModel;
class CombinationView;
class GridTableModel;
class GridView;
class ChartPanel;
class DesignCheckView;
class SectionView;
class SurfaceWindow;
class SurfaceView;
class TFrmConfig;
class TFrmSobre;
class TMateriais;

class TFrmMainFrm : public QMainWindow {
  Q_OBJECT

 public:
  TFrmMainFrm(SectionModel& model, MainForm& form, QWidget* parent = nullptr);
  ~TFrmMainFrm() override;

  // The dialogs are created after the main window; it shows them on request.
  void SetDialogs(TMateriais* materiais, TFrmConfig* config, TFrmSobre* sobre);
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

  // Handlers, named after their controls.
  void FormCreate();
  void SpnPolygChange();
  void SpnEdtArmPasChange();
  void SpnEdtArmAtivChange();
  void CheckBoxArmadPasivChange();
  void CheckBoxArmadAtivChange();
  void ButOpenMatClick();
  void ButGoELU();
  void ButGoMomCurvClick();
  void ButCalc2Click();
  void ButProcurarClick();
  void ButVerificarClick();
  // The least steel for the table of "Verificação", on the worker; then written into the bar
  // table on request, as one edit, and checked again.
  void ButDimensionarClick();
  void ButAplicarDimensionamentoClick();
  void ButSuperficieClick();
  void MenuItemSuperficieClick();
  void MenuItemRelatorioClick();
  void MenuItemNewClick();
  // A standard shape with its bars, in place of the polygon and passive-bar tables.
  void MenuItemSecaoPadraoClick();
  void MenuItemOpenClick();
  void MenuItemSaveClick();
  void MenuItemSaveAsClick();
  void MenuItemMateriaisClick();
  void MenuItemConfigClick();
  void MenuItem1Click();

  // The typed texts (edits, memos) into the form, and the whole form back into the widgets.
  void PullWidgets();
  void PushWidgets();

 public:
  // Opens a project as "Abrir..." does once its file is chosen; an error is shown.
  void OpenProjectFile(const QString& path);
  bool AnalysisRunning() const;
  bool ProjectModified() const { return project_modified_; }
  void CancelAnalysis();
  // A tab whose last run took longer than this is marked out of date rather than computed
  // again automatically (about a second; tests set their own).
  void SetLongRunLimit(qint64 milliseconds) { long_run_ms_ = milliseconds; }

 protected:
  // Closing asks before unsaved changes are lost, and while an analysis runs asks first, then
  // cancels it and waits for it.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildInputBlocks();
  // Three columns, one per table, under the materials button.
  void LayOutInputBlocks(QWidget* area, QLabel* polyg_label);
  void ConnectInputBlocks();
  // Sets a table's column widths and returns the width the table needs to show them all.
  int FitColumns(GridView* view, const std::vector<int>& widths, bool numbers_may_grow);
  QWidget* BuildChart();
  void BuildTabs();
  void LayOutWindow(QWidget* area, QWidget* inputs, QWidget* chart);
  void BuildSurfaceWindow();
  void BuildStatusBar();
  void BuildMenu();
  void BuildFileDialogs();
  void BuildTabShortcuts();
  void BuildAnalysisRunner();

  // Runs a handler on the form: texts copied in first, widgets refreshed after, and any error
  // shown in a message box while the window keeps working.
  void RunClick(const std::function<void()>& handler);
  // Selects the input cell that a handler could not read.
  void SelectCell(const CellError& cell);
  // An analysis runs on a worker thread, on copies of the model and the form, while the window
  // shows its status and progress and offers "Cancelar"; the inputs are disabled meanwhile.
  // When it ends the window takes over the worker's model and form, runs `after` and refreshes
  // every widget.
  using AnalysisJob = std::function<void(SectionModel&, MainForm&, const Repaint&, std::stop_token)>;
  void RunAnalysis(AnalysisJob job, std::function<void()> after = {});
  void ShowLiveValues(const LiveValues& values);
  void SetInputsEnabled(bool enabled);
  void ReleaseBusyStatusLabels();
  void ShowModal(QDialog* dialog);
  void ExportMemo(const LinesField& memo);
  void PushBlocks();
  void PushWidgetsNow();
  void PushChart();
  void PushLabels();

  void SwitchTab(int step);

  SectionModel& model_;
  // The last design and the input it was made for: applied only while that input stands.
  std::optional<ReinforcementDesign> design_;
  std::string design_input_;
  MainForm& form_;
  ErrorReporter report_error_ = MessageBoxReporter();
  TMateriais* materiais_ = nullptr;
  TFrmConfig* config_ = nullptr;
  TFrmSobre* sobre_ = nullptr;

  // Input blocks.
  QPushButton* ButOpenMat = nullptr;
  QSpinBox *SpnPolyg = nullptr, *SpnEdtArmPas = nullptr, *SpnEdtArmAtiv = nullptr;
  QCheckBox *CheckBoxArmadPasiv = nullptr, *CheckBoxArmadAtiv = nullptr;
  QLabel *LabelArmPas = nullptr, *LabelArmAtiv = nullptr;
  GridTableModel *polyg_model_ = nullptr, *arm_pas_model_ = nullptr, *arm_ativ_model_ = nullptr;
  GridView *PlanPolyg = nullptr, *PlanArmPas = nullptr, *PlanArmAtiv = nullptr;

  // The chart, and the chart of each tab's last run: the form's chart is shared by the tabs.
  ChartPanel* chart_panel_ = nullptr;
  ChartContent form_chart_;                 // the form's chart as last seen
  std::map<ResultTab, ChartContent> tab_charts_;  // each tab's last chart
  void ShowTabChart();
  void ShowDesignPointVerdict();

  // Tabs: one view each.
  QTabWidget* PageControl1 = nullptr;
  std::vector<TabView*> tab_views_;
  DesignCheckView* design_check_view_ = nullptr;

  // The splitters between the tables, the chart and drawing, and the tabs.
  QSplitter *main_splitter_ = nullptr, *left_splitter_ = nullptr, *chart_splitter_ = nullptr;
  std::vector<QSplitter*> Splitters() const;

  // The drawing of the section beside the chart, with the plane of the selected result.
  SectionView* section_view_ = nullptr;
  QTimer* section_timer_ = nullptr;
  void BuildSectionView();
  void AddBarDiameterAction();
  void ReadSectionForDrawing();
  void ShowSelectedPlane();
  ResultTab TabInFront() const;

  // Counts the user's changes to the input.
  long input_version_ = 0;
  // What each tab's result on screen was computed from (tabs/result_input.h). A result whose
  // input differs from the one on screen is shown out of date: a banner over the tabs, its
  // memo and chart greyed, no plane of it on the drawing; the report computes it again.
  std::map<ResultTab, std::string> result_inputs_;
  // The record of each tab's result on screen: the drawing and the report read it.
  TabRecords records_;
  // The results found out of date when the marks last followed the input.
  std::set<ResultTab> stale_results_;
  // Of the form as last pulled from the widgets.
  bool ResultIsCurrent(ResultTab tab) const;
  // The project text a report names: the file as it is on disk when nothing has changed since
  // it was opened or saved, otherwise the text "Salvar" would write.
  std::string ReportedProjectBytes() const;
  // Called after a run that reported: its tab's result belongs to the input now on screen.
  std::function<void()> StampResult(ResultTab tab);
  QLabel* stale_banner_ = nullptr;
  // Automatic recalculation (app/window_recalculation.cpp): once typing pauses, every tab whose
  // result no longer matches the input, and whose last run was short, is computed again on the
  // worker while the inputs stay free; the latest input wins.
  QAction* MenuItemRecalcular = nullptr;  // "Exibir > Recalcular automaticamente"
  QTimer* recalc_timer_ = nullptr;
  QElapsedTimer run_clock_;                 // the run going on
  std::map<ResultTab, qint64> run_times_;   // ms, each tab's last run
  qint64 long_run_ms_ = 1000;
  // The tab computed again in the background, the input it started from, whether it was
  // cancelled, and what the window does with its result.
  std::optional<ResultTab> background_tab_;
  std::string background_input_;
  bool background_cancelled_ = false;
  std::function<void(SectionModel&, MainForm&)> background_done_;
  std::function<void()> after_background_;  // a click waiting for the background run to end
  // The inputs whose recalculation was refused: not tried again until the input changes.
  std::map<ResultTab, std::string> refused_inputs_;
  void BuildAutoRecalculation(QMenu* exibir);
  bool AutoRecalculation() const;
  void RecalculateOutOfDate();
  // Whether the tab's out-of-date result, for the input `input` now on screen, will be computed
  // again once typing pauses.
  bool WillRecalculate(ResultTab tab, const std::string& input);
  void StartBackgroundRun(ResultTab tab);
  void EndBackgroundRun(SectionModel& model, MainForm& form, bool failed);
  // The worker's part of a tab's "Calcular": the handler, its record kept in `out`.
  AnalysisJob JobOf(ResultTab tab, std::shared_ptr<TabRecords> out) const;
  // Takes the record of a run that was not refused; false for a refusal.
  bool KeepRecord(ResultTab tab, TabRecords& from);
  // A click during a recalculation cancels it and runs once it has stopped: true when deferred.
  bool DeferBehindBackgroundRun(std::function<void()> click);
  // A tab's "Calcular" on the worker, its result stamped and kept.
  void RunTab(ResultTab tab);
  QTimer* marks_timer_ = nullptr;  // the marks follow the input once typing pauses
  void MarkOutOfDateResults();
  // Opening a project or "Novo": no result of the previous input stays on screen.
  void ClearResults();
  QFileDialog* DlgReportSave = nullptr;

  // The window of the interaction surface: the surface, the combinations as points, the ELU
  // tab's envelope.
  SurfaceWindow* surface_window_ = nullptr;
  SurfaceView* surface_view_ = nullptr;
  std::optional<double> elu_chart_nd_;  // the Nd of the ELU tab's chart
  void ShowSurfaceMarkers();

  // Dialogs of the window.
  QFileDialog *DlgSave = nullptr, *DlgOpen = nullptr;

  // Widgets bound to the form's fields: the chart's, the tabs' and the surface window's.
  FormBindings bindings_;

  // The analysis running on its worker, and what the window does when it ends.
  AnalysisRunner* runner_ = nullptr;
  std::function<void()> after_analysis_;
  QPushButton* ButCancelar = nullptr;
  std::vector<QPointer<QWidget>> disabled_inputs_;

  // The project's file, and whether the input changed since it was opened or saved.
  QString project_path_;
  bool project_modified_ = false;
  bool pushing_widgets_ = false;  // widgets refreshed from the form: not the user's edits
  void MarkModified();
  void SetProjectFile(const QString& path);  // opened or saved: unmodified
  void UpdateTitle();
  // Asks before unsaved changes are lost: true when the caller may go on (saved or discarded).
  bool MayDiscardChanges();
  bool SaveProjectTo(const QString& path);
  // The file to save the project to, "" when cancelled.
  QString AskProjectFile();
  // A project of the "Projetos recentes" menu; one that is gone leaves the list.
  void OpenRecentProject(const QString& path);
  void FillRecentMenu();
  QMenu* MenuRecentes = nullptr;
  QUndoStack* undo_stack_ = nullptr;  // the input tables' edits
  void RecordTableEdits();
  void ResetToStartUpProject();
  void WatchForEdits();
  std::vector<QLabel*> status_panels_;
};

}  // namespace flexiscan::app
