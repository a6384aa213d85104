/*
 * Builds the calculation report as data: sections of paragraphs, tables and SVG figures, with
 * findings and shell commands alongside. NewReport() fills the header, the public Add functions
 * append a section each, and FinishReport() adds the appendix and puts the summary in front. They
 * share state through the ReportContent: AddSection() sets noise scales and the overview, the
 * analyses add findings and commands, and the summary is built from these. So NewReport() comes
 * first, AddSection() before the analyses that clean results by the scales, and FinishReport()
 * last. Numbers take the form's decimal separator; typed inputs are printed as typed.
 */
#include "report/report_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

#include "analysis/section_drawing.h"
#include "analysis/ultimate_strain_limits.h"
#include "geometry/geometry.h"
#include "io/combinations_csv.h"
#include "io/section_svg.h"
#include "io/sha256.h"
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

// Used both for the drawing's pixel size and for the rendering; the two must be the same width, or
// sizes given in pixels would come out at another scale.
constexpr int kSectionPictureWidth = 420;  // px

// The usual format of a number in the report: five digits, with the form's decimal separator.
std::string G5(double v, char sep) { return FormatGeneral(v, 5, sep); }

// A value that was not computed gives an empty cell, so that it cannot be read as a zero.
std::string OrBlank(const std::optional<double>& v, char sep) { return v ? G5(*v, sep) : ""; }

// Three states: yes, no, and blank for a requirement that was not evaluated.
std::string YesNo(const std::optional<bool>& v) { return v ? (*v ? "sim" : "não") : ""; }

// Angles of a sweep to 1e-9 of a turn: a step added up (9.99999999999998°) prints as 10°.
constexpr int kAngleDigits = 10;

// A result below kNoiseFraction of its scale is rounding noise: 0.
double Clean(double v, double scale) {
  // A scale of 0 switches the cleaning off and returns the value as it is, which CurveTable() uses
  // for curvatures. A NaN also passes through, as its comparison is false.
  return scale > 0 && std::abs(v) < kNoiseFraction * scale ? 0 : v;
}

// Crack widths to the thousandth of a millimetre, as they are judged.
std::string Millimetres(double wk, char sep) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", wk + 0.0);  // + 0.0: no "-0.000"
  std::string out = text;
  // snprintf writes a point, replaced here by the form's separator: 0.1996 becomes "0.200" and,
  // with a comma, "0,200".
  if (const auto dot = out.find('.'); dot != std::string::npos) out[dot] = sep;
  return out;
}

// No width is blank, while a width of zero prints as 0.000: the two mean different things in the
// tables.
std::string OrWidth(const std::optional<double>& wk, char sep) {
  return wk ? Millimetres(*wk, sep) : "";
}

std::string Verdict(bool passes) { return passes ? "atende" : "NÃO ATENDE"; }

// A word of a shell command line, quoted unless it is plainly safe as it stands.
std::string ShellWord(const std::string& word) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.,/=+:@%";
  // An empty word falls through to the quotes: bare, it would vanish from the command and shift
  // the arguments after it.
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
  // escaped quote and opens them again: it's becomes 'it'\''s'. ShellLines() relies on this form
  // when it splits the command.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `flexiscan-cli` with the project and the decimal separator the report was computed with,
// then `arguments`.
std::string CliCommand(const ReportContent& report, const MainForm& form,
                       const std::vector<std::string>& arguments) {
  // The options common to the analyses come before the subcommand, as in: flexiscan-cli
  // --decimal-comma --project viga.txt elu --nd 100. The separator has to be told, because the
  // numbers that follow are the texts typed in the form.
  std::string command = "flexiscan-cli";
  if (form.DecimalSeparator == ',') command += " --decimal-comma";
  // Without a project argument the option is left out.
  if (!report.project_argument.empty())
    command += " --project " + ShellWord(report.project_argument);
  for (const std::string& argument : arguments) command += " " + ShellWord(argument);
  return command;
}

// The common way to a drawing: `plane` adds a strain plane when given, and `crack_areas` the
// shaded areas of the NBR crack check. Vertices are numbered in each case, so that they can be
// matched with the table of coordinates.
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

// The same figure for callers that have the model and the form but not yet the drawable section.
Figure SectionFigure(const SectionModel& model, const MainForm& form,
                     const std::optional<StrainPlaneInput>& plane, std::string caption) {
  return SectionFigure(ReadDrawableSection(model, form), plane, std::move(caption));
}

// The height limit keeps a chart from taking most of a page; the layout narrows the picture in
// proportion when it would be taller.
Figure ChartFigure(const SvgChart& chart, std::string caption) {
  return {.svg = RenderSvg(chart), .caption = std::move(caption), .max_height_mm = 95};
}

// The three columns of a list of values.
Table ValuesTable(std::string caption) {
  // Rows added to this table must have three cells: name, formatted value and unit, the last one
  // empty for a plain number. The 120 mm is a wanted width, so that short lists under each other
  // line up.
  return {.caption = std::move(caption),
          .header = {"Grandeza", "Valor", "Unidade"},
          .numeric = {false, true, false},
          .width_mm = 120};
}

// The name of a typed caption "fck (MPa)" and its unit, "εsu (1/1000)" giving ‰.
std::pair<std::string, std::string> NameAndUnit(const std::string& caption) {
  // Searches from the end, so brackets earlier in the name stay in the name. An empty caption
  // leaves by the first test, before back() is called on it.
  const auto open = caption.rfind(" (");
  if (open == std::string::npos || caption.back() != ')') return {caption, ""};
  // The 3 takes off " (" and ")": "fck (MPa)" has 9 characters and the bracket's blank at 3, so 9
  // - 3 - 3 = 3 characters remain, "MPa".
  std::string unit = caption.substr(open + 2, caption.size() - open - 3);
  if (unit == "1/1000") unit = "‰";
  return {caption.substr(0, open), unit};
}

// A table of numbers: one row per point, every column right-aligned.
Table NumberTable(std::string caption, std::vector<std::string> header) {
  Table table{.caption = std::move(caption), .header = std::move(header)};
  // One flag per header cell. A caller with a text column clears its flag afterwards, as the crack
  // tables do for the names of the bars.
  table.numeric.assign(table.header.size(), true);
  return table;
}

// The first point of every span of kEnvelopeRowStep degrees, so that a fine sweep keeps the
// report short (the chart shows every point).
std::vector<EnvelopePoint> OneRowPerStep(const std::vector<EnvelopePoint>& points) {
  std::vector<EnvelopePoint> kept;
  // Starts below the span of any angle from 0 up, so the first point is kept.
  double last_span = -1;
  for (const EnvelopePoint& p : points) {
    // The tolerance keeps an angle that a sweep reaches as 29.999999999 in the span of 30°.
    const double span = std::floor(p.Angulo / kEnvelopeRowStep + 1e-9);
    // Compares only with the span before, so the points must come in order of angle. With a step
    // of 10 the angles 0, 4, 8, 12, 16 and 20 fall in spans 0, 0, 0, 1, 1 and 2, and 0, 12 and 20
    // are kept.
    if (span == last_span) continue;
    kept.push_back(p);
    last_span = span;
  }
  return kept;
}

Table EnvelopeTable(const std::vector<EnvelopePoint>& all, bool every_angle,
                    const NoiseScales& scales, char sep) {
  const std::vector<EnvelopePoint> points = every_angle ? all : OneRowPerStep(all);
  std::string caption = "Pontos da envoltória";
  // The note appears only when rows were left out, so a coarse sweep that loses nothing keeps the
  // plain caption.
  if (points.size() < all.size())
    caption += " (um a cada " + G5(kEnvelopeRowStep, sep) + "° dos " + std::to_string(all.size()) +
               " calculados, todos no gráfico)";
  Table table = NumberTable(caption, {"α (°)", "ε1 (‰)", "ε2 (‰)", "x/d ou x/h", "N (kN)",
                                      "Mxx (kN.cm)", "Myy (kN.cm)"});
  // Forces, moments and strains are cleaned by their own scale before formatting; the angle and
  // the relative depth are printed without cleaning.
  auto g5 = [sep](double v, double scale) { return G5(Clean(v, scale), sep); };
  for (const EnvelopePoint& p : points)
    table.rows.push_back({FormatGeneral(p.Angulo, kAngleDigits, sep), g5(p.Eps1, scales.strain),
                          g5(p.Eps2, scales.strain),
                          G5(p.RelativeDepth, sep) + (p.RupturaArmPas == 1 ? " (x/d)" : " (x/h)"),
                          g5(p.Forca, scales.force), g5(p.Mxx, scales.moment),
                          g5(p.Myy, scales.moment)});
  return table;
}

