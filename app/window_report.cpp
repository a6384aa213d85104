// "Arquivo > Relatório PDF...": the calculation report of what the window shows, laid out by
// the same code as `flexiscan-cli relatorio`. A tab's result that no longer matches the input
// is computed again first.
#include <algorithm>

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "analysis/section_drawing.h"
#include "app/design_check_view.h"
#include "app/tab_views.h"
#include "app/unitprincipal.h"
#include "report/pdf_report.h"
#include "tabs/design_check_tab.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/result_input.h"
#include "tabs/result_planes.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::app {

namespace {

constexpr const char* kTitleKey = "Relatorio/Titulo";
constexpr const char* kAuthorKey = "Relatorio/Autor";

// Asks for the report's title and author, offering those of the last report. False when
// cancelled.
bool AskTitleAndAuthor(QWidget* parent, std::string& title, std::string& author) {
  QSettings settings("Flexiscan", "Flexiscan");
  QDialog ask(parent);
  ask.setObjectName("DlgRelatorio");
  ask.setWindowTitle("Relatório PDF");
  auto* form = new QFormLayout(&ask);
  auto* title_edit = new QLineEdit(settings.value(kTitleKey).toString(), &ask);
  title_edit->setObjectName("EdtTituloRelatorio");
  title_edit->setMinimumWidth(360);
  auto* author_edit = new QLineEdit(settings.value(kAuthorKey).toString(), &ask);
  author_edit->setObjectName("EdtAutorRelatorio");
  form->addRow("Título:", title_edit);
  form->addRow("Autor:", author_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  buttons->button(QDialogButtonBox::Ok)->setText("Continuar...");
  buttons->button(QDialogButtonBox::Cancel)->setText("Cancelar");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  form->addRow(buttons);
  if (ask.exec() != QDialog::Accepted) return false;
  settings.setValue(kTitleKey, title_edit->text());
  settings.setValue(kAuthorKey, author_edit->text());
  title = title_edit->text().toStdString();
  author = author_edit->text().toStdString();
  return true;
}

}  // namespace

report::ReportContent TFrmMainFrm::ReportOfWindow(const std::string& title,
                                                  const std::string& author) const {
  report::ReportContent content = report::NewReport(
      {.project_file = QFile::encodeName(project_path_).toStdString(),
       .title = title,
       .author = author,
       .date = QDate::currentDate().toString("dd/MM/yyyy").toStdString()});
  report::AddMaterials(content, model_, form_);
  report::AddSectionWithUltimateLimits(content, model_, form_);
  // A tab whose result no longer matches the input is computed again, on copies, as the
  // command line computes it; the others print the record of what they show.
  SectionModel model = model_;
  MainForm form = form_;
  auto current = [this](ResultTab tab) { return ResultIsCurrent(tab); };
  if (records_.ultimate) {
    if (current(ResultTab::Ultimate))
      report::AddUltimate(content, form_, *records_.ultimate);
    else
      report::AddUltimate(content, form, flexiscan::ButGoELU(model, form, form, form, {}));
  }
  if (records_.moment_curvature) {
    if (current(ResultTab::MomentCurvature))
      report::AddMomentCurvature(content, form_, *records_.moment_curvature);
    else
      report::AddMomentCurvature(content, form,
                                 flexiscan::ButGoMomCurvClick(model, form, form, form, form, {}));
  }
  if (records_.service) {
    const bool with_nbr_cracks = FindServiceView(tab_views_)->CracksShown();
    if (current(ResultTab::Service))
      report::AddService(content, model_, form_, *records_.service, with_nbr_cracks);
    else
      report::AddService(content, model, form, flexiscan::ButCalc2Click(model, form, form, {}),
                         with_nbr_cracks);
  }
  if (records_.strain_state) {
    if (current(ResultTab::StrainState))
      report::AddStrainState(content, model_, form_, *records_.strain_state);
    else
      report::AddStrainState(
          content, model, form,
          flexiscan::ButProcurarClick(model, form, form, form.LabelStatusELU, {}));
  }
  const bool checked = std::any_of(design_check_view_->Checks().begin(), design_check_view_->Checks().end(),
                                   [](const auto& check) { return check.has_value(); });
  if (checked) {
    if (current(ResultTab::DesignCheck)) {
      std::vector<std::optional<CombinationCheck>> checks(design_check_view_->Checks().begin(), design_check_view_->Checks().end());
      TabRun shown;
      shown.reported = true;
      report::AddDesignCheck(content, form_, checks, shown);
    } else {
      const DesignCheckTabRun run = flexiscan::ButVerificarClick(model, form, form, form, {});
      std::vector<std::optional<CombinationCheck>> checks(run.checks.begin(), run.checks.end());
      report::AddDesignCheck(content, form, checks, run);
    }
  }
  return content;
}

std::function<void()> TFrmMainFrm::StampResult(ResultTab tab) {
  return [this, tab] {
    result_inputs_[tab] = ResultInput(model_, form_, tab);
    run_times_[tab] = run_clock_.elapsed();
    stale_results_.erase(tab);
    // Once the run's form is on the widgets: the marks read the widgets back first.
    marks_timer_->start();
  };
}

bool TFrmMainFrm::ResultIsCurrent(ResultTab tab) const {
  const auto found = result_inputs_.find(tab);
  return found != result_inputs_.end() && found->second == ResultInput(model_, form_, tab);
}

void TFrmMainFrm::MenuItemRelatorioClick() {
  PullWidgets();
  if (const std::string refusal = ReadDrawableSection(model_, form_).refusal; !refusal.empty()) {
    report_error_(this, QString::fromStdString(refusal) + " Nenhum relatório foi gerado.");
    return;
  }
  std::string title, author;
  if (!AskTitleAndAuthor(this, title, author)) return;
  if (DlgReportSave->exec() != QDialog::Accepted || DlgReportSave->selectedFiles().isEmpty())
    return;
  const QString path = DlgReportSave->selectedFiles().first();
  QApplication::setOverrideCursor(Qt::WaitCursor);  // a result may be computed again
  RunClick([&] {
    const report::ReportContent content = ReportOfWindow(title, author);
    NothingSavedOnError(
        [&] { report::WritePdfReport(content, QFile::encodeName(path).toStdString()); });
  });
  QApplication::restoreOverrideCursor();
}

}  // namespace flexiscan::app
