/*
 * Carries a job to a std::jthread and its results back. Start gives the worker its own model and
 * form, and the worker reaches the window's side only through calls queued to this object's
 * thread. running_ needs no lock as long as Start and Running are called on that thread, where the
 * closing call clears it.
 */
#include "app/analysis_runner.h"

#include <chrono>
#include <exception>
#include <new>

#include <QMetaObject>

#include "tabs/status_texts.h"

namespace flexiscan::app {

AnalysisRunner::AnalysisRunner(LiveFields fields, QObject* parent)
    : QObject(parent), fields_(std::move(fields)) {
  // Queued connections need these argument types registered; the names match the spelling in the
  // signals.
  qRegisterMetaType<LiveValues>("flexiscan::app::LiveValues");
  qRegisterMetaType<std::shared_ptr<SectionModel>>("std::shared_ptr<flexiscan::SectionModel>");
  qRegisterMetaType<std::shared_ptr<MainForm>>("std::shared_ptr<flexiscan::MainForm>");
  qRegisterMetaType<std::shared_ptr<const CellError>>(
      "std::shared_ptr<const flexiscan::CellError>");
}

// The worker uses fields_ and this object, so it must end before they go.
AnalysisRunner::~AnalysisRunner() { CancelAndWait(); }

void AnalysisRunner::Start(const SectionModel& model, const MainForm& form, Job job) {
  if (running_) return;
  CancelAndWait();  // joins the previous worker, long finished
  running_ = true;
  auto worker_model = std::make_shared<SectionModel>(model);
  auto worker_form = std::make_shared<MainForm>(form);
  worker_ = std::jthread([this, worker_model, worker_form, job = std::move(job)](
                             std::stop_token stop) {
    // At most one repaint every 30 ms reaches the window: a sweep repaints after every angle,
    // hundreds of thousands of times. The final values come with Finished anyway.
    auto last_post = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    // Captures the worker's locals by reference, so a job may call it only while it runs. The
    // first call passes, as last_post starts a second back; a call 29 ms later is dropped.
    const Repaint repaint = [this, &worker_form, &last_post] {
      const auto now = std::chrono::steady_clock::now();
      if (now - last_post < std::chrono::milliseconds(30)) return;
      last_post = now;
      LiveValues values;
      for (const auto& field : fields_.texts) values.texts.push_back(field(*worker_form));
      for (const auto& field : fields_.positions) values.positions.push_back(field(*worker_form));
      QMetaObject::invokeMethod(
          this, [this, values] { emit Repainted(values); }, Qt::QueuedConnection);
    };
    QString error;
    std::shared_ptr<const CellError> bad_cell;
    try {
      job(*worker_model, *worker_form, repaint, stop);
    } catch (const CellError& failure) {
      bad_cell = std::make_shared<const CellError>(failure);
      error = QString::fromUtf8(failure.what());
    } catch (const std::bad_alloc&) {
      error = QString::fromUtf8(kOutOfMemory);
    } catch (const std::exception& failure) {
      error = QString::fromUtf8(failure.what());
    }
    // running_ falls before Finished, so a slot may Start the next run.
    QMetaObject::invokeMethod(
        this,
        [this, worker_model, worker_form, error, bad_cell] {
          running_ = false;
          emit Finished(worker_model, worker_form, error, bad_cell);
        },
        Qt::QueuedConnection);
  });
}

void AnalysisRunner::Cancel() {
  if (worker_.joinable()) worker_.request_stop();
}

// After a cancelled run running_ stays true until the queued closing call arrives.
void AnalysisRunner::CancelAndWait() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

}  // namespace flexiscan::app
