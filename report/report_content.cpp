#include "report/report_content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "analysis/section_drawing.h"
#include "analysis/ultimate_strain_limits.h"
#include "geometry/geometry.h"
#include "io/section_svg.h"
#include "model/materials_dialog.h"
#include "model/number_text.h"
#include "model/settings_dialog.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/chart_pictures.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/nbr_cracks.h"

#ifndef FLEXISCAN_VERSION
#error "the build defines FLEXISCAN_VERSION"
#endif

namespace flexiscan::report {

namespace {

constexpr int kSectionPictureWidth = 420;  // px

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string G5(double v, char sep) { return FormatGeneral(v, 5, sep); }

std::string OrBlank(const std::optional<double>& v, char sep) { return v ? G5(*v, sep) : ""; }

std::string YesNo(const std::optional<bool>& v) { return v ? (*v ? "sim" : "não") : ""; }

Figure SectionFigure(const DrawableSection& drawable, const std::optional<StrainPlaneInput>& plane,
                     std::string caption, std::vector<CrackAreaShading> crack_areas = {}) {
  DrawingOptions options;
  options.pixel_size = SectionSvgPixelSize(drawable.Bounds(), kSectionPictureWidth);
  options.number_vertices = true;
  options.crack_areas = std::move(crack_areas);
  // Narrower than the window's picture, so that its labels keep a readable size on paper.
  return {.svg = RenderSectionSvg(DrawSection(drawable, plane, options), kSectionPictureWidth),
          .caption = std::move(caption)};
}

Figure SectionFigure(const SectionModel& model, const MainForm& form,
                     const std::optional<StrainPlaneInput>& plane, std::string caption) {
  return SectionFigure(ReadDrawableSection(model, form), plane, std::move(caption));
}

Figure ChartFigure(const SvgChart& chart, std::string caption) {
  return {.svg = RenderSvg(chart), .caption = std::move(caption), .max_height_mm = 95};
}

// The three columns of a list of values.
Table ValuesTable(std::string caption) {
  return {.caption = std::move(caption),
          .header = {"Grandeza", "Valor", "Unidade"},
          .numeric = {false, true, false},
          .width_mm = 120};
}

// The name of a typed caption "fck (MPa)" and its unit, "εsu (1/1000)" giving ‰.
std::pair<std::string, std::string> NameAndUnit(const std::string& caption) {
  const auto open = caption.rfind(" (");
  if (open == std::string::npos || caption.back() != ')') return {caption, ""};
  std::string unit = caption.substr(open + 2, caption.size() - open - 3);
  if (unit == "1/1000") unit = "‰";
  return {caption.substr(0, open), unit};
}

// A table of numbers: one row per point, every column right-aligned.
Table NumberTable(std::string caption, std::vector<std::string> header) {
  Table table{.caption = std::move(caption), .header = std::move(header)};
  table.numeric.assign(table.header.size(), true);
  return table;
}

// The first point of every span of kEnvelopeRowStep degrees, so that a fine sweep keeps the
// report short (the chart shows every point).
std::vector<EnvelopePoint> OneRowPerStep(const std::vector<EnvelopePoint>& points) {
  std::vector<EnvelopePoint> kept;
  double last_span = -1;
  for (const EnvelopePoint& p : points) {
    // The tolerance keeps an angle that a sweep reaches as 29.999999999 in the span of 30°.
    const double span = std::floor(p.Angulo / kEnvelopeRowStep + 1e-9);
    if (span == last_span) continue;
    kept.push_back(p);
    last_span = span;
  }
  return kept;
}

Table EnvelopeTable(const std::vector<EnvelopePoint>& all, bool every_angle, char sep) {
  const std::vector<EnvelopePoint> points = every_angle ? all : OneRowPerStep(all);
  std::string caption = "Pontos da envoltória";
  if (points.size() < all.size())
    caption += " (um a cada " + G5(kEnvelopeRowStep, sep) + "° dos " + std::to_string(all.size()) +
               " calculados, todos no gráfico)";
  Table table = NumberTable(caption, {"α (°)", "ε1 (‰)", "ε2 (‰)", "x/d ou x/h", "N (kN)",
                                      "Mxx (kN.cm)", "Myy (kN.cm)"});
  for (const EnvelopePoint& p : points)
    table.rows.push_back({FormatGeneral(p.Angulo, 15, sep), G5(p.Eps1, sep), G5(p.Eps2, sep),
                          G5(p.RelativeDepth, sep) + (p.RupturaArmPas == 1 ? " (x/d)" : " (x/h)"),
                          G5(p.Forca, sep), G5(p.Mxx, sep), G5(p.Myy, sep)});
  return table;
}

// The points with a residual moment perpendicular to the bending plane are marked "*".
Table CurveTable(const MomentCurvatureCurve& curve, char sep) {
  Table table = NumberTable("Pontos do diagrama", {"", "ε1 (‰)", "ε2 (‰)", "N (kN)", "1/r (1/m)",
                                                   "Mxx (kN.cm)", "Myy (kN.cm)"});
  auto g6 = [sep](double v) { return FormatGeneral(v, 6, sep); };
  for (const MomentCurvaturePoint& p : curve.points)
    table.rows.push_back({p.residual ? "*" : "", g6(p.Eps1), g6(p.Eps2), g6(p.N),
                          g6(p.Curvatura), g6(p.MxxRot), g6(p.MyyRot)});
  return table;
}

Paragraph Inputs(std::vector<std::string> lines) { return {.lines = std::move(lines)}; }

// A run refused before anything ran, or one that found nothing: its status says why.
bool AddUnreported(Section& section, const TabRun& run, const std::string& status) {
  if (run.reported) return false;
  section.blocks.push_back(Paragraph{
      .lines = {run.refused ? "Dados recusados pela análise: " + status : status},
      .bold = true});
  return true;
}

// How the NBR crack check works it out, its formulas with the form's decimal separator.
Paragraph NbrCrackMethod(const NbrCrackCheck& c, char sep) {
  auto n = [sep](double v) { return FormatGeneral(v, 5, sep); };
  std::vector<std::string> lines = {
      "Tensões no estádio II (seção fissurada): concreto comprimido elástico linear com "
      "Ec = Es/αe, sem resistência à tração; armaduras passivas elásticas (Es), cabos elásticos "
      "(Ep) a partir do pré-alongamento.",
      "Acr: concreto a até " + n(7.5) + " φ do eixo de cada barra (quadrado de lado 15 φ), "
      "limitado pela seção; onde os quadrados de duas barras se sobrepõem, a mediatriz entre "
      "elas divide a sobreposição.  ρr = As/Acr.",
      "wk,1 = φ/(" + n(12.5) + " η1) · σs/Es · 3 σs/fctm;  wk,2 = φ/(" + n(12.5) +
          " η1) · σs/Es · (4/ρr + 45);  wk = o menor dos dois (NBR 6118, 17.3.3.2; φ em mm, "
          "tensões em MPa; nos cabos ηp1, Ep e Δσp).",
      "fctm = " + n(0.3) + " fck^(2/3) até C50, " + n(2.12) + " ln(1 + " + n(0.11) +
          " fck) de C55 a C90 (NBR 6118, 8.2.5);  fctk,inf = " + n(0.7) + " fctm.",
      "wk,lim pela classe de agressividade ambiental e pelo nível de protensão (NBR 6118, "
      "Tabela 13.4)."};
  if (c.Mr || c.fissura)
    lines.push_back("Momento de fissuração: Mr = α fctk,inf Ic/yt (NBR 6118, 17.3.1), Ic/yt da "
                    "seção bruta na direção do momento de serviço.");
  return Paragraph{.lines = std::move(lines)};
}

// A bar's verdict against the limit; a bar without a width says why.
std::string NbrBarVerdict(const NbrBarCrack& bar, const std::optional<double>& wk_lim) {
  if (!bar.wk) return bar.motivo;
  if (!wk_lim) return "";
  return *bar.wk <= *wk_lim ? "atende" : "NÃO ATENDE";
}

// One row per bar and tendon in tension or not; σs in MPa, as the formulas take it.
Table NbrCrackTable(const NbrCrackCheck& c, char sep) {
  Table table = NumberTable(
      "Fissuração por barra (σs em MPa, compressão positiva; nos cabos Δσp)",
      {"armadura", "φ (mm)", "σs (MPa)", "Acr (cm²)", "ρr", "wk,1 (mm)", "wk,2 (mm)", "wk (mm)",
       "verificação"});
  table.numeric.front() = table.numeric.back() = false;
  auto add = [&](const NbrBarCrack& bar, const char* kind) {
    const std::optional<double> sigma_mpa =
        bar.sigma ? std::optional<double>(10 * *bar.sigma) : std::nullopt;
    table.rows.push_back({kind + std::to_string(bar.numero), G5(bar.phi, sep),
                          OrBlank(sigma_mpa, sep), G5(bar.Acr, sep), OrBlank(bar.rho_r, sep),
                          OrBlank(bar.wk1, sep), OrBlank(bar.wk2, sep), OrBlank(bar.wk, sep),
                          NbrBarVerdict(bar, c.wk_lim)});
    table.highlighted.push_back(bar.wk && c.wk_lim && *bar.wk > *c.wk_lim);
  };
  for (const NbrBarCrack& bar : c.barras) add(bar, "barra ");
  for (const NbrBarCrack& bar : c.cabos) add(bar, "cabo ");
  return table;
}

// The section with each bar's Acr shaded, as the check took φ.
Figure NbrCrackFigure(const SectionModel& model, const MainForm& form, const NbrCrackCheck& c) {
  std::vector<double> bar_phi, tendon_phi;
  for (const NbrBarCrack& bar : c.barras) bar_phi.push_back(bar.phi);
  for (const NbrBarCrack& tendon : c.cabos) tendon_phi.push_back(tendon.phi);
  const DrawableSection drawable = ReadDrawableSection(model, form);
  return SectionFigure(drawable, std::nullopt,
                       c.cabos.empty() ? "Área de concreto Acr de cada barra, numerada"
                                       : "Área de concreto Acr de cada barra e cabo (C1, C2, ...)",
                       CrackAreaShadings(drawable, bar_phi, tendon_phi));
}

// "Fissuração — NBR 6118": the method, the stage-II plane, the table of the bars, the limit and
// the verdict, the cracking moment and the drawing of Acr.
void AddNbrCracks(Section& section, const SectionModel& model, const MainForm& form,
                  const NbrCrackCheck& c) {
  const char sep = form.DecimalSeparator;
  section.blocks.push_back(Paragraph{.lines = {kNbrCracksHeading}, .bold = true});
  section.blocks.push_back(Inputs({NbrCrackSettingsLine(c.settings, sep)}));
  section.blocks.push_back(NbrCrackMethod(c, sep));
  if (c.fctm == 0) {  // refused before anything was computed
    section.blocks.push_back(Paragraph{.lines = {c.motivo}, .bold = true});
    return;
  }
  section.blocks.push_back(Inputs(NbrStageTwoLines(c, sep)));
  if (c.Eps1) section.blocks.push_back(NbrCrackTable(c, sep));
  section.blocks.push_back(Paragraph{.lines = NbrCrackVerdictLines(c, sep), .bold = true});
  section.blocks.push_back(Inputs({NbrCrackingMomentLine(c, sep)}));
  section.blocks.push_back(NbrCrackFigure(model, form, c));
}

// The crack-width limit the ELS rows are judged by: the tab's, or with the NBR crack check
// the class's of Table 13.4 unless the tab's overrides it.
std::string CrackLimitText(const DesignCheckForm& form, char sep) {
  if (!form.check_cracks_nbr_on || form.wk_lim_overrides_class)
    return "wk,lim = " + form.EdtWkLim + " mm";
  const NbrCrackForm& crack = form.check_cracks_nbr;
  const std::optional<double> limit = WkLimNbr(crack.caa, crack.protensao);
  if (!limit) return "sem wk,lim: exige ELS-F e ELS-D (NBR 6118, Tabela 13.4)";
  return "wk,lim = " + G5(*limit, sep) + " mm (NBR 6118, Tabela 13.4)";
}

// The mode of the ELU rows, what the ELS rows are judged by, and the axial limits.
std::vector<std::string> DesignCheckSettingsLines(const MainForm& form, char sep) {
  std::vector<std::string> lines = {
      std::string("ELU a ") +
      (form.ModoExcentricidade ? "excentricidade constante" : "força normal constante") + ";  " +
      CrackLimitText(form, sep) + (form.CheckExigirELSF ? ";  exige ELS-F" : "") +
      (form.CheckExigirELSD ? ";  exige ELS-D" : "")};
  if (form.check_cracks_nbr_on) {
    const NbrCrackForm& crack = form.check_cracks_nbr;
    lines.push_back(std::string("Linhas ELS julgadas pela fissuração NBR 6118: CAA ") +
                    ExposureClassText(crack.caa) + "; " + PrestressLevelText(crack.protensao) +
                    "; αe = " + crack.EdtAlfaE + "; η1 = " + crack.EdtEta1);
  }
  lines.push_back("Nmax = " + form.EdtNmax + " kN;  Nmin = " + form.EdtNmin + " kN");
  return lines;
}

// One row per combination with its forces and its check's numbers and verdicts, the failing
// rows highlighted. The crack width is the service report's largest wk,1, or with the NBR
// crack check the width and the limit the row was judged by (the table has no room for both).
Table CombinationTable(const Combinations& rows,
                       const std::vector<std::optional<CombinationCheck>>& checks, bool nbr,
                       char sep) {
  Table table{.caption = "Resultados por combinação (η: utilização; forças em kN, momentos em "
                         "kN.cm, deformações em ‰, wk em mm)",
              .header = {"nº", "nome", "tipo", "N", "Mxx", "Myy", "η", "NR", "MRxx", "MRyy",
                         "α (°)", "ε1", "ε2"},
              .small = true};
  table.numeric = {true, false, false, true, true, true, true, true, true, true, true, true, true};
  for (const char* width : nbr ? std::vector<const char*>{"wk,NBR", "wk,lim"}
                               : std::vector<const char*>{"wk,max"}) {
    table.header.push_back(width);
    table.numeric.push_back(true);
  }
  for (const char* text : {"ELS-F", "ELS-D", "verif.", "motivo"}) {
    table.header.push_back(text);
    table.numeric.push_back(false);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Combination& row = rows[i];
    std::vector<std::string> cells = {std::to_string(i + 1), row.nome, TypeName(row.tipo),
                                      G5(row.N, sep), G5(row.Mxx, sep), G5(row.Myy, sep)};
    const CombinationCheck* c = i < checks.size() && checks[i] ? &*checks[i] : nullptr;
    if (c) {
      for (const auto* v : {&c->utilizacao, &c->NR, &c->MRxx, &c->MRyy, &c->Angulo, &c->Eps1,
                            &c->Eps2})
        cells.push_back(OrBlank(*v, sep));
      for (const auto* v : nbr ? std::vector{&c->wk_nbr, &c->wk_lim} : std::vector{&c->wk_max})
        cells.push_back(OrBlank(*v, sep));
      cells.push_back(YesNo(c->ELS_F));
      cells.push_back(YesNo(c->ELS_D));
      cells.push_back(c->verificado ? "sim" : "NÃO");
      cells.push_back(c->motivo);
    } else {
      cells.resize(table.header.size());
    }
    table.highlighted.push_back(c && !c->verificado);
    table.rows.push_back(std::move(cells));
  }
  return table;
}

}  // namespace

const Section* ReportContent::Find(const std::string& wanted) const {
  for (const Section& section : sections)
    if (section.title == wanted) return &section;
  return nullptr;
}

std::string ProgramVersion() { return FLEXISCAN_VERSION; }

ReportContent NewReport(const ReportHeader& header) {
  ReportContent report;
  report.project_name = header.project_file.empty()
                            ? std::string(kNoProjectName)
                            : std::filesystem::path(header.project_file).filename().string();
  report.title = header.title;
  report.author = header.author;
  report.date = header.date;
  report.program = std::string(kProgramName) + " " + ProgramVersion();
  return report;
}

void AddMaterials(ReportContent& report, const SectionModel& model, const MainForm& form) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kMaterialsTitle};

  const MaterialsFields materials = FillMaterials(model, sep);
  std::string box;
  Table* table = nullptr;
  std::vector<Table> tables;
  for (const MaterialsEdit& edit : kMaterialsEdits) {
    if (box != edit.box) {
      box = edit.box;
      tables.push_back(ValuesTable(box));
    }
    table = &tables.back();
    auto [name, unit] = NameAndUnit(edit.caption);
    table->rows.push_back({name, materials.*edit.text, unit});
  }
  // The concrete diagram derived from fck.
  if (!tables.empty()) {
    Table& concrete = tables.front();
    concrete.rows.push_back({"εc2", G5(model.EpsC2, sep), "‰"});
    concrete.rows.push_back({"εcu", G5(model.EpsCu, sep), "‰"});
    concrete.rows.push_back({"n (expoente da parábola)", G5(model.ExpN, sep), ""});
  }
  for (Table& t : tables) section.blocks.push_back(std::move(t));

  SettingsFields settings;
  FillSettings(model, settings, sep);
  Table criteria = ValuesTable("Configurações");
  for (const SettingsEdit& edit : kSettingsEdits)
    criteria.rows.push_back({edit.caption, settings.*edit.text, edit.unit});
  criteria.rows.push_back({"Ruptura por tração",
                           model.RupturaTracao == 1 ? "na armadura passiva" : "no concreto", ""});
  section.blocks.push_back(std::move(criteria));

  section.blocks.push_back(Paragraph{.lines = {"Valores derivados (barra de status):"}, .bold = true});
  section.blocks.push_back(
      Paragraph{.lines = std::vector<std::string>(form.StatusBar1.begin(), form.StatusBar1.end())});
  report.sections.push_back(std::move(section));
}

