// Runs one analysis on a worker thread, on copies of the section model and the form, so that
// the window stays responsive and the run can be cancelled. The worker's Repaint posts copies
// of the status texts and progress positions to the window's thread; when the run ends, the
// worker's model and form are handed back to the window, which takes them over.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "model/main_form.h"
#include "model/prepara_secao.h"
#include "model/section_model.h"
#include "tabs/tab_run.h"

namespace flexiscan::app {

// The status labels and progress bars of the form that the window shows while a run goes on.
struct LiveFields {
  std::vector<FormField<std::string>> texts;
  std::vector<FormField<int>> positions;
};

// Their values at one repaint, in the order of LiveFields.
struct LiveValues {
  std::vector<std::string> texts;
  std::vector<int> positions;
};

class AnalysisRunner : public QObject {
  Q_OBJECT

 public:
  // What the worker runs: a tab's handler on the copies.
  using Job = std::function<void(SectionModel&, MainForm&, const Repaint&, std::stop_token)>;

  explicit AnalysisRunner(LiveFields fields, QObject* parent = nullptr);
  ~AnalysisRunner() override;  // cancels and waits

  // Starts `job` on copies of `model` and `form`. Only one run at a time.
  void Start(const SectionModel& model, const MainForm& form, Job job);
  bool Running() const { return running_; }
  // Asks the job to stop; it ends at its next check and Finished follows.
  void Cancel();
  // Cancels and waits until the worker has ended (closing the window).
  void CancelAndWait();

 signals:
  void Repainted(const flexiscan::app::LiveValues& values);
  // The run ended: the worker's model and form, the error text when the job threw, and the
  // input cell it could not read, when that was the error.
  void Finished(std::shared_ptr<flexiscan::SectionModel> model,
                std::shared_ptr<flexiscan::MainForm> form, const QString& error,
                std::shared_ptr<const flexiscan::CellError> bad_cell);

 private:
  LiveFields fields_;
  std::jthread worker_;
  bool running_ = false;
};

}  // namespace flexiscan::app