// The point of greatest moment of a curve that has points.
std::vector<MomentCurvaturePoint>::const_iterator PeakOf(
    const std::vector<MomentCurvaturePoint>& points) {
  // Compares magnitudes, so a curve of negative moments has its peak too; of equal ones the first
  // wins. An empty list gives end(), which must not be dereferenced.
  return std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return std::abs(a.MxxRot) < std::abs(b.MxxRot);
  });
}

// Every k-th point of a long curve, with its last and its peak, so that the table stays
// within a page or so (the chart shows every point).
std::vector<MomentCurvaturePoint> SomePoints(const std::vector<MomentCurvaturePoint>& all) {
  if (all.size() <= kCurveRows) return all;
  // Rounded up, so that the regular rows number kCurveRows at most. With 250 points and a limit of
  // 40 the step is 289 / 40 = 7, giving 36 rows (0, 7, ... 245); the last point and the peak add
  // up to two more.
  const size_t step = (all.size() + kCurveRows - 1) / kCurveRows;
  const auto peak = PeakOf(all);
  std::vector<MomentCurvaturePoint> kept;
  // One test for the three reasons to keep a point, so a peak that is also a regular or the last
  // point appears once and the order of the curve is kept.
  for (size_t i = 0; i < all.size(); ++i)
    if (i % step == 0 || i + 1 == all.size() || all.begin() + i == peak) kept.push_back(all[i]);
  return kept;
}

// The points with a residual moment perpendicular to the bending plane are marked "*".
Table CurveTable(const MomentCurvatureCurve& curve, bool every_point, const NoiseScales& scales,
                 char sep) {
  const std::vector<MomentCurvaturePoint> points =
      every_point ? curve.points : SomePoints(curve.points);
  std::string caption = "Pontos do diagrama";
  if (points.size() < curve.points.size())
    caption += " (" + std::to_string(points.size()) + " dos " +
               std::to_string(curve.points.size()) + " calculados, com o de maior momento; "
               "todos no gráfico)";
  // The first column has no title: it holds the "*" that the footnote in AddMomentCurvature()
  // explains.
  Table table = NumberTable(caption, {"", "ε1 (‰)", "ε2 (‰)", "N (kN)", "1/r (1/m)",
                                      "Mxx (kN.cm)", "Myy (kN.cm)"});
  auto g6 = [sep](double v, double scale) { return FormatGeneral(Clean(v, scale), 6, sep); };
  // The curvature gets scale 0, so it is not cleaned: small values are genuine there, and the
  // report carries no scale for them.
  for (const MomentCurvaturePoint& p : points)
    table.rows.push_back({p.residual ? "*" : "", g6(p.Eps1, scales.strain),
                          g6(p.Eps2, scales.strain), g6(p.N, scales.force), g6(p.Curvatura, 0),
                          g6(p.MxxRot, scales.moment), g6(p.MyyRot, scales.moment)});
  return table;
}

// Plain lines, not bold, so the layout does not treat them as the head of what follows.
Paragraph Inputs(std::vector<std::string> lines) { return {.lines = std::move(lines)}; }

// A run refused before anything ran, or one that found nothing: its status says why.
bool AddUnreported(Section& section, const TabRun& run, const std::string& status) {
  // Returns true when the run has no results to show; the caller must then leave out the tables
  // and figures that would read them. The prefix separates input that was refused from a run that
  // went through and found nothing.
  if (run.reported) return false;
  section.blocks.push_back(Paragraph{
      .lines = {run.refused ? "Dados recusados pela análise: " + status : status},
      .bold = true});
  return true;
}

// How the NBR crack check works it out, its formulas with the form's decimal separator.
Paragraph NbrCrackMethod(const NbrCrackCheck& c, char sep) {
  // The constants go through the same formatting as the results, so that 12.5 in a formula reads
  // 12,5 when the form uses a comma.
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
  // The formula of the cracking moment is explained only when the check has something to say about
  // it.
  if (c.Mr || c.fissura)
    lines.push_back("Momento de fissuração: Mr = α fctk,inf Ic/yt (NBR 6118, 17.3.1), Ic/yt da "
                    "seção bruta na direção do momento de serviço.");
  return Paragraph{.lines = std::move(lines)};
}

// A bar's verdict against the limit; a bar without a width says why.
std::string NbrBarVerdict(const NbrBarCrack& bar, const std::optional<double>& wk_lim) {
  // The order matters: a bar without a width gives its reason even when there is no limit, and a
  // width without a limit has no verdict. A width equal to the limit passes.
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
  // The name of the bar and the verdict are texts: as such they are left-aligned and may wrap.
  table.numeric.front() = table.numeric.back() = false;
  auto add = [&](const NbrBarCrack& bar, const char* kind) {
    // The check holds stresses in kN/cm², the formulas take MPa: 25 kN/cm² is printed as 250. An
    // absent stress stays absent and gives a blank cell.
    const std::optional<double> sigma_mpa =
        bar.sigma ? std::optional<double>(10 * *bar.sigma) : std::nullopt;
    table.rows.push_back({kind + std::to_string(bar.numero), G5(bar.phi, sep),
                          OrBlank(sigma_mpa, sep), G5(bar.Acr, sep), OrBlank(bar.rho_r, sep),
                          OrWidth(bar.wk1, sep), OrWidth(bar.wk2, sep), OrWidth(bar.wk, sep),
                          NbrBarVerdict(bar, c.wk_lim)});
    // The exact opposite of the "atende" test in NbrBarVerdict(), so that a row is coloured just
    // when its verdict says "NÃO ATENDE".
    table.highlighted.push_back(bar.wk && c.wk_lim && *bar.wk > *c.wk_lim);
  };
  for (const NbrBarCrack& bar : c.barras) add(bar, "barra ");
  for (const NbrBarCrack& bar : c.cabos) add(bar, "cabo ");
  return table;
}

// The section with each bar's Acr shaded, as the check took φ.
Figure NbrCrackFigure(const SectionModel& model, const MainForm& form, const NbrCrackCheck& c) {
  // The diameters are collected in the order of the check's own lists, bars and tendons apart, so
  // the shaded areas are those of the check and not of a diameter worked out anew.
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
  // Blocks are added in reading order, from the settings and the method to the results. The method
  // is printed even when the check was refused, followed then by the reason alone.
  section.blocks.push_back(Paragraph{.lines = {kNbrCracksHeading}, .bold = true});
  section.blocks.push_back(Inputs({NbrCrackSettingsLine(c.settings, sep)}));
  section.blocks.push_back(NbrCrackMethod(c, sep));
  if (c.fctm == 0) {  // refused before anything was computed
    section.blocks.push_back(Paragraph{.lines = {c.motivo}, .bold = true});
    return;
  }
  section.blocks.push_back(Inputs(NbrStageTwoLines(c, sep)));
  // The bars have stresses only when a cracked-section plane was found; without one the table is
  // left out, while the verdict lines still follow.
  if (c.Eps1) section.blocks.push_back(NbrCrackTable(c, sep));
  section.blocks.push_back(Paragraph{.lines = NbrCrackVerdictLines(c, sep), .bold = true});
  section.blocks.push_back(Inputs({NbrCrackingMomentLine(c, sep)}));
  section.blocks.push_back(NbrCrackFigure(model, form, c));
}

// The crack-width limit the ELS rows are judged by: the tab's, or with the NBR crack check
// the class's of Table 13.4 unless the tab's overrides it.
std::string CrackLimitText(const DesignCheckForm& form, char sep) {
  // The typed limit holds when the NBR check is off or the form overrides the class; its text is
  // printed as typed. DesignCheckArguments() uses the same condition for --wk-lim, so report and
  // command name the same source.
  if (!form.check_cracks_nbr_on || form.wk_lim_overrides_class)
    return "wk,lim = " + form.EdtWkLim + " mm";
  const NbrCrackForm& crack = form.check_cracks_nbr;
  const std::optional<double> limit = WkLimNbr(crack.caa, crack.protensao);
  // Some pairs of class and prestress level have no width limit, and the text then names the
  // requirements that stand in its place.
  if (!limit) return "sem wk,lim: exige ELS-F e ELS-D (NBR 6118, Tabela 13.4)";
  return "wk,lim = " + G5(*limit, sep) + " mm (NBR 6118, Tabela 13.4)";
}

