// `relatorio`: the calculation report as a PDF, with the analyses asked for on the command line.
// It runs in flexiscan-relatorio, the one program of the command line that links Qt.
#include <QGuiApplication>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "analysis/section_drawing.h"
#include "cli/commands.h"
#include "cli/relatorio_options.h"
#include "io/project_file.h"
#include "report/pdf_report.h"
#include "report/report_content.h"
#include "tabs/design_check_tab.h"
#include "tabs/nbr_cracks.h"
#include "tabs/reinforcement_design_tab.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::cli {

namespace {

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", &local);
  return text;
}

// Qt's notes on the environment (no runtime folder on a headless machine) say nothing about
// the report; its warnings and errors still go to stderr.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith("QStandardPaths: ")) return;
  std::cerr << message.toStdString() << '\n';
}

void SetIfGiven(std::string& field, const std::optional<std::string>& value) {
  if (value) field = *value;
}

// The NBR crack settings into the service tab and the design check; why they cannot be used,
// or "" (a text that is not a number throws ConversionError).
std::string ApplyCracksNbr(MainForm& form, const RelatorioOptions& options) {
  ApplyNbrCrackOptions(form.service_cracks_nbr, options.nbr);
  JudgeDesignCheckOnNbrCracks(form, options.nbr, options.check.wk_lim.has_value());
  std::string refusal;
  ReadNbrCrackSettings(form.service_cracks_nbr, form.DecimalSeparator, refusal);
  return refusal;
}

int RunRelatorio(Context& context, const RelatorioOptions& options) {
  if (const int status = RefuseOutputOverInput(
          context, "--pdf", options.pdf, {{"--combinacoes", options.check.combinations_path}});
      status != kExitOk)
    return status;
  SectionModel& model = context.model;
  MainForm& form = context.form;
  // The fonts need a Gui application; without a display it runs on the offscreen platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QtMessages);
  static int argc = 1;
  static char name[] = "flexiscan-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);

  if (const std::string refusal = ReadDrawableSection(model, form).refusal; !refusal.empty())
    return Refuse(refusal);
  const bool check_asked = !options.check.combinations_path.empty();
  if (check_asked) ApplyDesignCheckOptions(form, options.check);  // a file error before any run
  if (options.cracks_nbr)
    if (const std::string refusal = ApplyCracksNbr(form, options); !refusal.empty())
      return Refuse(refusal);

  // The start-up section's digest is that of the project file it would save.
  const std::string project_bytes =
      context.project ? context.project_bytes : ProjectText(model, form);
  report::ReportContent content = report::NewReport(
      {.project_file = context.project.value_or(""),
       .title = options.title,
       .author = options.author,
       .date = Today(),
       .project_bytes = project_bytes,
       .combinations_file =
           std::filesystem::path(options.check.combinations_path).filename().string()});
  report::AddMaterials(content, model, form);
  report::AddMethod(content, model, form);
  report::AddSectionWithUltimateLimits(content, model, form);

  if (options.nd || options.mxx || options.myy) {
    SetIfGiven(form.EdtELUNd, options.nd);
    SetIfGiven(form.EdtELUMxx, options.mxx);
    SetIfGiven(form.EdtELUMyy, options.myy);
    const UltimateTabRun run = ButGoELU(model, form, form, form, {});
    report::AddUltimate(content, form, run, options.every_angle);
  }
  if (options.momcurv_nd) {
    form.EdtMomCurvNd = *options.momcurv_nd;
    const MomentCurvatureTabRun run = ButGoMomCurvClick(model, form, form, form, form, {});
    report::AddMomentCurvature(content, form, run, options.every_angle);
  }
  if (options.els_n || options.els_mxx || options.els_myy) {
    SetIfGiven(form.EdtELSNd, options.els_n);
    SetIfGiven(form.EdtELSMxx, options.els_mxx);
    SetIfGiven(form.EdtELSMyy, options.els_myy);
    const ServiceTabRun run = ButCalc2Click(model, form, form, {});
    report::AddService(content, model, form, run, options.cracks_nbr);
  }
  if (options.eps1 || options.eps2 || options.alfa) {
    SetIfGiven(form.EdtProcEps1, options.eps1);
    SetIfGiven(form.EdtProcEps2, options.eps2);
    SetIfGiven(form.EdtProcAlfa, options.alfa);
    const StrainStateRun run = ButProcurarClick(model, form, form, form.LabelStatusELU, {});
    report::AddStrainState(content, model, form, run);
  }
  bool check_fails = false;
  if (check_asked) {
    const DesignCheckTabRun run = ButVerificarClick(model, form, form, form, {});
    std::vector<std::optional<CombinationCheck>> checks(run.checks.begin(), run.checks.end());
    report::AddDesignCheck(content, form, checks, run);
    check_fails = run.reported && !run.all_pass();
  }
  if (options.design) {
    form.ElementoViga = options.element == "viga";
    form.EdtBarras = options.bars;
    form.CheckBitolas = options.real_bars;
    AxialLimitsForm limits;  // the ultimate section's own limits stay as printed
    const ReinforcementDesignTabRun run = ButDimensionarClick(model, form, form, form, limits, {});
    report::AddReinforcementDesign(content, form, run);
  }

  report::FinishReport(content, model, form);
  report::PdfLayoutInfo layout;
  report::WritePdfReport(content, options.pdf, &layout);
  std::cout << options.pdf << ": " << layout.pages << (layout.pages == 1 ? " página" : " páginas")
            << '\n';
  return check_fails ? kExitCheckFailed : kExitOk;
}

}  // namespace

void AddRelatorioCommand(Command app, Context& context) {
  auto options = std::make_shared<RelatorioOptions>();
  AddRelatorioOptions(app, *options).WhenChosen([&context, options] {
    context.action = [&context, options] { return RunRelatorio(context, *options); };
  });
}

}  // namespace flexiscan::cli