void AddSection(ReportContent& report, const SectionModel& model, const MainForm& form) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kSectionTitle};
  section.blocks.push_back(SectionFigure(model, form, std::nullopt,
                                         "Seção como digitada (coordenadas em cm)"));

  auto grid_table = [](const Grid& grid, int rows, std::string caption) {
    Table table{.caption = std::move(caption)};
    for (int col = 0; col < grid.ColCount(); ++col) {
      table.header.push_back(grid.Cell(col, kTitleRow));
      table.numeric.push_back(true);
    }
    for (int row = kFirstDataRow; row <= rows && row < grid.RowCount(); ++row) {
      std::vector<std::string> cells;
      for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(grid.Cell(col, row));
      table.rows.push_back(std::move(cells));
    }
    return table;
  };
  section.blocks.push_back(grid_table(form.PlanPolyg, form.SpnPolyg, "Vértices do polígono (cm)"));
  if (form.CheckBoxArmadPasiv)
    section.blocks.push_back(grid_table(form.PlanArmPas, form.SpnEdtArmPas, "Armadura passiva"));
  if (form.CheckBoxArmadAtiv)
    section.blocks.push_back(grid_table(form.PlanArmAtiv, form.SpnEdtArmAtiv, "Armadura ativa"));

  Table properties = ValuesTable("Propriedades");
  const DrawableSection drawable = ReadDrawableSection(model, form);
  if (drawable.has_area) {
    const AreaAndCentroid gross = AreaCentroide(drawable.polygon);
    properties.rows.push_back({"Área", G5(std::abs(gross.area), sep), "cm²"});
    properties.rows.push_back({"xcg", G5(gross.x, sep), "cm"});
    properties.rows.push_back({"ycg", G5(gross.y, sep), "cm"});
  }
  auto total = [](const std::vector<DrawableSection::Reinforcement>& list) {
    double sum = 0;
    for (const auto& r : list) sum += r.area;
    return sum;
  };
  if (!drawable.bars.empty())
    properties.rows.push_back({"As total", G5(total(drawable.bars), sep), "cm²"});
  if (!drawable.tendons.empty())
    properties.rows.push_back({"Ap total", G5(total(drawable.tendons), sep), "cm²"});
  properties.rows.push_back({"Nmax", form.EdtNmax, "kN"});
  properties.rows.push_back({"Nmin", form.EdtNmin, "kN"});
  section.blocks.push_back(std::move(properties));
  if (!drawable.refusal.empty())
    section.blocks.push_back(Paragraph{.lines = {drawable.refusal}, .bold = true});
  report.sections.push_back(std::move(section));
}