// The mode of the ELU rows, what the ELS rows are judged by, and the axial limits.
std::vector<std::string> DesignCheckSettingsLines(const MainForm& form, char sep) {
  // One line for the mode, the crack limit and the extra requirements; a requirement that is
  // switched off is not mentioned.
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
  // These are the texts in the form, so they are the limits only if the form was filled by the
  // stage that computes them.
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
  // One flag for each of the 13 columns fixed above. Header and flags then grow together, to 18
  // columns or, with the NBR check, 19.
  table.numeric = {true, false, false, true, true, true, true, true, true, true, true, true, true};
  // The choice made here has to match the one that fills the width cells below, or the numbers
  // would stand under the wrong titles.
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
    // Null when the row was not checked or lies beyond the end of `checks`, as after a run that
    // stopped early.
    const CombinationCheck* c = i < checks.size() && checks[i] ? &*checks[i] : nullptr;
    if (c) {
      // The order is that of the header from η to ε2. Each value is optional, so a check that got
      // only part of the way leaves blanks.
      for (const auto* v : {&c->utilizacao, &c->NR, &c->MRxx, &c->MRyy, &c->Angulo, &c->Eps1,
                            &c->Eps2})
        cells.push_back(OrBlank(*v, sep));
      for (const auto* v : nbr ? std::vector{&c->wk_nbr, &c->wk_lim} : std::vector{&c->wk_max})
        cells.push_back(OrWidth(*v, sep));
      cells.push_back(YesNo(c->ELS_F));
      cells.push_back(YesNo(c->ELS_D));
      cells.push_back(c->verificado ? "sim" : "NÃO");
      cells.push_back(c->motivo);
    } else {
      // An unchecked row keeps its number, name and forces and gets blank cells up to the header's
      // length.
      cells.resize(table.header.size());
    }
    // An unchecked row is not coloured: it did not fail, it has no verdict.
    table.highlighted.push_back(c && !c->verificado);
    table.rows.push_back(std::move(cells));
  }
  return table;
}

// The command-line options of the NBR crack check's settings.
std::vector<std::string> NbrCrackArguments(const NbrCrackForm& crack) {
  // The names are looked up by the value of the enumerator, so the two name arrays must keep the
  // order of their enumerations.
  std::vector<std::string> arguments = {
      "--caa",    kExposureClassNames[static_cast<int>(crack.caa)],
      "--protensao", kPrestressLevelNames[static_cast<int>(crack.protensao)],
      "--alfa-e", crack.EdtAlfaE,
      "--eta1",   crack.EdtEta1};
  // The automatic shape has no name on the command line and is the default there by omission. The
  // list of names starts with the shape after it, hence the - 1: the enumerator of value 1 takes
  // the name at 0.
  if (crack.forma != SectionShape::Automatic)
    arguments.insert(arguments.end(),
                     {"--forma", kSectionShapeNames[static_cast<int>(crack.forma) - 1]});
  return arguments;
}

// The options of `verificar` that shaped the check: its table, mode, limit and requirements.
std::vector<std::string> DesignCheckArguments(const ReportContent& report, const MainForm& form) {
  // The subcommand must stay the first element: AddReinforcementDesign() takes this same list and
  // replaces front() with its own.
  std::vector<std::string> arguments = {"verificar", "--combinacoes", report.combinations_file,
                                        "--modo",
                                        form.ModoExcentricidade ? "excentricidade" : "n-constante"};
  // The limit is left out when the class decides it; passing the typed one would make the command
  // judge by a limit the report did not use.
  if (!form.check_cracks_nbr_on || form.wk_lim_overrides_class)
    arguments.insert(arguments.end(), {"--wk-lim", form.EdtWkLim});
  if (form.CheckExigirELSF) arguments.insert(arguments.end(), {"--exigir", "ELS-F"});
  if (form.CheckExigirELSD) arguments.insert(arguments.end(), {"--exigir", "ELS-D"});
  if (form.check_cracks_nbr_on)
    for (std::string& a : NbrCrackArguments(form.check_cracks_nbr)) arguments.push_back(a);
  return arguments;
}

}  // namespace

// The first section with exactly this title, or null. The pointer goes into `sections`, so adding
// or inserting a section may invalidate it.
const Section* ReportContent::Find(const std::string& wanted) const {
  for (const Section& section : sections)
    if (section.title == wanted) return &section;
  return nullptr;
}

std::string ProgramVersion() { return FLEXISCAN_VERSION; }

ReportContent NewReport(const ReportHeader& header) {
  ReportContent report;
  // Only the file name is kept, without its folder: it is what the page headers print and what the
  // commands use, to be run in the folder of the files.
  report.project_name = header.project_file.empty()
                            ? std::string(kNoProjectName)
                            : std::filesystem::path(header.project_file).filename().string();
  report.title = header.title;
  report.author = header.author;
  report.date = header.date;
  report.program = std::string(kProgramName) + " " + ProgramVersion();
  report.project_bytes = header.project_bytes;
  // Taken over the bytes handed in, not over a file read again, so the sum matches the text the
  // appendix prints or describes.
  report.project_sha256 = Sha256Hex(header.project_bytes);
  report.unsaved_changes = header.unsaved_changes;
  // Three cases: a named file is given by its name; unsaved work without a file gets the name
  // under which the reader is told to save the appendix; with neither, the argument stays empty
  // and the commands carry no --project.
  if (!header.project_file.empty())
    report.project_argument = report.project_name;
  else if (header.unsaved_changes)
    report.project_argument = kUnsavedProjectFile;
  report.combinations_file = header.combinations_file;
  return report;
}

// Two kinds of tables: one for each group of material fields, then the settings. The texts come
// from the same fill functions as the dialogs, so a value reads here as it does there.
void AddMaterials(ReportContent& report, const SectionModel& model, const MainForm& form) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kMaterialsTitle};

  const MaterialsFields materials = FillMaterials(model, sep);
  std::string box;
  Table* table = nullptr;
  std::vector<Table> tables;
  for (const MaterialsEdit& edit : kMaterialsEdits) {
    // A new table starts whenever the group changes, so the fields of a group must stand together
    // in the list, or the group would get two tables. The first field needs a group name: `box`
    // starts empty, and tables.back() needs a table.
    if (box != edit.box) {
      box = edit.box;
      tables.push_back(ValuesTable(box));
    }
    table = &tables.back();
    // The dialogs write name and unit in one caption; here they go to separate columns.
    auto [name, unit] = NameAndUnit(edit.caption);
    table->rows.push_back({name, materials.*edit.text, unit});
  }
  // The concrete diagram derived from fck.
  if (!tables.empty()) {
    // Relies on the concrete group being the first in the list of fields.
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
  // Added by hand because it is a choice between two texts, not a typed field of the list.
  criteria.rows.push_back({"Ruptura por tração",
                           model.RupturaTracao == 1 ? "na armadura passiva" : "no concreto", ""});
  section.blocks.push_back(std::move(criteria));
  report.sections.push_back(std::move(section));
}

