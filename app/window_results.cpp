// What the window shows of the results: each tab's chart, the plane of the selected result on
// the section drawing, the marks of results that no longer match the input, and the surface
// window's markers.
#include <map>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include "app/chart_panel.h"
#include "app/design_check_view.h"
#include "app/section_view.h"
#include "app/surface_view.h"
#include "app/surface_window.h"
#include "app/unitprincipal.h"
#include "tabs/result_input.h"
#include "tabs/result_tab.h"
#include "tabs/surface_tab.h"

namespace flexiscan::app {

void TFrmMainFrm::ReadSectionForDrawing() {
  section_view_->SetSection(
      std::make_shared<const DrawableSection>(ReadDrawableSection(model_, form_)));
}

ResultTab TFrmMainFrm::TabInFront() const {
  return tab_views_[static_cast<std::size_t>(PageControl1->currentIndex())]->Tab();
}

void TFrmMainFrm::ShowSelectedPlane() {
  const ResultTab tab = TabInFront();
  if (stale_results_.count(tab)) {
    section_view_->SetPlane(std::nullopt);
    return;
  }
  if (tab == ResultTab::DesignCheck) {
    section_view_->SetPlane(design_check_view_->SelectedPlane());
    return;
  }
  int line = 0;
  for (const MemoBinding& bound : bindings_.memos)
    if (bound.tab == tab) line = bound.memo->textCursor().blockNumber();
  section_view_->SetPlane(PlaneOfResult(records_, tab, line));
}

void TFrmMainFrm::PushChart() {
  // Each tab keeps the chart of its own last run: what the form's chart became belongs to the
  // tab in front, the others keep theirs.
  ChartContent latest = ChartOf(form_);
  if (!(latest == form_chart_)) {
    tab_charts_[TabInFront()] = latest;
    form_chart_ = std::move(latest);
  }
  ShowTabChart();
}

void TFrmMainFrm::ShowTabChart() {
  const ResultTab tab = TabInFront();
  const auto found = tab_charts_.find(tab);
  const ChartContent shown = found != tab_charts_.end() ? found->second : ChartContent{};
  chart_panel_->SetDecimalSeparator(form_.DecimalSeparator);
  chart_panel_->Show(shown, stale_results_.count(tab) > 0);
  // The service and strain-state tabs draw no chart, nor "Verificação" before a row is drawn:
  // the section drawing takes the room of an empty chart.
  const bool has_chart =
      tab == ResultTab::Ultimate || tab == ResultTab::MomentCurvature || !shown.line.empty();
  chart_panel_->setVisible(has_chart);
  ShowDesignPointVerdict();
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
    if (WillRecalculate(tab, ResultInput(model_, form_, tab)))
      had_results[tab] = {};  // an input that matches none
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
  // Each tab's input once: for a large polygon it is a long text.
  std::map<ResultTab, std::string> inputs;
  for (const auto& [tab, stamped] : result_inputs_) {
    inputs[tab] = ResultInput(model_, form_, tab);
    if (stamped != inputs[tab]) stale_results_.insert(tab);
  }
  const auto is_stale = [this](ResultTab tab) { return stale_results_.count(tab) > 0; };
  const ResultTab shown = TabInFront();
  // A result about to be computed again is greyed, without the banner's call to click.
  stale_banner_->setVisible(is_stale(shown) && !WillRecalculate(shown, inputs[shown]));
  QPalette greyed;
  greyed.setColor(QPalette::Text, Qt::gray);
  for (const MemoBinding& bound : bindings_.memos)
    bound.memo->setPalette(is_stale(bound.tab) ? greyed : QPalette());
  for (const auto& [edit, text] : bindings_.edits)
    if (text == &MainForm::EdtProcResult)
      edit->setPalette(is_stale(ResultTab::StrainState) ? greyed : QPalette());
  // The chart in front belongs to the tab in front.
  surface_window_->ShowOutOfDate(is_stale(ResultTab::Surface));
  const bool chart_stale = is_stale(shown);
  chart_panel_->SetOutOfDate(chart_stale);
  ShowDesignPointVerdict();
  if (chart_stale) chart_panel_->ShowVerdict(false, false);
  ShowSelectedPlane();
}

void TFrmMainFrm::ShowDesignPointVerdict() {
  const bool shown = PageControl1->currentIndex() == 0 && !chart_panel_->Shown().line.empty() &&
                     !form_.LabelPontoCalculo.empty();
  chart_panel_->ShowVerdict(shown, form_.PontoCalculoDentro);
}

void TFrmMainFrm::ButSuperficieClick() {
  auto stamp = StampResult(ResultTab::Surface);
  auto run = std::make_shared<SurfaceTabRun>();
  RunAnalysis(
      [run](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token stop) {
        *run = flexiscan::ButSuperficieClick(m, f, f, f, repaint, stop);
      },
      [this, run, stamp] {
        if (run->refused) return;
        stamp();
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
  const auto elu = tab_charts_.find(ResultTab::Ultimate);
  std::optional<SurfaceView::Slice> slice;
  if (elu != tab_charts_.end() && !elu->second.line.empty() && elu_chart_nd_) {
    slice = SurfaceView::Slice{*elu_chart_nd_, {}};
    for (const ChartPoint& p : elu->second.line) slice->ring.push_back({p.x, p.y});
  }
  surface_view_->SetSlice(std::move(slice));
}

void TFrmMainFrm::MenuItemSuperficieClick() {
  surface_window_->show();
  ShowSurfaceMarkers();
  surface_window_->raise();
  surface_window_->activateWindow();
}

}  // namespace flexiscan::app
