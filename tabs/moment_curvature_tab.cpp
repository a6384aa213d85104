/*
 * Runs the moment-curvature calculation for one click and turns the curve into memo text, chart
 * points and a status label. ButGoMomCurvClick prepares the model through the axial limits stage,
 * computes the curve, then sends each point to AppendMomCurvLines and to the chart series.
 * MomCurvPointOfLine reads the same line layout the other way, from a memo line to its point, so
 * those two must change together.
 */
#include "tabs/moment_curvature_tab.h"

#include <cmath>

#include "model/number_text.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/status_texts.h"

namespace flexiscan {

void AppendMomCurvLines(const MomentCurvaturePoint& p, char sep, std::vector<std::string>& memo) {
  if (p.residual) memo.emplace_back(kMomCurvResidualLine);
  auto g6 = [sep](double value) { return FormatGeneral(value, 6, sep); };
  memo.push_back("Eps1=" + g6(p.Eps1) + "; Eps2=" + g6(p.Eps2) + "; força=" + g6(p.N) +
                 "; Curv.=" + g6(p.Curvatura) + "; Mxx = " + g6(p.MxxRot) +
                 "; Myy = " + g6(p.MyyRot));
}

std::optional<std::size_t> MomCurvPointOfLine(const MomentCurvatureCurve& curve, int line) {
  int next_line = 0;
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    if (curve.points[i].residual) ++next_line;
    if (next_line == line) return i;
    if (next_line > line) return std::nullopt;
    ++next_line;
  }
  return std::nullopt;
}

std::string MomCurvFinalStatus(const MomentCurvatureCurve& curve, char sep) {
  if (curve.end == CurveEnd::NdOutOfReach)
    return curve.points.empty() ? std::string(kStatusIdle) + kEmptyCurveNote : kStatusIdle;
  if (curve.end == CurveEnd::Cancelled) return kStatusCancelled;
  // The notes below quote the final curvature, so a value that is not finite has to leave here
  // with its own note.
  if (!std::isfinite(curve.end_Curvatura)) return std::string(kStatusIdle) + kMomCurvNoValueNote;
  return std::string(kStatusIdle) +
         (curve.end == CurveEnd::IterationCap ? kMomCurvCappedNote : kMomCurvNotFiniteNote) +
         FormatGeneral(curve.end_Curvatura, 6, sep) + ")";
}

MomentCurvatureTabRun ButGoMomCurvClick(SectionModel& m, const SectionForm& section,
                                        MomentCurvatureForm& form, AxialLimitsForm& limits,
                                        ChartForm& chart, const Repaint& repaint,
                                        const MomentCurvatureSettings& settings) {
  MomentCurvatureTabRun run;
  RunAxialLimitsStage(m, section, limits, form.EdtMomCurvNd, form.LabelStatusELS, &form.EdtAlfaELS);
  // Returning before the busy block leaves the memo and the chart series of the previous run in
  // place.
  if (!m.DadosCompletos) {
    run.refused = true;
    return run;
  }
  const char sep = section.DecimalSeparator;
  run.angle = m.Angulo;
  run.curve = WhileBusy(form.LabelStatusELS, repaint, [&] {
    chart.Serie1.clear();
    form.MemoELS.clear();
    chart.LabelChartX = kCurvatureAxisTitle;
    chart.LabelChartYSup = "Md";
    chart.LabelChartYInf = "(kN.cm)";
    form.ProgressBarELS = 0;
    MomentCurvatureCurve curve = ComputeMomentCurvature(m, settings);
    // The model keeps the turn of the diagram and the curvature where the curve ended.
    TurnForMomentCurvature(m);
    m.Curvatura = curve.end_Curvatura;
    for (const MomentCurvaturePoint& point : curve.points) {
      AppendMomCurvLines(point, sep, form.MemoELS);
      // The chart takes Mxx, while the memo line of the same point prints MxxRot and MyyRot.
      chart.Serie1.push_back({point.Curvatura, point.Mxx});
    }
    form.LabelStatusELS = MomCurvFinalStatus(curve, sep);
    if (repaint) repaint();
    return curve;
  });
  run.reported = !run.curve.points.empty();
  return run;
}

}  // namespace flexiscan