namespace {

// A bold line, which the layout keeps with the start of the next block.
Paragraph Heading(std::string text) { return {.lines = {std::move(text)}, .bold = true}; }

Paragraph ConcreteLaw(const SectionModel& m, char sep) {
  // The model keeps design strengths in kN/cm² and fck in MPa. For fck = 30 and γc = 1.4, Fcd is
  // 2.1429 and prints as 21.429 MPa, and 0.85 of it as 18.214 MPa.
  const double fcd = 10 * m.Fcd;  // MPa
  return Inputs({
      "σc = σcd [1 − (1 − εc/εc2)^n] para 0 ≤ εc < εc2;  σc = σcd para εc2 ≤ εc ≤ εcu;  "
      "nenhuma resistência à tração.",
      "fcd = fck/γc = " + G5(m.Fck, sep) + "/" + G5(m.GamaC, sep) + " = " + G5(fcd, sep) +
          " MPa;  σcd = " + G5(0.85, sep) + " fcd = " + G5(0.85 * fcd, sep) + " MPa (" + G5(0.85, sep) + " para todo fck).",
      "εc2 = " + G5(m.EpsC2, sep) + " ‰;  εcu = " + G5(m.EpsCu, sep) + " ‰;  n = " +
          G5(m.ExpN, sep) + "  (de fck: até C50, 2 ‰, " + G5(3.5, sep) +
          " ‰ e 2; de C55 a C90, as expressões do item 8.2.10.1)."});
}

Paragraph PassiveSteelLaw(const SectionModel& m, char sep) {
  const double fyd = 10 * m.Fyd;  // MPa
  // Es goes from kN/cm² to GPa by / 100: 21000 prints as 210. The ultimate elongation is negative
  // in the model, where tension is negative, so its sign is turned for a positive elongation.
  return Inputs({
      "σs = Es εs, limitada a ±fyd (tração e compressão);  fyd = fyk/γs = " + G5(m.Fyk, sep) +
          "/" + G5(m.GamaS, sep) + " = " + G5(fyd, sep) + " MPa;  Es = " + G5(m.Es / 100, sep) +
          " GPa;  εyd = fyd/Es = " + G5(m.EpsYd, sep) + " ‰.",
      "Alongamento último εsu = " + G5(-m.EpsSu, sep) + " ‰, " +
          (m.RupturaTracao == 1
               ? "na barra passiva mais tracionada (ruptura por tração na armadura passiva; "
                 "profundidade relativa x/d)."
               : "na fibra de concreto mais tracionada (ruptura por tração no concreto; "
                 "profundidade relativa x/h).")});
}

Paragraph TendonLaw(const SectionModel& m, char sep) {
  // Strengths and strains of the tendons carry the minus sign of tension in the model, hence the
  // turned signs; the factor 10 gives MPa and / 100 gives GPa.
  return Inputs({
      "σp = Ep εp até fpyd; de (εpyd, fpyd) a (εpu, fptd) em linha reta, prolongada além de "
      "εpu;  εp = pré-alongamento do cabo + alongamento do plano na posição do cabo.",
      "fpyd = " + G5(-10 * m.Fpyd, sep) + " MPa;  fptd = " + G5(-10 * m.Fptd, sep) +
          " MPa;  Ep = " + G5(m.Ep / 100, sep) + " GPa;  εpyd = fpyd/Ep = " +
          G5(-m.EpsPyd, sep) + " ‰;  εpu = " + G5(-m.EpsPu, sep) + " ‰."});
}

std::vector<std::string> ServiceLines(const SectionModel& m, char sep) {
  // There may be no value for this fck; a dash then takes its place while the formula is still
  // printed.
  const std::optional<double> fctm = FctmELS(m.Fck);
  // States the simpler crack check of the service tab: one formula, wk,1. The NBR check, which
  // takes the smaller of two, has its own text in NbrCrackMethod().
  return {
      "fctm = " + G5(0.3, sep) + " fck^(2/3) = " + (fctm ? G5(10 * *fctm, sep) + " MPa" : std::string("—")) +
          " (NBR 6118, 8.2.5; a expressão até C50, usada para todo fck).",
      "wk,1 = φ/(" + G5(12.5, sep) +
          " η1) · σs/Es · 3 σs/fctm (NBR 6118, 17.3.3.2; φ em mm, tensões em MPa): η1 = " +
          G5(2.25, sep) + " nas barras passivas, φ da área de cada uma (φ = √(4 As/π)); nos cabos η1 = " +
          G5(m.EtaP1, sep) + ", o φ digitado, Ep e a variação de tensão Δσp a partir do "
          "pré-alongamento. Barras na zona comprimida: wk = 0.",
      "ELS-F (formação de fissuras): menor deformação da seção ≥ −" + G5(m.EpsilonELSF, sep) +
          " ‰;  ELS-D (descompressão): menor deformação ≥ 0 (NBR 6118, 3.2.2 e 3.2.5)."};
}

std::vector<std::string> ConventionLines(const SectionModel& m, char sep) {
  // The signs and axes stated here are those the tables follow, so a change of convention in the
  // analysis must be written here too. Steps and tolerances are read from the model, not repeated
  // as fixed text.
  return {
      "Compressão positiva, tração negativa (forças, tensões e deformações). Unidades: cm, cm², "
      "kN, kN.cm, deformações em ‰; resistências digitadas em MPa, módulos em GPa.",
      "Plano de deformação: a seção gira α graus no sentido anti-horário em torno do seu "
      "centroide; ε1 é a deformação da fibra mais alta da seção girada, ε2 a da mais baixa "
      "(α = 0: fibra de maior y no topo; α = 90: a de maior x). Mxx = Σ F·y e Myy = Σ F·x, em "
      "torno dos eixos pelo centroide da seção bruta, paralelos aos da digitação.",
      "Envoltória ELU: α de 0 a 360° em passos de " + G5(m.Alfa, sep) +
          "°; para cada α, o plano último cuja força normal é Nd, achado por secantes até que a "
          "deformação iterada varie menos de " + G5(m.EpsErroELU, sep) + " ‰.",
      "Momento-curvatura: cada curvatura em equilíbrio com N até variação de " +
          G5(m.EpsErroMomCurv, sep) + " ‰;  ELS: o plano que resiste a N, Mxx e Myy até a soma "
          "dos últimos passos ficar abaixo de " + G5(m.EpsErroELS, sep) +
          " ‰, com o resíduo conferido (" + G5(1e-4, sep) + " Nmax).",
      "Integração das tensões do concreto exata, em forma fechada, sobre o polígono (sem "
      "faixas nem fibras); armaduras pontuais."};
}

std::vector<std::string> LimitationLines(char sep) {
  // These lines are what the conclusion in the summary points to by the title of this section, so
  // they limit what "ATENDE" covers.
  return {
      "Não verificados: esbeltez e efeitos de segunda ordem, excentricidades mínimas e "
      "acidentais, cisalhamento e torção, detalhamento (cobrimento, espaçamento, ancoragem), "
      "fluência e retração.",
      "Simplificações: αc = " + G5(0.85, sep) + " para todo fck (a NBR 6118:2014 o reduz acima de C50); fctm "
      "da expressão até C50 na abertura de fissuras da aba de serviço; só a primeira das duas "
      "expressões de wk (a verificação de fissuração NBR 6118 usa as duas)."};
}

}  // namespace

// The text follows the model and the options in use: coefficients come from the model, and the law
// of the tendons is given only when the section has active reinforcement switched on.
void AddMethod(ReportContent& report, const SectionModel& model, const MainForm& form) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kMethodTitle};
  section.blocks.push_back(Heading("Concreto: diagrama parábola-retângulo (NBR 6118, 8.2.10.1)"));
  section.blocks.push_back(ConcreteLaw(model, sep));
  section.blocks.push_back(
      Heading("Armadura passiva: diagrama elastoplástico perfeito (NBR 6118, 8.3.6)"));
  section.blocks.push_back(PassiveSteelLaw(model, sep));
  if (form.CheckBoxArmadAtiv) {
    section.blocks.push_back(Heading("Armadura ativa: diagrama bilinear (NBR 6118, 8.4.5)"));
    section.blocks.push_back(TendonLaw(model, sep));
  }
  section.blocks.push_back(Heading("Serviço: fissuração, formação de fissuras e descompressão"));
  section.blocks.push_back(Inputs(ServiceLines(model, sep)));
  section.blocks.push_back(Heading("Convenções, unidades e critérios de parada"));
  section.blocks.push_back(Inputs(ConventionLines(model, sep)));
  section.blocks.push_back(Heading("O que o programa não verifica ou simplifica"));
  section.blocks.push_back(Inputs(LimitationLines(sep)));
  report.sections.push_back(std::move(section));
}