void AddSectionWithUltimateLimits(ReportContent& report, const SectionModel& model,
                                  const MainForm& form) {
  SectionModel limits_model = model;
  MainForm limits_form = form;
  limits_form.EdtELUNd = "0";  // the limits, never a refusal of the tab's Nd
  RunAxialLimitsStage(limits_model, limits_form, limits_form, limits_form.EdtELUNd,
                      limits_form.LabelStatusELU);
  AddSection(report, model, limits_form);
}

void AddUltimate(ReportContent& report, const MainForm& form, const UltimateTabRun& run,
                 bool every_angle) {
  Section section{.title = kUltimateTitle};
  section.blocks.push_back(Inputs({"Nd = " + form.EdtELUNd + " kN;  Md,xx = " + form.EdtELUMxx +
                                   " kN.cm;  Md,yy = " + form.EdtELUMyy + " kN.cm",
                                   "Nmax = " + form.EdtNmax + " kN;  Nmin = " + form.EdtNmin +
                                       " kN"}));
  if (!AddUnreported(section, run, form.LabelStatusELU)) {
    std::vector<ChartPoint> envelope;
    for (const EnvelopePoint& p : run.points) envelope.push_back({p.Mxx, p.Myy});
    section.blocks.push_back(
        ChartFigure(EnvelopePicture(envelope, {run.design_moments}, form.DecimalSeparator),
                    "Envoltória de momentos resistentes em Nd = " + form.EdtELUNd +
                        " kN (linha) e ponto de cálculo (quadrado)"));
    section.blocks.push_back(EnvelopeTable(run.points, every_angle, form.DecimalSeparator));
    if (run.design_point)
      section.blocks.push_back(Inputs({DesignPointText(*run.design_point, form.DecimalSeparator)}));
    section.blocks.push_back(Inputs({form.LabelStatusELU}));
  }
  report.sections.push_back(std::move(section));
}

