// What the calculation report prints, gathered from the section, the form and the results of
// the analyses as plain data: texts, tables and SVG pictures. No Qt here, so that the content
// is tested without a display; report/pdf_report.h lays it out on pages.
//
// The report is built section by section, in the order it is printed. Every Add* function
// reads a tab's run record and the inputs and status on the form, so the window can fill a
// report from the records it keeps as well as the command line does after running the
// analyses. No memo text is read back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/design_check.h"
#include "model/combinations.h"
#include "model/main_form.h"
#include "model/section_model.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/reinforcement_design_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/tab_run.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::report {

// Lines of text; each one may wrap, none is split across pages.
struct Paragraph {
  std::vector<std::string> lines = {};
  bool bold = false;
  bool code = false;  // a fixed-width font, for command lines and file text
};

struct Table {
  std::string caption = {};
  std::vector<std::string> header = {};
  std::vector<std::vector<std::string>> rows = {};  // each as many cells as the header
  std::vector<bool> highlighted = {};               // per row (may be empty): drawn in red
  std::vector<bool> numeric = {};                   // per column (may be empty): right-aligned
  bool small = false;                               // a smaller font, for wide tables
  double width_mm = 0;  // at least this wide (the page's width at most); 0: as the cells need
};

struct Figure {
  std::string svg = {};
  std::string caption = {};
  double max_height_mm = 110;
};

using Block = std::variant<Paragraph, Table, Figure>;

struct Section {
  std::string title = {};
  std::vector<Block> blocks = {};
  bool page_break_after = false;
};

struct ReportHeader {
  std::string project_file = {};  // as given; the report prints its file name, "" for none
  std::string title = {}, author = {};
  std::string date = {};  // as printed, e.g. "21/03/2025"
  // The project's text the report is computed from: the file's bytes as read, or the text the
  // window would save when it has changes not saved (or no project file).
  std::string project_bytes = {};
  bool unsaved_changes = false;
  // The name the reproduction commands and the appendix give the combinations' CSV.
  std::string combinations_file = "combinacoes.csv";
};

// Below these fractions of their scales a result is rounding noise and the report prints 0:
// forces against the larger axial limit, moments against it times the section's size,
// strains against 10 ‰, coordinates against the section's size.
struct NoiseScales {
  double force = 0, moment = 0, strain = 10, length = 0;  // kN, kN.cm, ‰, cm; 0: no cut
};
inline constexpr double kNoiseFraction = 1e-9;

// The governing result of one analysis, for the summary page; `passes` is empty where the
// analysis makes no verdict.
struct Finding {
  std::string analysis = {}, result = {};
  std::optional<bool> passes = {};
};

struct ReportContent {
  std::string project_name;  // file name of the project, or the start-up section's name
  std::string title, author, date;
  std::string program;  // "Flexiscan 0.1"
  std::string project_bytes, project_sha256;
  bool unsaved_changes = false;
  // What --project names in the reproduction commands: the project's file name, the
  // appendix's file name for a section not saved, "" for the start-up section.
  std::string project_argument;
  std::string combinations_file;
  NoiseScales scales;                      // set by AddSection
  std::vector<Block> overview;             // the section's drawing and limits, for the summary
  std::vector<Finding> findings;           // one per analysis, in the order they ran
  // The command line that computes each analysis again from the project file, likewise.
  std::vector<std::string> commands;
  std::vector<Section> sections;

  // The section titled `title`, nullptr when the report has none.
  const Section* Find(const std::string& title) const;
};

inline constexpr const char* kProgramName = "Flexiscan";
// The project name of a report on the start-up section (no project file).
inline constexpr const char* kNoProjectName = "(seção inicial, sem projeto)";

// Section titles, as printed and as Find looks them up.
inline constexpr const char* kSummaryTitle = "Resumo para verificação";
inline constexpr const char* kMaterialsTitle = "Materiais e parâmetros";
inline constexpr const char* kMethodTitle = "Critérios e modelos";
inline constexpr const char* kSectionTitle = "Seção transversal";
inline constexpr const char* kUltimateTitle = "ELU: envoltória de momentos resistentes";
inline constexpr const char* kMomentCurvatureTitle = "Momento-curvatura";
inline constexpr const char* kServiceTitle = "ELS: verificação de solicitações de serviço";
inline constexpr const char* kStrainStateTitle = "Solicitações de um estado de deformação";
inline constexpr const char* kDesignCheckTitle = "Verificação de combinações";
inline constexpr const char* kReinforcementDesignTitle = "Dimensionamento da armadura";
inline constexpr const char* kAppendixTitle = "Apêndice: dados de entrada";

