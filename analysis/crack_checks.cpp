/*
 * Turns a strain plane into crack widths and two strain verdicts, then into the lines of the
 * printed report. Tension is negative throughout. The caller first gets fctm from FctmELS and
 * turns the section to the plane's angle; CheckCracks then fills the report and CrackReportLines
 * formats it, reading the reinforcement flags again, so both need the same model.
 */
#include "analysis/crack_checks.h"

#include <cmath>

#include "geometry/geometry.h"
#include "mechanics/laws.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// 12.5 × η1 with the bond coefficient η1 = 2.25 of ribbed bars.
constexpr double kBarBondDivisor = 28.125;
// The tendon counterpart without its bond coefficient, which the model supplies as EtaP1.
constexpr double kTendonBondFactor = 12.5;

// wk = φ / bond × σ / E × 3σ / fctm, in the order of the hand calculation.
double CrackWidthOf(double diameter, double bond_divisor, double stress, double modulus,
                    double fctm) {
  // The stress enters twice, so its sign is lost and callers must zero the width of compressed
  // steel themselves. For 16 mm, 20 kN/cm², E = 21000 and fctm = 0.29 the width is about 0.112 mm.
  double w = diameter / bond_divisor;
  w = stress * w / modulus;
  return stress * (3 * w) / fctm;
}

}  // namespace

// With the short pi of the report.
double BarDiameter(double area) {
  // The negated test also stops NaN before the logarithm.
  if (!(area > 0)) return 0;
  // Half the logarithm is a square root, and the 10 turns cm into mm: 2 cm² gives about 16 mm.
  return 10 * std::exp(0.5 * std::log(4 * area / kShortPi));
}

std::optional<double> FctmELS(double Fck) {
  if (!(Fck > 0) || !std::isfinite(Fck)) return std::nullopt;
  // The factor 0.03 includes the change from MPa to kN/cm²: an Fck of 30 gives about 0.29.
  return 0.03 * std::exp(0.666667 * std::log(Fck));
}

std::vector<CrackWidth> BarCrackWidths(const SectionModel& m, const TurnedView& t,
                                       PlaneStrains plane, double fctm) {
  const PreparedSection s = PreparedOf(m);
  std::vector<CrackWidth> widths;
  widths.reserve(t.bars.size());
  for (size_t i = 0; i < t.bars.size(); ++i) {
    const ReinforcementState bar = BarState(s, t, plane, i);
    // Index i pairs the turned bar with its typed area, so both lists must keep the same order.
    double width = CrackWidthOf(BarDiameter(m.AsPas[i]), kBarBondDivisor, bar.stress, m.Es, fctm);
    if (bar.strain > 0) width = 0;  // a compressed bar does not crack
    widths.push_back({bar.stress, width});
  }
  return widths;
}

std::vector<CrackWidth> TendonCrackWidths(const SectionModel& m, const TurnedView& t,
                                          PlaneStrains plane, double fctm) {
  const PreparedSection s = PreparedOf(m);
  std::vector<CrackWidth> widths;
  widths.reserve(t.tendons.size());
  for (size_t i = 0; i < t.tendons.size(); ++i) {
    const ReinforcementState tendon = TendonState(s, t, plane, i);
    // Only the change from the prestressed state opens a crack.
    const double change = tendon.stress - TensaoArmAtiv(s.prestrains[i], s.tendon_steel);
    // The diameter is read from the model, not derived from the area as for bars. EtaP1 is part of
    // the divisor and must not be zero.
    double width = CrackWidthOf(m.PhiAtiv[i], kTendonBondFactor * m.EtaP1, change, m.Ep, fctm);
    // The test looks at the plane alone: a tendon in the compressed zone is closed even
    // when its prestrain keeps it in tension.
    if (tendon.strain > 0) width = 0;
    widths.push_back({change, width});
  }
  return widths;
}

CrackReport CheckCracks(const SectionModel& m, const TurnedView& turned, PlaneStrains plane,
                        double fctm) {
  CrackReport report;
  if (m.UsaArmPas) report.bars = BarCrackWidths(m, turned, plane, fctm);
  if (m.UsaArmAtiv) report.tendons = TendonCrackWidths(m, turned, plane, fctm);
  report.Eps2 = plane.Eps2;
  // With EpsilonELSF = 0.1, an Eps2 of -0.08 meets this check but fails decompression, which
  // allows no tension at all.
  report.formation_ok = plane.Eps2 >= -m.EpsilonELSF;
  report.decompression_ok = plane.Eps2 >= 0;
  return report;
}

std::vector<std::string> CrackReportLines(const SectionModel& m, const CrackReport& report,
                                          char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  auto g6 = [sep](double v) { return FormatGeneral(v, 6, sep); };
  std::vector<std::string> lines;
  auto add_widths = [&](const std::vector<CrackWidth>& widths) {
    for (size_t i = 0; i < widths.size(); ++i)
      lines.push_back("   Barra nr.: " + std::to_string(i + 1) + "; Tensao (KN/cm²): " +
                      g6(widths[i].stress) + "; wk,1 (mm) : " + g6(widths[i].width));
  };

  lines.insert(lines.end(), {"", "ESTADO-LIMITE DE SERVIÇO: ABERTURA DE FISSURAS", ""});
  // The flag decides, not the list: reinforcement switched on without bars prints its heading
  // alone.
  if (m.UsaArmPas) {
    lines.push_back("   Abertura de fissuras na armadura passiva:");
    add_widths(report.bars);
  } else {
    lines.push_back("   Nao ha armadura passiva para calculo da abertura de fissura");
  }
  if (m.UsaArmAtiv) {
    lines.insert(lines.end(), {"", "   Abertura de fissuras na armadura ativa:"});
    add_widths(report.tendons);
  } else {
    lines.push_back("   Nao ha armadura ativa para calculo da abertura de fissura");
  }

  const std::string smallest = "Menor deformacao que ocorre na secao = " + g5(report.Eps2);
  // The printed bound repeats the one CheckCracks compares with, so the two must change together.
  lines.insert(lines.end(), {"", "", "ESTADO-LIMITE DE FORMACAO DE FISSURAS", smallest,
                             "Menor deformacao permitida = " + g5(-m.EpsilonELSF),
                             report.formation_ok ? "ELS-F: ATENDIDA." : "ELS-F: NAO ATENDIDA."});
  lines.insert(lines.end(),
               {"", "", "ESTADO-LIMITE DE DESCOMPRESSAO", smallest, "Menor deformacao permitida = 0",
                report.decompression_ok ? "ELS-D: ATENDIDA." : "ELS-D: NAO ATENDIDA.", ""});
  return lines;
}

}  // namespace flexiscan