void AddMomentCurvature(ReportContent& report, const MainForm& form,
                        const MomentCurvatureTabRun& run) {
  Section section{.title = kMomentCurvatureTitle};
  section.blocks.push_back(Inputs({"N = " + form.EdtMomCurvNd + " kN;  α = " + form.EdtAlfaELS +
                                   "°", "Nmax = " + form.EdtNmax + " kN;  Nmin = " +
                                            form.EdtNmin + " kN"}));
  if (!AddUnreported(section, run, form.LabelStatusELS)) {
    std::vector<ChartPoint> curve;
    for (const MomentCurvaturePoint& p : run.curve.points) curve.push_back({p.Curvatura, p.Mxx});
    section.blocks.push_back(
        ChartFigure(MomentCurvaturePicture(curve, form.DecimalSeparator),
                    "Diagrama momento-curvatura em N = " + form.EdtMomCurvNd + " kN"));
    section.blocks.push_back(CurveTable(run.curve, form.DecimalSeparator));
    const bool residual = std::any_of(run.curve.points.begin(), run.curve.points.end(),
                                      [](const MomentCurvaturePoint& p) { return p.residual; });
    std::vector<std::string> notes;
    if (residual) notes.push_back("* " + std::string(kMomCurvResidualLine));
    notes.push_back(form.LabelStatusELS);
    section.blocks.push_back(Inputs(std::move(notes)));
  }
  report.sections.push_back(std::move(section));
}