void AddSection(ReportContent& report, const SectionModel& model, const MainForm& form) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kSectionTitle};
  // The drawing must be the first block: the overview for the summary copies
  // section.blocks.front() and takes it to be a Figure.
  section.blocks.push_back(SectionFigure(model, form, std::nullopt,
                                         "Seção como digitada (coordenadas em cm)"));

  // `rows` is the index of the last row to print, that one included, and the grid's own size
  // bounds it as well. Cells are copied as typed, empty ones too, so an unfinished row shows as it
  // is.
  auto grid_table = [](const Grid& grid, int rows, std::string caption) {
    Table table{.caption = std::move(caption)};
    for (int col = 0; col < grid.ColCount(); ++col) {
      std::string title = grid.Cell(col, kTitleRow);
      // The grid's titles write per mille as "%o"; the first one in a title becomes the proper
      // sign.
      if (const auto at = title.find("%o"); at != std::string::npos) title.replace(at, 2, "‰");
      table.header.push_back(std::move(title));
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
  const BoundingBox box = drawable.Bounds();
  // The scales by which results count as rounding noise. A section of 20 x 50 cm with Nmax = 2000
  // and Nmin = -400 kN gives a length of 50, a force of 2000 and a moment of 100000 kN.cm. They
  // come from the model's limits, so these have to be computed before this call.
  report.scales.length = std::max(box.Width(), box.Height());
  report.scales.force = std::max(std::abs(model.Nmax), std::abs(model.Nmin));
  report.scales.moment = report.scales.force * report.scales.length;
  if (drawable.has_area) {
    const AreaAndCentroid gross = AreaCentroide(drawable.polygon);
    // The absolute value keeps the printed area positive whatever the sign AreaCentroide()
    // returns.
    properties.rows.push_back({"Área", G5(std::abs(gross.area), sep), "cm²"});
    // A centroid at the origin may come out as 1e-15; measured against the size of the section it
    // prints as 0.
    properties.rows.push_back({"xcg", G5(Clean(gross.x, report.scales.length), sep), "cm"});
    properties.rows.push_back({"ycg", G5(Clean(gross.y, report.scales.length), sep), "cm"});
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
  // The summary's drawing and limits, small enough to leave the page to the results.
  Table limits = ValuesTable("Seção");
  // Picks rows by their printed names, so renaming one above would drop it from the summary.
  // "Área" is missing when the polygon has no area.
  for (const auto& row : properties.rows)
    if (row[0] == "Área" || row[0] == "Nmax" || row[0] == "Nmin") limits.rows.push_back(row);
  // Copied while the drawing is still in `section`, which is moved into the report at the end.
  report.overview = {section.blocks.front(), std::move(limits)};
  // Changes the copy only: the drawing in this section keeps its own height limit.
  std::get<Figure>(report.overview.front()).max_height_mm = 45;
  section.blocks.push_back(std::move(properties));
  // A section that cannot be analysed is still drawn and listed, with the reason below its
  // properties.
  if (!drawable.refusal.empty())
    section.blocks.push_back(Paragraph{.lines = {drawable.refusal}, .bold = true});
  report.sections.push_back(std::move(section));
}

void AddSectionWithUltimateLimits(ReportContent& report, const SectionModel& model,
                                  const MainForm& form) {
  // Works on copies: the stage writes its limits and its status into them, and the caller's model
  // and form stay as they were.
  SectionModel limits_model = model;
  MainForm limits_form = form;
  limits_form.EdtELUNd = "0";  // the limits, never a refusal of the tab's Nd
  RunAxialLimitsStage(limits_model, limits_form, limits_form, limits_form.EdtELUNd,
                      limits_form.LabelStatusELU);
  // Called with the copies, since these hold the fresh limits for the tables and the noise scales.
  AddSection(report, limits_model, limits_form);
}

namespace {

// The envelope's line as the chart draws it: a point closer than kChartResolution of the
// envelope's size to the last one drawn is left out, which no printer can show, so that a
// fine sweep keeps the PDF small (the table and the JSON keep every point).
std::vector<ChartPoint> ChartEnvelope(const std::vector<EnvelopePoint>& points) {
  constexpr double kChartResolution = 1e-3;  // about 0.1 mm on the page
  double size = 0;
  // The size is the largest moment about either axis, so the resolution follows the chart's extent
  // and not the units.
  for (const EnvelopePoint& p : points) size = std::max({size, std::abs(p.Mxx), std::abs(p.Myy)});
  std::vector<ChartPoint> line;
  for (size_t i = 0; i < points.size(); ++i) {
    const ChartPoint point{points[i].Mxx, points[i].Myy};
    const bool last = i + 1 == points.size();
    // The distance is taken to the last point kept, not to the neighbour, so a row of tiny steps
    // adds up until one is drawn. With a largest moment of 10000 kN.cm, points closer than 10 are
    // skipped. The first and the last point always stay, so the line keeps its two ends.
    if (!line.empty() && !last &&
        std::hypot(point.x - line.back().x, point.y - line.back().y) < kChartResolution * size)
      continue;
    line.push_back(point);
  }
  return line;
}

// Why an envelope has fewer points than angles, or stopped early; "" when it did neither.
std::string EnvelopeNote(const UltimateTabRun& run) {
  // A cancelled run gives this note alone, even when some angles before it did not converge.
  if (run.cancelled) return "Cálculo cancelado: a envoltória vai até o último ângulo calculado.";
  if (run.unconverged_angles == 1) return "Um ângulo sem convergência: não tem ponto.";
  if (run.unconverged_angles > 1)
    return std::to_string(run.unconverged_angles) + " ângulos sem convergência: não têm ponto.";
  return "";
}

// Why a curve ended before Nd went out of reach; "" when it did not.
std::string CurveNote(const MomentCurvatureCurve& curve, char sep) {
  // The curvature at the end may be infinite or not a number; the text then leaves the place out.
  const std::string at = std::isfinite(curve.end_Curvatura)
                             ? " em 1/r = " + FormatGeneral(curve.end_Curvatura, 6, sep) + " 1/m"
                             : "";
  switch (curve.end) {
    case CurveEnd::NdOutOfReach: return "";
    case CurveEnd::IterationCap: return "Curva interrompida" + at + ": a iteração não convergiu.";
    case CurveEnd::NotFinite: return "Curva interrompida" + at + ": resultado sem valor numérico.";
    case CurveEnd::Cancelled: return "Cálculo cancelado: a curva vai até o último ponto achado.";
  }
  // Reached only by a value outside the enumeration; without it the function could end with no
  // return value.
  return "";
}

// The point of greatest moment on the curve, as the summary states it.
std::string CurvePeak(const MomentCurvatureCurve& curve, char sep) {
  // Needs a curve with at least one point, as `peak` is dereferenced. The peak is chosen by
  // magnitude but printed with its sign.
  const auto peak = PeakOf(curve.points);
  return "maior momento " + G5(peak->MxxRot, sep) + " kN.cm em 1/r = " +
         FormatGeneral(peak->Curvatura, 6, sep) + " 1/m (" + std::to_string(curve.points.size()) +
         " pontos)";
}

// A refused run, or one that found nothing, for the summary: its status says why.
Finding Unreported(const char* analysis, const std::string& status, bool judged) {
  Finding finding{.analysis = analysis, .result = status};
  // When the analysis counts towards the conclusion, having no result is a failure. Otherwise
  // `passes` stays empty, and the summary shows a dash and leaves the finding out of the verdict.
  if (judged) finding.passes = false;
  return finding;
}

// The plane the service search reports, with how it was found.
Table ServicePlaneTable(const ServiceSearch& search, const NoiseScales& scales, char sep) {
  Table table = ValuesTable("Plano de deformação de serviço");
  // Replaces the rows only; caption, header and widths stay those of ValuesTable().
  table.rows = {{"ε1", G5(Clean(search.Eps1, scales.strain), sep), "‰"},
                {"ε2", G5(Clean(search.Eps2, scales.strain), sep), "‰"},
                {"α", G5(search.Angulo, sep), "°"},
                {"Curvatura 1/r", FormatGeneral(search.Curvatura, 6, sep), "1/m"},
                {"Iterações", std::to_string(search.Iteracoes), ""}};
  return table;
}

// σ and wk,1 of every bar and tendon, as the service check works them out.
Table ServiceCrackTable(const SectionModel& model, const CrackReport& cracks, char sep) {
  Table table = NumberTable("Tensões e abertura de fissuras wk,1 (compressão positiva; nos cabos, "
                            "a variação Δσp a partir da protensão)",
                            {"armadura", "σ (kN/cm²)", "wk,1 (mm)"});
  table.numeric.front() = false;
  // Stresses are cleaned against the design strength of their own material, since a bar near the
  // neutral axis may carry a tiny residue. Rows are numbered from 1 in the order of the lists.
  auto add = [&](const std::vector<CrackWidth>& widths, const char* kind, double strength) {
    for (size_t i = 0; i < widths.size(); ++i)
      table.rows.push_back({kind + std::to_string(i + 1),
                            FormatGeneral(Clean(widths[i].stress, strength), 6, sep),
                            Millimetres(widths[i].width, sep)});
  };
  add(cracks.bars, "Barra ", std::abs(model.Fyd));
  add(cracks.tendons, "Cabo ", std::abs(model.Fptd));
  return table;
}

// ELS-F and ELS-D: the smallest strain of the section against each limit.
Table ServiceStatesTable(const SectionModel& model, const CrackReport& cracks,
                         const NoiseScales& scales, char sep) {
  Table table{.caption = "Formação de fissuras e descompressão",
              .header = {"Estado-limite", "Menor deformação (‰)", "Limite (‰)", "Resultado"},
              .numeric = {false, true, true, false},
              .width_mm = 150};
  const std::string smallest = G5(Clean(cracks.Eps2, scales.strain), sep);
  auto verdict = [](bool ok) { return ok ? std::string("atendido") : "NÃO ATENDIDO"; };
  // The verdicts are those the check reached on its own values, not a comparison of the printed,
  // cleaned strain. The limit of ELS-F is a tensile strain, hence the minus sign.
  table.rows = {{"ELS-F", smallest, "≥ " + G5(-model.EpsilonELSF, sep),
                 verdict(cracks.formation_ok)},
                {"ELS-D", smallest, "≥ 0", verdict(cracks.decompression_ok)}};
  return table;
}

double LargestWidth(const CrackReport& cracks) {
  // A section without reinforcement, or with no cracked bar, gives 0.
  double largest = 0;
  for (const auto* list : {&cracks.bars, &cracks.tendons})
    for (const CrackWidth& w : *list) largest = std::max(largest, w.width);
  return largest;
}

Finding ServiceFinding(const ServiceTabRun& run, bool with_nbr_cracks, char sep) {
  Finding finding{.analysis = "ELS"};
  // The result line states ELS-F and ELS-D but sets no verdict by them, as this run does not say
  // whether they are required.
  const CrackReport& c = run.cracks;
  finding.result = "wk,1 máx = " + Millimetres(LargestWidth(c), sep) + " mm;  ELS-F " +
                   (c.formation_ok ? "atendido" : "não atendido") + ";  ELS-D " +
                   (c.decompression_ok ? "atendido" : "não atendido");
  if (with_nbr_cracks && run.cracks_nbr.wk_max)
    finding.result += ";  wk,NBR = " + Millimetres(*run.cracks_nbr.wk_max, sep) + " mm";
  // The verdict comes from the NBR check when it was asked for and reached one; otherwise it stays
  // empty and the summary shows a dash.
  if (with_nbr_cracks && run.cracks_nbr.atende) finding.passes = *run.cracks_nbr.atende;
  // Comes last so that it prevails: a plane beyond the ultimate limits fails even when the crack
  // widths pass.
  if (run.alem_do_elu) {
    finding.result += ";  além dos limites últimos";
    finding.passes = false;
  }
  return finding;
}

}  // namespace

// The chart, the table and the verdict come from one run; `every_angle` affects only the table.
// The form supplies the inputs as typed, for the text and for the command.
void AddUltimate(ReportContent& report, const MainForm& form, const UltimateTabRun& run,
                 bool every_angle) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kUltimateTitle};
  section.blocks.push_back(Inputs({"Nd = " + form.EdtELUNd + " kN;  Md,xx = " + form.EdtELUMxx +
                                   " kN.cm;  Md,yy = " + form.EdtELUMyy + " kN.cm",
                                   "Nmax = " + form.EdtNmax + " kN;  Nmin = " + form.EdtNmin +
                                       " kN"}));
  // Recorded before the outcome is known, so a refused analysis can be repeated too, and commands
  // and findings keep the same order.
  report.commands.push_back(CliCommand(report, form,
                         {"elu", "--nd", form.EdtELUNd, "--mxx", form.EdtELUMxx, "--myy",
                          form.EdtELUMyy}));
  if (AddUnreported(section, run, form.LabelStatusELU)) {
    report.findings.push_back(Unreported("ELU", form.LabelStatusELU, true));
  } else {
    section.blocks.push_back(
        ChartFigure(EnvelopePicture(ChartEnvelope(run.points), {run.design_moments}, sep),
                    "Envoltória de momentos resistentes em Nd = " + form.EdtELUNd +
                        " kN (linha) e ponto de cálculo (quadrado)"));
    section.blocks.push_back(EnvelopeTable(run.points, every_angle, report.scales, sep));
    std::vector<std::string> notes;
    // The design point's verdict first, then the note on missing angles, in one bold paragraph;
    // with neither, no empty paragraph is added.
    if (run.design_point) notes.push_back(DesignPointText(*run.design_point, sep));
    if (const std::string note = EnvelopeNote(run); !note.empty()) notes.push_back(note);
    if (!notes.empty()) section.blocks.push_back(Paragraph{.lines = notes, .bold = true});
    Finding finding{.analysis = "ELU"};
    finding.result = run.design_point ? DesignPointText(*run.design_point, sep)
                                      : std::to_string(run.points.size()) + " pontos";
    // Without a design point there is nothing to judge: the finding counts the points and has no
    // verdict.
    if (run.design_point) finding.passes = run.design_point->verificado;
    // Overrides a design point that passed: an envelope cut short does not support the conclusion.
    if (run.cancelled) finding.passes = false;
    report.findings.push_back(finding);
  }
  report.sections.push_back(std::move(section));
}

