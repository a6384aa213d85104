// "Arquivo > Relatório PDF...": the calculation report of what the window shows, each tab's
// results as they stand, laid out by the same code as `flexiscan-cli relatorio`.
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
#include "app/unitprincipal.h"
#include "report/pdf_report.h"
#include "tabs/axial_limits_stage.h"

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
  {
    // The section with the axial limits of the ultimate analysis, as the command line gives it.
    SectionModel limits_model = model_;
    MainForm limits_form = form_;
    limits_form.EdtELUNd = "0";
    RunAxialLimitsStage(limits_model, limits_form, LimitsOf::Ultimate);
    report::AddSection(content, model_, limits_form);
  }
  // Each tab that shows a result, with the chart of its own run.
  auto chart_of = [this](int tab) {
    const auto found = tab_charts_.find(tab);
    if (found == tab_charts_.end()) return report::Chart{};
    const ChartContent& c = found->second;
    return report::Chart{.line = c.line, .points = c.points, .x_title = c.x_title,
                         .y_title = c.y_sup + " " + c.y_inf};
  };
  TabRun shown;
  shown.reported = true;
  if (!form_.MemoELU.empty()) report::AddUltimate(content, form_, chart_of(0), shown);
  if (!form_.MemoELS.empty()) report::AddMomentCurvature(content, form_, chart_of(1), shown);
  if (!form_.MemoProcurar2.empty()) report::AddService(content, model_, form_, shown);
  if (!form_.EdtProcResult.empty()) report::AddStrainState(content, model_, form_, shown);
  const bool checked =
      std::any_of(kept_checks_.begin(), kept_checks_.end(), [](const auto& c) { return c.has_value(); });
  if (checked) {
    std::vector<std::optional<CombinationCheck>> checks(kept_checks_.begin(), kept_checks_.end());
    report::AddDesignCheck(content, form_, checks, shown);
  }
  return content;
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
  RunClick([&] {
    const report::ReportContent content = ReportOfWindow(title, author);
    NothingSavedOnError(
        [&] { report::WritePdfReport(content, QFile::encodeName(path).toStdString()); });
  });
}

}  // namespace flexiscan::app