void AddService(ReportContent& report, const SectionModel& model, const MainForm& form,
                const ServiceTabRun& run, bool with_nbr_cracks) {
  Section section{.title = kServiceTitle};
  section.blocks.push_back(Inputs({"N = " + form.EdtELSNd + " kN;  Mxx = " + form.EdtELSMxx +
                                   " kN.cm;  Myy = " + form.EdtELSMyy + " kN.cm"}));
  if (run.refused) {
    AddUnreported(section, run, form.LabelStatusProcurar2);
  } else {
    // A search that found no plane still has its memo saying so.
    std::vector<std::string> lines;
    bool beyond_ultimate = false;  // said apart, in bold, as the verdict it is
    for (const std::string& line : form.MemoProcurar2) {
      if (line == kBeyondUltimateLimits)
        beyond_ultimate = true;
      else if (!Trim(line).empty())
        lines.push_back(line);
    }
    section.blocks.push_back(Paragraph{.lines = std::move(lines)});
    if (beyond_ultimate)
      section.blocks.push_back(Paragraph{.lines = {kBeyondUltimateLimits}, .bold = true});
    if (!form.LabelStatusProcurar2.empty())
      section.blocks.push_back(Paragraph{.lines = {form.LabelStatusProcurar2}, .bold = true});
    if (run.reported) {
      const StrainPlaneInput plane{run.search.Angulo, run.search.Eps1, run.search.Eps2};
      section.blocks.push_back(SectionFigure(model, form, plane, "Seção com o plano de serviço"));
    }
    if (with_nbr_cracks) AddNbrCracks(section, model, form, run.cracks_nbr);
  }
  report.sections.push_back(std::move(section));
}

