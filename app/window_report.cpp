// "Arquivo > Relatório PDF...": the calculation report of what the window shows, laid out by
// the same code as `flexiscan-cli relatorio`. A tab's result that no longer matches the input
// is computed again first.
#include <algorithm>
#include <memory>
#include <set>

#include <QApplication>
#include <QCheckBox>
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
#include "app/file_dialogs.h"
#include "app/tab_views.h"
#include "app/unitprincipal.h"
#include "io/project_file.h"
#include "io/text_file.h"
#include "report/pdf_report.h"
#include "report/report_content.h"
#include "tabs/design_check_tab.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/result_input.h"
#include "tabs/result_planes.h"
#include "tabs/result_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::app {

namespace {

constexpr const char* kTitleKey = "Relatorio/Titulo";
constexpr const char* kAuthorKey = "Relatorio/Autor";
constexpr const char* kEveryAngleKey = "Relatorio/TabelaCompleta";

// What the report asks before it is written, as the last report had it.
struct ReportChoices {
  std::string title, author;
  bool every_angle = false;  // the envelope's table with every angle
};

// Asks for the report's title, author and the envelope table's length, offering those of the
// last report. False when cancelled.
bool AskReportChoices(QWidget* parent, ReportChoices& choices) {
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
  auto* every_angle =
      new QCheckBox("Tabelas completas: todos os ângulos da envoltória e pontos da curva", &ask);
  every_angle->setObjectName("CheckTabelaCompleta");
  every_angle->setToolTip(
      "Sem ela, um ângulo a cada 10° e uns 40 pontos da curva; os gráficos mostram todos");
  every_angle->setChecked(settings.value(kEveryAngleKey, false).toBool());
  form->addRow(every_angle);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  buttons->button(QDialogButtonBox::Ok)->setText("Continuar...");
  buttons->button(QDialogButtonBox::Cancel)->setText("Cancelar");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  form->addRow(buttons);
  if (ask.exec() != QDialog::Accepted) return false;
  settings.setValue(kTitleKey, title_edit->text());
  settings.setValue(kAuthorKey, author_edit->text());
  settings.setValue(kEveryAngleKey, every_angle->isChecked());
  choices = {.title = title_edit->text().toStdString(),
             .author = author_edit->text().toStdString(),
             .every_angle = every_angle->isChecked()};
  return true;
}

// What the report prints of the tabs: each one's record and whether it still matches the input.
struct WindowResults {
  TabRecords records = {};
  KeptChecks checks = {};
  std::set<ResultTab> current = {};
  bool with_nbr_cracks = false;  // the service tab shows the NBR crack check
  bool every_angle = false;      // the envelope's table with every angle
};

// The tabs' sections: a record that no longer matches the input is computed again, on copies,
// as the command line computes it; the others print the record of what the tab shows.
void AddTabSections(report::ReportContent& content, const SectionModel& model,
                    const MainForm& form, const WindowResults& results, std::stop_token stop) {
  SectionModel m = model;
  MainForm f = form;
  const TabRecords& records = results.records;
  auto current = [&results](ResultTab tab) { return results.current.count(tab) > 0; };
  if (records.ultimate) {
    if (current(ResultTab::Ultimate))
      report::AddUltimate(content, form, *records.ultimate, results.every_angle);
    else
      report::AddUltimate(content, f, flexiscan::ButGoELU(m, f, f, f, {}, stop),
                          results.every_angle);
  }
  if (records.moment_curvature) {
    if (current(ResultTab::MomentCurvature))
      report::AddMomentCurvature(content, form, *records.moment_curvature, results.every_angle);
    else
      report::AddMomentCurvature(
          content, f, flexiscan::ButGoMomCurvClick(m, f, f, f, f, {}, {.stop = stop}),
          results.every_angle);
  }
  if (records.service) {
    if (current(ResultTab::Service))
      report::AddService(content, model, form, *records.service, results.with_nbr_cracks);
    else
      report::AddService(content, m, f, flexiscan::ButCalc2Click(m, f, f, {}),
                         results.with_nbr_cracks);
  }
  if (records.strain_state) {
    if (current(ResultTab::StrainState))
      report::AddStrainState(content, model, form, *records.strain_state);
    else
      report::AddStrainState(content, m, f,
                             flexiscan::ButProcurarClick(m, f, f, f.LabelStatusELU, {}));
  }
  const bool checked = std::any_of(results.checks.begin(), results.checks.end(),
                                   [](const auto& check) { return check.has_value(); });
  if (!checked) return;
  if (current(ResultTab::DesignCheck)) {
    TabRun shown;
    shown.reported = true;
    report::AddDesignCheck(content, form, results.checks, shown);
  } else {
    const DesignCheckTabRun run = flexiscan::ButVerificarClick(m, f, f, f, {}, stop);
    report::AddDesignCheck(content, f, KeptChecks(run.checks.begin(), run.checks.end()), run);
  }
}

}  // namespace

