/*
 * Computes the ultimate envelope at the design axial force and fills the memo, the chart and the
 * design point's verdict. After the angular step and the axial limits are accepted, the old report
 * is cleared and the sweep feeds each point it finds through an observer to the memo, the chart
 * series and the run. The design moments are read and judged once the sweep is over, and the model
 * is then left in the state of the sweep's end. A cancelled sweep keeps its points and still
 * counts as reported if it has one.
 */
#include "tabs/ultimate_tab.h"

#include <cmath>

#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/status_texts.h"

namespace flexiscan {

bool RefuseAngularStep(SectionModel& m, std::string& status_label, char decimal_separator) {
  const char* message = nullptr;
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(m.Alfa > 0)) {
    message = kAlfaNotPositive;
  } else if (!(360.0 + m.Alfa > 360.0)) {
    // A positive step can still vanish in rounding: doubles near 360 lie about 5.7e-14 apart, so
    // 360 + 1e-14 is 360 again and the angle would stop advancing.
    message = kAlfaTooSmall;
  } else {
    return false;
  }
  status_label = message + FormatGeneral(m.Alfa, 8, decimal_separator);
  m.DadosCompletos = false;
  return true;
}

namespace {

// Runs only after the input is accepted, so a refused run leaves the previous memo and chart
// standing. The design point's label and flags are reset here because a cancelled or empty sweep
// does not set them again.
void StartReport(UltimateForm& form, ChartForm& chart) {
  chart.Serie1.clear();
  chart.SeriePonto.clear();
  chart.SerieResistente.clear();
  chart.PontoFora = false;
  form.MemoELU.clear();
  form.ProgressBarELU = 0;
  form.LabelPontoCalculo.clear();
  form.PontoCalculoDentro = false;
  chart.LabelChartX = "Md,xx (kN cm)";
  chart.LabelChartYSup = "Md,yy";
  chart.LabelChartYInf = "(kN.cm)";
}

// The model keeps the turn and the tension pivot of the last angle, and the angle advanced
// past 360, as the sweep leaves them.
void KeepSweepEnd(SectionModel& m, const EnvelopeSummary& summary) {
  // With no angle swept there is no end state to keep, and the model stays as it was.
  if (summary.angles == 0) return;
  TurnWorkingSection(m, summary.last_angle);
  m.AlturaUtil = summary.AlturaUtil;
  m.RupturaArmPas = summary.RupturaArmPas;
  m.Angulo = summary.advanced_angle;
}

// Throws ConversionError for a field that is no number; Myy is read first, so it is the one
// complained of when both are bad.
ChartPoint DesignPoint(const UltimateForm& form, char sep) {
  const double myy = ParseNumber(form.EdtELUMyy, sep);
  const double mxx = ParseNumber(form.EdtELUMxx, sep);
  return {mxx, myy};
}

// Takes the axial force from the model, not from the form, so the point is judged at the same Nd
// that the axial limits stage accepted.
CombinationCheck CheckDesignPoint(const SectionModel& m, ChartPoint moments) {
  const Combination row{.nome = "", .tipo = CombinationType::ELU, .N = m.Nd, .Mxx = moments.x,
                        .Myy = moments.y};
  return CheckUltimateCombination(m, AxialLimitsOf(m, m.EpsSu), row, UltimateMode::ConstantN);
}

}  // namespace

std::string EnvelopeMemoLine(const EnvelopePoint& p, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  // The label names the depth that x is divided by: x/d when RupturaArmPas is 1, x/h for any other
  // value.
  return "Angulo=" + FormatGeneral(p.Angulo, 15, sep) + "; Eps1=" + g5(p.Eps1) +
         "; Eps2=" + g5(p.Eps2) + (p.RupturaArmPas == 1 ? "; x/d=" : "; x/h=") +
         g5(p.RelativeDepth) + "; força=" + g5(p.Forca) + "; Mxx = " + g5(p.Mxx) +
         "; Myy = " + g5(p.Myy);
}

std::string DesignPointText(const CombinationCheck& check, char sep) {
  const char* where = check.verificado ? "dentro da envoltória" : "fora da envoltória";
  // The optional ratio must be tested before it is read; without it the line gives the verdict and
  // the reason instead of a number.
  if (check.utilizacao)
    return "Ponto de cálculo: η = " + FormatGeneral(*check.utilizacao, 5, sep) + ", " + where;
  return std::string("Ponto de cálculo: ") + where + " (η indefinido: " + check.motivo + ")";
}

std::string FinalStatusELU(int unconverged) {
  if (unconverged == 0) return kStatusIdle;
  return std::string(kStatusIdle) + " (" + std::to_string(unconverged) +
         (unconverged == 1 ? kUnconvergedAngleNote : kUnconvergedAnglesNote);
}

UltimateTabRun ButGoELU(SectionModel& m, const SectionForm& section, UltimateForm& form,
                        ChartForm& chart, const Repaint& repaint, std::stop_token stop) {
  UltimateTabRun run;
  run.refused = true;
  const char sep = section.DecimalSeparator;
  if (RefuseAngularStep(m, form.LabelStatusELU, sep)) return run;
  RunAxialLimitsStage(m, section, form, form.EdtELUNd, form.LabelStatusELU);
  // The stage reports refusal by leaving DadosCompletos false, with the reason already in the
  // status label.
  if (!m.DadosCompletos) return run;
  run.refused = false;

  WhileBusy(form.LabelStatusELU, repaint, [&] {
    StartReport(form, chart);
    EnvelopeObserver observer;
    observer.point_found = [&](const EnvelopePoint& point) {
      form.MemoELU.push_back(EnvelopeMemoLine(point, sep));
      chart.Serie1.push_back({point.Mxx, point.Myy});
      run.points.push_back(point);
    };
    observer.angle_done = [&](double angle) {
      // Truncated to whole percent: 45 degrees gives 12.5 and shows 12.
      form.ProgressBarELU = static_cast<int>(std::trunc(angle * 100 / 360));
      if (repaint) repaint();
    };
    const EnvelopeSummary summary = SweepEnvelope(m, observer, 0, stop);
    // Parsed after the sweep, so a bad moment raises its error with the memo and the envelope
    // series already filled; WhileBusy then sets the label back to idle.
    const ChartPoint design_point = DesignPoint(form, sep);
    run.design_moments = design_point;
    // A partial envelope cannot tell inside from outside, so a cancelled or empty sweep leaves the
    // verdict unset.
    if (!summary.cancelled && summary.points > 0) {
      run.design_point = CheckDesignPoint(m, design_point);
      form.LabelPontoCalculo = DesignPointText(*run.design_point, sep);
      form.PontoCalculoDentro = run.design_point->verificado;
      chart.PontoFora = !run.design_point->verificado;
    }
    KeepSweepEnd(m, summary);
    run.unconverged_angles = summary.unconverged;
    run.cancelled = summary.cancelled;
    // The point is plotted even when it was not judged.
    chart.SeriePonto.push_back(design_point);
    form.LabelStatusELU =
        summary.cancelled ? std::string(kStatusCancelled) : FinalStatusELU(summary.unconverged);
    // The note claims that no plane meets Nd, which holds only if no angle gave up its search.
    if (!summary.cancelled && summary.points == 0 && summary.unconverged == 0)
      form.LabelStatusELU += kEmptyEnvelopeNote;
    if (repaint) repaint();
  });
  // An envelope without a single point is no result.
  run.reported = !run.points.empty();
  return run;
}

}  // namespace flexiscan