void AddStrainState(ReportContent& report, const SectionModel& model, const MainForm& form,
                    const StrainStateRun& run) {
  Section section{.title = kStrainStateTitle};
  section.blocks.push_back(Inputs({"ε1 = " + form.EdtProcEps1 + " ‰;  ε2 = " + form.EdtProcEps2 +
                                   " ‰;  α = " + form.EdtProcAlfa + "°"}));
  if (!AddUnreported(section, run, form.LabelStatusELU)) {
    const char sep = form.DecimalSeparator;
    Table forces = ValuesTable("Resultantes do plano");
    forces.rows = {{"N", G5(run.Forca, sep), "kN"},
                   {"Mxx", G5(run.Mxx, sep), "kN.cm"},
                   {"Myy", G5(run.Myy, sep), "kN.cm"},
                   {"Ângulo do vetor momento", G5(run.AnguloMomento, sep), "°"}};
    section.blocks.push_back(std::move(forces));
    if (run.alem_do_elu)
      section.blocks.push_back(Paragraph{.lines = {kBeyondUltimateLimits}, .bold = true});
    const StrainPlaneInput plane{run.Angulo, run.Eps1, run.Eps2};
    section.blocks.push_back(SectionFigure(model, form, plane, "Seção com o plano de deformação"));
  }
  report.sections.push_back(std::move(section));
}

