// Automatic recalculation: once the user pauses typing, each tab whose result no longer matches
// the input is computed again on the worker, one tab after another, while the inputs stay free.
// The result is taken only if the tab's input is still the one it was computed from; otherwise
// the change that made it old has restarted the pause, and a newer run follows.
#include <algorithm>
#include <iterator>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTimer>

#include "app/analysis_runner.h"
#include "app/chart_panel.h"
#include "app/design_check_view.h"
#include "app/tab_views.h"
#include "app/unitprincipal.h"
#include "tabs/result_input.h"
#include "tabs/result_tab.h"

namespace flexiscan::app {

namespace {

constexpr const char* kAutoRecalculationKey = "Exibir/RecalcularAutomaticamente";
constexpr int kPauseMs = 300;
// The tabs computed again, in this order.
constexpr ResultTab kRecalculatedTabs[] = {ResultTab::Ultimate, ResultTab::MomentCurvature,
                                           ResultTab::Service, ResultTab::StrainState};

}  // namespace

void TFrmMainFrm::BuildAutoRecalculation(QMenu* exibir) {
  MenuItemRecalcular = exibir->addAction("Recalcular &automaticamente");
  MenuItemRecalcular->setObjectName("MenuItemRecalcular");
  MenuItemRecalcular->setCheckable(true);
  MenuItemRecalcular->setChecked(
      QSettings("Flexiscan", "Flexiscan").value(kAutoRecalculationKey, true).toBool());
  connect(MenuItemRecalcular, &QAction::toggled, this, [this](bool on) {
    QSettings("Flexiscan", "Flexiscan").setValue(kAutoRecalculationKey, on);
    MarkOutOfDateResults();
    if (on) RecalculateOutOfDate();
  });
  recalc_timer_ = new QTimer(this);
  recalc_timer_->setObjectName("RecalcTimer");
  recalc_timer_->setSingleShot(true);
  recalc_timer_->setInterval(kPauseMs);
  connect(recalc_timer_, &QTimer::timeout, this, &TFrmMainFrm::RecalculateOutOfDate);
}

bool TFrmMainFrm::AutoRecalculation() const {
  return MenuItemRecalcular && MenuItemRecalcular->isChecked();
}

void TFrmMainFrm::RecalculateOutOfDate() {
  if (!AutoRecalculation()) return;
  if (AnalysisRunning()) {
    // A run for an input that has changed since is of no use: its end starts the next.
    if (background_tab_) {
      PullWidgets();
      if (ResultInput(model_, form_, *background_tab_) != background_input_) {
        background_cancelled_ = true;
        runner_->Cancel();
      }
    }
    return;
  }
  PullWidgets();
  for (ResultTab tab : kRecalculatedTabs) {
    const auto stamped = result_inputs_.find(tab);
    if (stamped == result_inputs_.end()) continue;
    const std::string input = ResultInput(model_, form_, tab);
    if (stamped->second == input || !WillRecalculate(tab, input)) continue;
    StartBackgroundRun(tab);
    return;
  }
}

bool TFrmMainFrm::WillRecalculate(ResultTab tab, const std::string& input) {
  const auto* end = std::end(kRecalculatedTabs);
  if (!AutoRecalculation() || std::find(std::begin(kRecalculatedTabs), end, tab) == end)
    return false;
  return run_times_[tab] <= long_run_ms_ && refused_inputs_[tab] != input;
}

void TFrmMainFrm::StartBackgroundRun(ResultTab tab) {
  auto records = std::make_shared<TabRecords>();
  background_tab_ = tab;
  background_input_ = ResultInput(model_, form_, tab);
  background_cancelled_ = false;
  background_done_ = [this, tab, records](SectionModel& model, MainForm& form) {
    if (!KeepRecord(tab, *records)) {
      refused_inputs_[tab] = background_input_;  // left marked, until the input changes
      return;
    }
    model_ = std::move(model);
    CopyResults(tab, form, form_);
    if (tab == ResultTab::Ultimate || tab == ResultTab::MomentCurvature) {
      form.SerieRaio.clear();
      tab_charts_[tab] = ChartOf(form);
      if (tab == ResultTab::Ultimate) elu_chart_nd_ = model_.Nd;
    }
    result_inputs_[tab] = ResultInput(model_, form_, tab);
    run_times_[tab] = run_clock_.elapsed();
  };
  run_clock_.start();
  runner_->Start(model_, form_, JobOf(tab, records));
}

void TFrmMainFrm::EndBackgroundRun(SectionModel& model, MainForm& form, bool failed) {
  auto done = std::exchange(background_done_, {});
  const ResultTab tab = *std::exchange(background_tab_, std::nullopt);
  PullWidgets();
  const bool current = ResultInput(model_, form_, tab) == background_input_;
  if (failed && current) refused_inputs_[tab] = background_input_;
  if (!failed && !background_cancelled_ && current) {
    done(model, form);
    PushWidgets();
  }
  MarkOutOfDateResults();
  if (auto click = std::exchange(after_background_, {}))
    click();
  else
    RecalculateOutOfDate();
}

bool TFrmMainFrm::DeferBehindBackgroundRun(std::function<void()> click) {
  if (!background_tab_) return false;
  background_cancelled_ = true;
  runner_->Cancel();
  after_background_ = std::move(click);
  return true;
}

TFrmMainFrm::AnalysisJob TFrmMainFrm::JobOf(ResultTab tab, std::shared_ptr<TabRecords> out) const {
  switch (tab) {
    case ResultTab::Ultimate:
      return [out](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token stop) {
        out->ultimate = flexiscan::ButGoELU(m, f, f, f, repaint, stop);
      };
    case ResultTab::MomentCurvature:
      return [out](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token stop) {
        out->moment_curvature =
            flexiscan::ButGoMomCurvClick(m, f, f, f, f, repaint, {.stop = stop});
      };
    case ResultTab::Service:
      // The service search takes milliseconds: it is not stopped half-way.
      return [out](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token) {
        out->service = flexiscan::ButCalc2Click(m, f, f, repaint);
      };
    case ResultTab::StrainState:
      return [out](SectionModel& m, MainForm& f, const Repaint& repaint, std::stop_token) {
        out->strain_state = flexiscan::ButProcurarClick(m, f, f, f.LabelStatusELU, repaint);
      };
    case ResultTab::DesignCheck:
    case ResultTab::Surface:
      break;
  }
  return {};
}

bool TFrmMainFrm::KeepRecord(ResultTab tab, TabRecords& from) {
  auto keep = [](auto& source, auto& target) {
    if (!source || source->refused) return false;
    target = std::move(source);
    return true;
  };
  switch (tab) {
    case ResultTab::Ultimate:
      return keep(from.ultimate, records_.ultimate);
    case ResultTab::MomentCurvature:
      return keep(from.moment_curvature, records_.moment_curvature);
    case ResultTab::Service:
      if (!keep(from.service, records_.service)) return false;
      // The crack block shows the record kept, whatever the memo printed.
      FindServiceView(tab_views_)->ShowCracks(&records_.service->cracks_nbr,
                                              form_.DecimalSeparator);
      return true;
    case ResultTab::StrainState:
      return keep(from.strain_state, records_.strain_state);
    case ResultTab::DesignCheck:
    case ResultTab::Surface:
      break;
  }
  return false;
}

// The other tabs that draw on the chart take it over: a combination's ray goes with it.
void TFrmMainFrm::RunTab(ResultTab tab) {
  auto stamp = StampResult(tab);
  auto records = std::make_shared<TabRecords>();
  RunAnalysis(JobOf(tab, records), [this, tab, records, stamp] {
    if (!KeepRecord(tab, *records)) return;
    if (tab == ResultTab::Ultimate || tab == ResultTab::MomentCurvature) {
      form_.SerieRaio.clear();
      design_check_view_->ChartTakenOver();
    }
    if (tab == ResultTab::Ultimate) elu_chart_nd_ = model_.Nd;
    stamp();
  });
}

}  // namespace flexiscan::app