// A diagram is information, not a check, so its finding has no verdict, and a refused run does not
// turn the conclusion of the report into a failure.
void AddMomentCurvature(ReportContent& report, const MainForm& form,
                        const MomentCurvatureTabRun& run, bool every_point) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kMomentCurvatureTitle};
  section.blocks.push_back(Inputs({"N = " + form.EdtMomCurvNd + " kN;  α = " + form.EdtAlfaELS +
                                   "°", "Nmax = " + form.EdtNmax + " kN;  Nmin = " +
                                            form.EdtNmin + " kN"}));
  report.commands.push_back(CliCommand(report, form, {"momcurv", "--nd", form.EdtMomCurvNd}));
  if (AddUnreported(section, run, form.LabelStatusELS)) {
    report.findings.push_back(Unreported("Momento-curvatura", form.LabelStatusELS, false));
  } else {
    std::vector<ChartPoint> curve;
    for (const MomentCurvaturePoint& p : run.curve.points) curve.push_back({p.Curvatura, p.Mxx});
    section.blocks.push_back(
        ChartFigure(MomentCurvaturePicture(curve, sep),
                    "Diagrama momento-curvatura em N = " + form.EdtMomCurvNd + " kN"));
    section.blocks.push_back(CurveTable(run.curve, every_point, report.scales, sep));
    // Explains the stars of CurveTable(); the test runs over the full curve, before any thinning.
    const bool residual = std::any_of(run.curve.points.begin(), run.curve.points.end(),
                                      [](const MomentCurvaturePoint& p) { return p.residual; });
    std::vector<std::string> notes;
    if (residual) notes.push_back("* " + std::string(kMomCurvResidualLine));
    if (const std::string note = CurveNote(run.curve, sep); !note.empty()) notes.push_back(note);
    if (!notes.empty()) section.blocks.push_back(Inputs(std::move(notes)));
    // CurvePeak() needs a point, so it is called only in this branch, for a run that reported a
    // curve.
    report.findings.push_back({.analysis = "Momento-curvatura", .result = CurvePeak(run.curve, sep)});
  }
  report.sections.push_back(std::move(section));
}

// Three outcomes: refused input ends the section at once; a search that found no plane states how
// far it went; a plane gives the tables and the drawing. After the last two the NBR check follows
// if it was asked for, as it brings results of its own.
void AddService(ReportContent& report, const SectionModel& model, const MainForm& form,
                const ServiceTabRun& run, bool with_nbr_cracks) {
  const char sep = form.DecimalSeparator;
  Section section{.title = kServiceTitle};
  section.blocks.push_back(Inputs({"N = " + form.EdtELSNd + " kN;  Mxx = " + form.EdtELSMxx +
                                   " kN.cm;  Myy = " + form.EdtELSMyy + " kN.cm"}));
  // Built as a list because the options of the NBR check are added only when it took part; the
  // command then repeats just what this section shows.
  std::vector<std::string> arguments = {"els", "--n", form.EdtELSNd, "--mxx", form.EdtELSMxx,
                                        "--myy", form.EdtELSMyy};
  if (with_nbr_cracks) {
    arguments.push_back("--fissuracao-nbr");
    for (std::string& a : NbrCrackArguments(form.service_cracks_nbr)) arguments.push_back(a);
  }
  report.commands.push_back(CliCommand(report, form, arguments));
  if (run.refused) {
    AddUnreported(section, run, form.LabelStatusProcurar2);
    // Counts as a failure in the conclusion: a service state that was not evaluated cannot be
    // taken as met.
    report.findings.push_back(Unreported("ELS", form.LabelStatusProcurar2, true));
    report.sections.push_back(std::move(section));
    return;
  }
  if (run.reported) {
    section.blocks.push_back(ServicePlaneTable(run.search, report.scales, sep));
    // A section without reinforcement has no table of bars, but its limit states are still judged
    // by the strains of the concrete.
    if (!run.cracks.bars.empty() || !run.cracks.tendons.empty())
      section.blocks.push_back(ServiceCrackTable(model, run.cracks, sep));
    section.blocks.push_back(ServiceStatesTable(model, run.cracks, report.scales, sep));
    if (run.alem_do_elu)
      section.blocks.push_back(Paragraph{.lines = {kBeyondUltimateLimits}, .bold = true});
    const StrainPlaneInput plane{run.search.Angulo, run.search.Eps1, run.search.Eps2};
    section.blocks.push_back(SectionFigure(model, form, plane, "Seção com o plano de serviço"));
    report.findings.push_back(ServiceFinding(run, with_nbr_cracks, sep));
  } else {
    // The sentence serves the section and the summary alike, so that both give the same reason and
    // number of iterations.
    const std::string why =
        "Nenhum plano de deformação foi achado para estas solicitações (busca interrompida "
        "após " + std::to_string(run.search.Iteracoes) + " iterações).";
    section.blocks.push_back(Paragraph{.lines = {why}, .bold = true});
    report.findings.push_back(Unreported("ELS", why, true));
  }
  if (with_nbr_cracks) AddNbrCracks(section, model, form, run.cracks_nbr);
  report.sections.push_back(std::move(section));
}