DesignCheckSummary SummariseDesignCheck(const Combinations& rows,
                                        const std::vector<std::optional<CombinationCheck>>& checks) {
  DesignCheckSummary summary;
  summary.rows = rows.size();
  for (size_t i = 0; i < rows.size() && i < checks.size(); ++i) {
    if (!checks[i]) continue;
    ++summary.checked;
    if (!checks[i]->verificado) ++summary.failing;
    const std::optional<double>& eta = checks[i]->utilizacao;
    if (eta && std::isfinite(*eta) &&
        (!summary.worst_utilisation || *eta > *summary.worst_utilisation)) {
      summary.worst_utilisation = eta;
      summary.worst_row = i;
    }
  }
  return summary;
}

void AddDesignCheck(ReportContent& report, const MainForm& form,
                    const std::vector<std::optional<CombinationCheck>>& checks, const TabRun& run) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kDesignCheckTitle};
  section.blocks.push_back(Inputs(DesignCheckSettingsLines(form, sep)));
  if (AddUnreported(section, run, form.LabelStatusVerif)) {
    report.sections.push_back(std::move(section));
    return;
  }

  const Combinations& rows = form.Combinacoes;
  const DesignCheckSummary summary = SummariseDesignCheck(rows, checks);
  std::vector<std::string> lines = {
      "Combinações: " + std::to_string(summary.rows) + ";  verificadas: " +
          std::to_string(summary.checked) + ";  não atendidas: " + std::to_string(summary.failing)};
  if (summary.worst_utilisation)
    lines.push_back("Maior utilização η = " + G5(*summary.worst_utilisation, sep) + " na linha " +
                    std::to_string(summary.worst_row + 1) + " (" + rows[summary.worst_row].nome +
                    ")");
  if (!form.LabelStatusVerif.empty()) lines.push_back(form.LabelStatusVerif);
  section.blocks.push_back(Paragraph{.lines = std::move(lines), .bold = true});

  section.blocks.push_back(CombinationTable(rows, checks, form.check_cracks_nbr_on, sep));
  report.sections.push_back(std::move(section));
}