void TFrmMainFrm::MenuItemRelatorioClick() {
  PullWidgets();
  if (const std::string refusal = ReadDrawableSection(model_, form_).refusal; !refusal.empty()) {
    report_error_(this, QString::fromStdString(refusal) + " Nenhum relatório foi gerado.");
    return;
  }
  ReportChoices choices;
  if (!AskReportChoices(this, choices)) return;
  ProposeProjectName(DlgReportSave, "pdf");
  if (DlgReportSave->exec() != QDialog::Accepted || DlgReportSave->selectedFiles().isEmpty())
    return;
  const QString path = DlgReportSave->selectedFiles().first();
  std::string project_bytes;
  try {
    project_bytes = ReportedProjectBytes();
  } catch (const ConversionError& error) {  // a cell of a table not in use
    report_error_(this, QString::fromStdString(error.what()) + " Nenhum relatório foi gerado.");
    return;
  }
  WindowResults results{.records = records_,
                        .checks = design_check_view_->Checks(),
                        .with_nbr_cracks = FindServiceView(tab_views_)->CracksShown(),
                        .every_angle = choices.every_angle};
  for (ResultTab tab : {ResultTab::Ultimate, ResultTab::MomentCurvature, ResultTab::Service,
                        ResultTab::StrainState, ResultTab::DesignCheck})
    if (ResultIsCurrent(tab)) results.current.insert(tab);
  auto content = std::make_shared<report::ReportContent>(report::NewReport(
      {.project_file = QFile::encodeName(project_path_).toStdString(),
       .title = choices.title,
       .author = choices.author,
       .date = QDate::currentDate().toString("dd/MM/yyyy").toStdString(),
       .project_bytes = project_bytes,
       .unsaved_changes = project_modified_}));
  auto cancelled = std::make_shared<bool>(false);
  // Results out of date are computed again on the worker, with "Cancelar"; the window's own
  // model and form are left as they are.
  RunAnalysis(
      [content, results, cancelled](SectionModel& m, MainForm& f, const Repaint&,
                                    std::stop_token stop) {
        report::AddMaterials(*content, m, f);
        report::AddMethod(*content, m, f);
        report::AddSectionWithUltimateLimits(*content, m, f);
        AddTabSections(*content, m, f, results, stop);
        report::FinishReport(*content, m, f);
        *cancelled = stop.stop_requested();
      },
      [this, content, cancelled, path] {
        if (*cancelled) {
          report_error_(this, "Relatório cancelado: nenhum arquivo foi gravado.");
          return;
        }
        RunClick([&] {
          NothingSavedOnError(
              [&] { report::WritePdfReport(*content, QFile::encodeName(path).toStdString()); });
          ShowWrittenFile(this, path);
        });
      });
}

std::string TFrmMainFrm::ReportedProjectBytes() const {
  if (!project_modified_ && !project_path_.isEmpty()) {
    try {
      return ReadWholeFile(QFile::encodeName(project_path_).toStdString(), kLargestProjectFile);
    } catch (const FileError&) {
      // Gone or unreadable since it was opened: the text it would save names the input.
    }
  }
  return ProjectText(model_, form_);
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

}  // namespace flexiscan::app