// The reverse of the other analyses: the strain plane is the input and the forces are the result.
// It is not judged, so its finding has no verdict, even when the plane lies beyond the ultimate
// limits and the section says so.
void AddStrainState(ReportContent& report, const SectionModel& model, const MainForm& form,
                    const StrainStateRun& run) {
  Section section{.title = kStrainStateTitle};
  section.blocks.push_back(Inputs({"ε1 = " + form.EdtProcEps1 + " ‰;  ε2 = " + form.EdtProcEps2 +
                                   " ‰;  α = " + form.EdtProcAlfa + "°"}));
  report.commands.push_back(CliCommand(report, form,
                  {"solicitacoes", "--eps1", form.EdtProcEps1, "--eps2", form.EdtProcEps2,
                   "--alfa", form.EdtProcAlfa}));
  if (AddUnreported(section, run, form.LabelStatusELU)) {
    report.findings.push_back(Unreported("Estado de deformação", form.LabelStatusELU, false));
  } else {
    const char sep = form.DecimalSeparator;
    const NoiseScales& scales = report.scales;
    Table forces = ValuesTable("Resultantes do plano");
    forces.rows = {{"N", G5(Clean(run.Forca, scales.force), sep), "kN"},
                   {"Mxx", G5(Clean(run.Mxx, scales.moment), sep), "kN.cm"},
                   {"Myy", G5(Clean(run.Myy, scales.moment), sep), "kN.cm"},
                   {"Ângulo do vetor momento", G5(run.AnguloMomento, sep), "°"}};
    section.blocks.push_back(std::move(forces));
    if (run.alem_do_elu)
      section.blocks.push_back(Paragraph{.lines = {kBeyondUltimateLimits}, .bold = true});
    // The drawing takes the plane from the run and not from the texts of the form, so it shows
    // what was computed.
    const StrainPlaneInput plane{run.Angulo, run.Eps1, run.Eps2};
    section.blocks.push_back(SectionFigure(model, form, plane, "Seção com o plano de deformação"));
    report.findings.push_back(
        {.analysis = "Estado de deformação",
         .result = "N = " + G5(Clean(run.Forca, scales.force), sep) + " kN;  Mxx = " +
                   G5(Clean(run.Mxx, scales.moment), sep) + " kN.cm;  Myy = " +
                   G5(Clean(run.Myy, scales.moment), sep) + " kN.cm"});
  }
  report.sections.push_back(std::move(section));
}