// The name the reproduction commands give a section that has no project file.
inline constexpr const char* kUnsavedProjectFile = "projeto.flexiscan";
// Past these the appendix summarises the input instead of printing it.
inline constexpr int kLargestPrintedPolygon = 200;             // vertices
inline constexpr std::size_t kLargestPrintedInput = 100'000;  // bytes

// The program's version, as the build defines it.
std::string ProgramVersion();

ReportContent NewReport(const ReportHeader& header);

// The materials as the materials dialog shows them and the settings as the settings dialog does.
void AddMaterials(ReportContent& report, const SectionModel& model, const MainForm& form);

// How the results are worked out: the laws with the project's values and their NBR 6118
// items, the crack width, the conventions, units and stop criteria, and what is not checked.
void AddMethod(ReportContent& report, const SectionModel& model, const MainForm& form);

// The drawing of the section as typed, its three tables (only the blocks in use), area and
// centroid of the polygon, and the axial limits Nmax and Nmin shown by the form. Sets the
// report's noise scales from the model's limits and the polygon's size.
void AddSection(ReportContent& report, const SectionModel& model, const MainForm& form);
// AddSection with the axial limits of the ultimate analysis, whatever the tabs ran: worked out
// on copies of the model and the form.
void AddSectionWithUltimateLimits(ReportContent& report, const SectionModel& model,
                                  const MainForm& form);

// The envelope's table shows the first angle of every span of this many degrees, unless every
// angle is asked for: a fine sweep stays a few pages long.
inline constexpr double kEnvelopeRowStep = 10;

// The "ELU" tab after its run, from its record: Nd and the design moments, the chart with the
// design point and its verdict, the envelope's points as a table (every angle with
// `every_angle`), and angles without a point. A refused run prints its status message instead.
void AddUltimate(ReportContent& report, const MainForm& form, const UltimateTabRun& run,
                 bool every_angle = false);

// The curve's table shows at most about this many of its points, unless every one is asked for.
inline constexpr std::size_t kCurveRows = 40;

// The "Momento-Curvatura" tab after its run: N, chart, the curve's points (every one with
// `every_point`) and why the curve ended early, if it did.
void AddMomentCurvature(ReportContent& report, const MainForm& form,
                        const MomentCurvatureTabRun& run, bool every_point = false);

// The heading of the NBR 6118 crack check in the service section.
inline constexpr const char* kNbrCracksHeading = "Fissuração — NBR 6118";

// The "Verificar Solic. ELS" tab after its run: the target forces, the plane found, σ and wk,1
// of every bar and tendon, ELS-F and ELS-D, and the section drawn with the plane. `with_nbr_cracks` adds the NBR 6118 crack check
// of the run's record: its method and formulas, a table of the bars and tendons, the limit and
// the verdict, the cracking moment and the section with each bar's Acr shaded.
void AddService(ReportContent& report, const SectionModel& model, const MainForm& form,
                const ServiceTabRun& run, bool with_nbr_cracks = false);

// The "Calcular Solicitacoes" tab after its run: the strains and angle typed, the plane's
// resultants and the section drawn with the plane.
void AddStrainState(ReportContent& report, const SectionModel& model, const MainForm& form,
                    const StrainStateRun& run);

// The numbers of the design check's summary.
struct DesignCheckSummary {
  std::size_t rows = 0;      // combinations in the table
  std::size_t checked = 0;   // with a result
  std::size_t failing = 0;   // checked and not verified
  std::optional<double> worst_utilisation;
  std::size_t worst_row = 0;  // from 0, when worst_utilisation
};
// `checks[i]` is the result of `rows[i]`, empty for a row without one (the window keeps one
// per row); checks past the end of `rows` are ignored.
DesignCheckSummary SummariseDesignCheck(const Combinations& rows,
                                        const std::vector<std::optional<CombinationCheck>>& checks);

// The "Verificação" tab after its run: the settings of the check, the summary, and one table
// row per combination with its forces, η, resisting point, plane, crack width and verdicts;
// the failing rows highlighted. Numbers with 5 significant digits.
void AddDesignCheck(ReportContent& report, const MainForm& form,
                    const std::vector<std::optional<CombinationCheck>>& checks, const TabRun& run);

// "Dimensionar" after its run: its settings, then k, the areas and ρ with the governing
// combination, a table of the changed bars and one of the NBR 6118 limits with their verdicts
// (the unmet ones highlighted); or why there is no design.
void AddReinforcementDesign(ReportContent& report, const MainForm& form,
                            const ReinforcementDesignTabRun& run);

// Once every analysis is in: the checker's summary page first (the section, each analysis's
// governing result, the overall verdict where something was checked, and the commands that
// reproduce the results), and the appendix of the inputs last.
void FinishReport(ReportContent& report, const SectionModel& model, const MainForm& form);

}  // namespace flexiscan::report