namespace {

std::vector<std::string> DesignSettingsLines(const MainForm& form) {
  return {std::string("Elemento: ") + (form.ElementoViga ? "viga" : "pilar"),
          "Barras que variam: " + (form.EdtBarras.empty() ? std::string("todas") : form.EdtBarras),
          std::string("Barras: ") +
              (form.CheckBitolas ? "bitolas usuais da NBR 7480" : "áreas digitadas vezes k")};
}

Paragraph DesignSummary(const MainForm& form, const ReinforcementDesign& d, char sep) {
  std::vector<std::string> lines = {"k = " + G5(d.k, sep) + ";  As = " + G5(d.As, sep) +
                                    " cm² nas barras que variam;  ρ = As,total/Ac = " +
                                    G5(100 * d.rho, sep) + " %"};
  if (d.governing) {
    std::string line =
        (d.raised_to_minimum ? "Combinação mais solicitada: " : "Combinação determinante: ") +
        CombinationName(form.Combinacoes, *d.governing);
    if (d.eta) line += " (η = " + G5(*d.eta, sep) + ")";
    lines.push_back(line);
  }
  if (d.eta_real_bars)
    lines.push_back("Maior η com as bitolas escolhidas: " + G5(*d.eta_real_bars, sep));
  if (d.raised_to_minimum)
    lines.push_back("A tabela pede menos que o mínimo: k elevado ao mínimo.");
  if (!d.monotone)
    lines.push_back("O maior η não decresce sempre com k: o resultado veio de uma varredura.");
  return {.lines = std::move(lines), .bold = true};
}

Table DesignedBarsTable(const ReinforcementDesign& d, char sep) {
  Table table{.caption = "Barras que variam",
              .header = {"Barra", "As necessária (cm²)", "φ (mm)", "As adotada (cm²)"},
              .numeric = {true, true, true, true}};
  for (const DesignedBar& bar : d.bars)
    table.rows.push_back({std::to_string(bar.numero), G5(bar.As_nec, sep),
                          bar.phi ? G5(*bar.phi, sep) : "—", G5(bar.As, sep)});
  return table;
}

Table DesignLimitsTable(const ReinforcementDesign& d, char sep) {
  Table table{.caption = "Limites da NBR 6118",
              .header = {"Limite", "Item", "Regra", "Valor", "Limite", "Atende"},
              .numeric = {false, false, false, true, true, false}};
  for (const DesignLimit& limit : d.limits) {
    const std::string unit = limit.unidade.empty() ? "" : " " + limit.unidade;
    table.rows.push_back({limit.nome, limit.item, limit.regra, G5(limit.valor, sep) + unit,
                          (limit.minimo ? "≥ " : "≤ ") + G5(limit.limite, sep) + unit,
                          limit.atende ? "atende" : "não atende"});
    table.highlighted.push_back(!limit.atende);
  }
  return table;
}

}  // namespace

void AddReinforcementDesign(ReportContent& report, const MainForm& form,
                            const ReinforcementDesignTabRun& run) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kReinforcementDesignTitle};
  section.blocks.push_back(Inputs(DesignSettingsLines(form)));
  if (!AddUnreported(section, run, form.LabelStatusDimensionar)) {
    if (run.designed()) {
      section.blocks.push_back(DesignSummary(form, run.design, sep));
      section.blocks.push_back(DesignedBarsTable(run.design, sep));
    } else {
      section.blocks.push_back(Paragraph{.lines = {form.LabelStatusDimensionar}, .bold = true});
    }
    if (!run.design.limits.empty()) section.blocks.push_back(DesignLimitsTable(run.design, sep));
  }
  report.sections.push_back(std::move(section));
}

}  // namespace flexiscan::report