DesignCheckSummary SummariseDesignCheck(const Combinations& rows,
                                        const std::vector<std::optional<CombinationCheck>>& checks) {
  DesignCheckSummary summary;
  summary.rows = rows.size();
  // The two lists go by position and may differ in length; rows without a check count in `rows`
  // but not in `checked` or `failing`.
  for (size_t i = 0; i < rows.size() && i < checks.size(); ++i) {
    if (!checks[i]) continue;
    ++summary.checked;
    if (!checks[i]->verificado) ++summary.failing;
    const std::optional<double>& eta = checks[i]->utilizacao;
    // A utilisation that is absent or infinite is no candidate for the largest, though its row may
    // still count as failing. The strict > keeps the first of equal rows. For 0.8, 1.2, infinity
    // and 1.2 the result is 1.2 in the row of index 1.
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
  report.commands.push_back(CliCommand(report, form, DesignCheckArguments(report, form)));
  if (AddUnreported(section, run, form.LabelStatusVerif)) {
    report.findings.push_back(Unreported("Verificação", form.LabelStatusVerif, true));
    report.sections.push_back(std::move(section));
    return;
  }

  const Combinations& rows = form.Combinacoes;
  // Counts and largest utilisation are worked out once and serve the lines of the section and the
  // finding.
  const DesignCheckSummary summary = SummariseDesignCheck(rows, checks);
  std::vector<std::string> lines = {
      "Combinações: " + std::to_string(summary.rows) + ";  verificadas: " +
          std::to_string(summary.checked) + ";  não atendidas: " + std::to_string(summary.failing)};
  if (summary.worst_utilisation)
    lines.push_back("Maior utilização η = " + G5(*summary.worst_utilisation, sep) + " na linha " +
                    std::to_string(summary.worst_row + 1) + " (" + rows[summary.worst_row].nome +
                    ")");
  section.blocks.push_back(Paragraph{.lines = lines, .bold = true});
  Finding finding{.analysis = "Verificação", .result = lines.front()};
  // The second line exists only when there is a largest utilisation, so the condition guards the
  // access to lines[1].
  if (summary.worst_utilisation) finding.result += ";  " + lines[1];
  // A pass needs each combination checked as well as none failing: with 10 rows, 7 checked and 0
  // failing, the verdict is a failure.
  finding.passes = summary.failing == 0 && summary.checked == summary.rows;
  report.findings.push_back(finding);

  section.blocks.push_back(CombinationTable(rows, checks, form.check_cracks_nbr_on, sep));
  report.sections.push_back(std::move(section));
}

namespace {

std::vector<std::string> DesignSettingsLines(const MainForm& form) {
  // An empty list of bars means that all of them vary; the command leaves out --barras in the same
  // case.
  return {std::string("Elemento: ") + (form.ElementoViga ? "viga" : "pilar"),
          "Barras que variam: " + (form.EdtBarras.empty() ? std::string("todas") : form.EdtBarras),
          std::string("Barras: ") +
              (form.CheckBitolas ? "bitolas usuais da NBR 7480" : "áreas digitadas vezes k")};
}

Paragraph DesignSummary(const MainForm& form, const ReinforcementDesign& d, char sep) {
  // The first line must stay the one with k and As: AddReinforcementDesign() uses it as the result
  // in the summary. The ratio is a fraction in the design and is printed in per cent, 0.015 as
  // 1.5.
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
  // Present when the areas were replaced by real bar sizes: the utilisation changes with them and
  // is given apart from the one for k.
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
  // A bar without a chosen diameter, as when the typed areas are scaled by k, shows a dash; its
  // adopted area is still printed.
  for (const DesignedBar& bar : d.bars)
    table.rows.push_back({std::to_string(bar.numero), G5(bar.As_nec, sep),
                          bar.phi ? G5(*bar.phi, sep) : "—", G5(bar.As, sep)});
  return table;
}

Table DesignLimitsTable(const ReinforcementDesign& d, char sep) {
  Table table{.caption = "Limites da NBR 6118",
              .header = {"Limite", "Item", "Regra", "Valor", "Limite", "Atende"},
              .numeric = {false, false, false, true, true, false}};
  // `minimo` says which way the limit works and picks the sign in front of it. The unit, if there
  // is one, goes with both numbers, because the limits in one table have different units.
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
  std::vector<std::string> arguments = DesignCheckArguments(report, form);
  // The design takes the same table and criteria as the check, so it borrows the check's arguments
  // and changes the subcommand, which is the first of them.
  arguments.front() = "dimensionar";
  arguments.insert(arguments.end(), {"--elemento", form.ElementoViga ? "viga" : "pilar"});
  if (!form.EdtBarras.empty()) arguments.insert(arguments.end(), {"--barras", form.EdtBarras});
  if (form.CheckBitolas) arguments.push_back("--bitolas");
  report.commands.push_back(CliCommand(report, form, arguments));
  // Starts as a failure with the status of the tab, which is what stays when the run was refused
  // or found no design; only a finished design replaces both.
  Finding finding{.analysis = "Dimensionamento", .result = form.LabelStatusDimensionar,
                  .passes = false};
  if (!AddUnreported(section, run, form.LabelStatusDimensionar)) {
    if (run.designed()) {
      const Paragraph summary = DesignSummary(form, run.design, sep);
      section.blocks.push_back(summary);
      section.blocks.push_back(DesignedBarsTable(run.design, sep));
      finding.result = summary.lines.front();
      // A design passes in the summary when each limit checked is met, not merely because bars
      // were found.
      finding.passes = std::all_of(run.design.limits.begin(), run.design.limits.end(),
                                   [](const DesignLimit& limit) { return limit.atende; });
    } else {
      section.blocks.push_back(Paragraph{.lines = {form.LabelStatusDimensionar}, .bold = true});
    }
    // Outside the test for a finished design: limits that were worked out are shown even when no
    // solution was found, as they may tell why.
    if (!run.design.limits.empty()) section.blocks.push_back(DesignLimitsTable(run.design, sep));
  }
  report.findings.push_back(finding);
  report.sections.push_back(std::move(section));
}

}  // namespace flexiscan::report

namespace flexiscan::report {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An end of line at the end of the text adds no empty line, but blank lines inside are kept:
  // "a", "", "b" come from "a\n\nb\n". A carriage return before the line end is dropped.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A command line in lines that fit the page, each but the last ending in the shell's " \\",
// so that it can be copied from the PDF as it is.
std::vector<std::string> ShellLines(const std::string& command) {
  constexpr std::size_t kWidth = 96;  // characters of the code font across the page
  // The words, split at the blanks outside quotes (a quoted file name may hold blanks).
  std::vector<std::string> words = {""};
  // A quote after a backslash outside quotes is a plain character and does not switch the state.
  // In 'it'\''s' the quotes open, close, skip the escaped one, open and close again, so a blank
  // after it splits and one within does not.
  bool quoted = false, escaped = false;
  for (const char c : command) {
    if (c == '\'' && !escaped) quoted = !quoted;
    escaped = c == '\\' && !quoted;
    if (c == ' ' && !quoted)
      words.emplace_back();
    else
      words.back() += c;
  }
  std::vector<std::string> lines = {words.front()};
  for (std::size_t i = 1; i < words.size(); ++i) {
    // Counts the blank before the word and the two characters of a possible " \\". A line of 80
    // takes a word of 13 (80 + 1 + 13 + 2 = 96) but not one of 14. A longer word gets a line of
    // its own and is not cut, since a break inside it would change the command.
    if (lines.back().size() + 1 + words[i].size() + 2 > kWidth) {
      lines.back() += " \\";
      // The indent shows the continuation; the shell ignores the extra blanks.
      lines.push_back("    " + words[i]);
    } else {
      lines.back() += " " + words[i];
    }
  }
  return lines;
}

Table FindingsTable(const std::vector<Finding>& findings) {
  Table table{.caption = "Resultados determinantes",
              .header = {"Análise", "Resultado", "Verificação"},
              .numeric = {false, false, false}};
  for (const Finding& f : findings) {
    table.rows.push_back({f.analysis, f.result, f.passes ? Verdict(*f.passes) : "—"});
    // Compared with false on purpose: an empty optional is not equal to false, so a finding
    // without a verdict is not coloured, as !f.passes would make it.
    table.highlighted.push_back(f.passes == false);
  }
  return table;
}

// "ATENDE" when every verdict of the report passes, empty when nothing was judged.
std::optional<bool> Overall(const std::vector<Finding>& findings) {
  std::optional<bool> overall;
  for (const Finding& f : findings)
    if (f.passes) overall = overall.value_or(true) && *f.passes;
  return overall;
}

Section SummarySection(const ReportContent& report) {
  // Starts from the overview that AddSection() left in the report, so the page opens with the
  // small drawing and the limits.
  Section summary{.title = kSummaryTitle, .blocks = report.overview, .page_break_after = true};
  if (!report.findings.empty()) summary.blocks.push_back(FindingsTable(report.findings));
  // Without a judged finding there is no conclusion at all, rather than one that passes by
  // default.
  if (const std::optional<bool> overall = Overall(report.findings))
    summary.blocks.push_back(Paragraph{
        .lines = {std::string("Conclusão: ") + (*overall ? "ATENDE" : "NÃO ATENDE") +
                  " (nas verificações acima; ver o que o programa não verifica em " +
                  kMethodTitle + ")"},
        .bold = true});
  if (report.commands.empty()) return summary;
  std::string where = "Para reproduzir as análises, na ordem da tabela, na pasta dos arquivos";
  // When the project exists in no file, or the file lacks the latest changes, the commands would
  // run on something else; the reader is told to save the printed text under the name the commands
  // use.
  if (report.project_argument == kUnsavedProjectFile || report.unsaved_changes)
    where += " (o texto do projeto está no apêndice: grave-o como " +
             (report.project_argument.empty() ? std::string(kUnsavedProjectFile)
                                              : report.project_argument) + ")";
  summary.blocks.push_back(Paragraph{.lines = {where + ":"}});
  std::vector<std::string> commands;
  // The commands form one code paragraph, each broken into lines that fit, in the order in which
  // the analyses were added.
  for (const std::string& command : report.commands)
    for (std::string& line : ShellLines(command)) commands.push_back(std::move(line));
  summary.blocks.push_back(Paragraph{.lines = std::move(commands), .code = true});
  return summary;
}

// The project's text, or what it holds when it is too long to print.
std::vector<Block> ProjectAppendix(const ReportContent& report, const SectionModel& model,
                                   const MainForm& form) {
  const char sep = form.DecimalSeparator;
  const std::string name =
      report.project_argument.empty() ? kUnsavedProjectFile : report.project_argument;
  std::vector<Block> blocks = {Paragraph{
      .lines = {"Arquivo de projeto " + name + " (" + std::to_string(report.project_bytes.size()) +
                " bytes; SHA-256 " + report.project_sha256 + ")"},
      .bold = true}};
  // Both limits must hold: many vertices or many bytes alone are enough to print the description
  // instead of the text.
  if (form.SpnPolyg <= kLargestPrintedPolygon &&
      report.project_bytes.size() <= kLargestPrintedInput) {
    blocks.push_back(Paragraph{.lines = Lines(report.project_bytes), .code = true});
    return blocks;
  }
  // The description is meant to identify the file: the counts and the box can be compared with it,
  // and the sum in the heading settles it.
  const DrawableSection drawable = ReadDrawableSection(model, form);
  const BoundingBox box = drawable.PolygonBounds();
  std::vector<std::string> lines = {
      "Longo demais para imprimir: o polígono tem " + std::to_string(drawable.VertexCount()) +
          " vértices, na caixa x de " + G5(box.min_x, sep) + " a " + G5(box.max_x, sep) +
          " cm, y de " + G5(box.min_y, sep) + " a " + G5(box.max_y, sep) + " cm;  " +
          std::to_string(drawable.bars.size()) + " barras;  " +
          std::to_string(drawable.tendons.size()) + " cabos."};
  if (drawable.has_area)
    lines.push_back("Área = " + G5(std::abs(AreaCentroide(drawable.polygon).area), sep) +
                    " cm². O arquivo que tiver o SHA-256 acima é o desta análise.");
  blocks.push_back(Paragraph{.lines = std::move(lines)});
  return blocks;
}

// The table the design check and the design read, as its CSV.
std::vector<Block> CombinationsAppendix(const ReportContent& report, const MainForm& form) {
  // Written anew from the rows of the form, with its separator. Size and sum in the heading are
  // those of this text, the same that is printed below.
  const std::string csv = WriteCombinationsCsv(form.Combinacoes, form.DecimalSeparator == ',');
  std::vector<Block> blocks = {Paragraph{
      .lines = {"Combinações " + report.combinations_file + " (" + std::to_string(csv.size()) +
                " bytes; SHA-256 " + Sha256Hex(csv) + ")"},
      .bold = true}};
  // Over the limit, only the heading and the number of combinations are given.
  if (csv.size() <= kLargestPrintedInput)
    blocks.push_back(Paragraph{.lines = Lines(csv), .code = true});
  else
    blocks.push_back(Paragraph{.lines = {"Longa demais para imprimir: " +
                                         std::to_string(form.Combinacoes.size()) +
                                         " combinações."}});
  return blocks;
}

}  // namespace

void FinishReport(ReportContent& report, const SectionModel& model, const MainForm& form) {
  // Built first, while the report holds just the sections of the analyses; the appendix itself
  // reads the bytes and the sum set by NewReport().
  Section appendix{.title = kAppendixTitle, .blocks = ProjectAppendix(report, model, form)};
  // The table of combinations belongs in the appendix when the check or the design has a section,
  // even one that only states a refusal.
  if (report.Find(kDesignCheckTitle) || report.Find(kReinforcementDesignTitle))
    for (Block& block : CombinationsAppendix(report, form)) appendix.blocks.push_back(block);
  // Set on the last section before the appendix is appended, so that the appendix starts on a new
  // page.
  if (!report.sections.empty()) report.sections.back().page_break_after = true;
  report.sections.push_back(std::move(appendix));
  // The summary comes last in time and first in place: it reads the findings, commands and
  // overview left by the calls before. Calling this function twice would add a second summary and
  // appendix.
  report.sections.insert(report.sections.begin(), SummarySection(report));
}

}  // namespace flexiscan::report
