// The values of the materials and the settings that the program accepts, stated once in the
// model's units. The project file checks them on the numbers it reads, the dialogs on the typed
// numbers converted to the model's units, so whatever a dialog accepts is saved to a file that
// opens again. Each side phrases its own messages.
#pragma once

#include <array>
#include <cstddef>

#include "model/section_model.h"

namespace flexiscan {

// Which side of zero a value must lie on. Checked before the range, so that a zero or a wrong
// sign gets its own message.
enum class SignRule { Any, Positive, Negative, NotNegative };

// One member of the model, its bounds and how its dialog shows it.
struct FieldRule {
  double SectionModel::*member;
  const char* caption;  // as the file's messages name it
  SignRule sign;
  double lowest, highest;  // inclusive, in the model's unit
  const char* unit;        // the model's unit, "" for a pure number
  // The dialog: the number typed is in `typed_unit`, and the model holds
  // typed × to_model_factor / to_model_divisor (both exact, as the dialog has always converted).
  const char* typed_unit;
  double to_model_factor = 1, to_model_divisor = 1;
};

// Per mille. Ten per cent of elongation lies beyond the design limit of any reinforcement
// (10 here; 0.9 εuk, 22.5 to 67.5 for the usual steel classes, elsewhere); further out the planes
// of the ultimate analysis stretch the tendons far along their extrapolated law (εsu -1E300 gave
// Nmin = -1.2E300 kN).
inline constexpr double kLargestStrain = 100;

// Outside its row a value makes a law or a derived value non-finite or meaningless (the figures
// beside the rows were measured with the analyses), while every value a designer could type
// stays inside with a wide margin. With these bounds every derived value is finite and bounded:
// Fcd ≤ 26 and Fyd ≤ 2000 kN/cm², |EpsYd| ≤ 20000 and |EpsPyd| < 100 per mille, and by form B
// EpsC2 ≤ 2.9, EpsCu ≤ 3.5, ExpN ≤ 2. The model holds the steel strengths and strain limits of
// the tendons and the passive steel's strain limit negative, as tensions; the user types them
// positive. The project file holds the rows' members on its lines 2 to 17, in the rows' order.
inline constexpr std::array<FieldRule, 16> kFieldRules = {{
    // Form B keeps its formulas above 90, where h⁴ grows again: at 130 εcu and n reach the
    // 3.5 and 2 of fck ≤ 50, beyond they exceed every diagram of the law (fck 200: εcu 54,
    // n 36) until the concrete integrals fail (fck 1000: forces of 1E178; 10000: NaN). Below
    // 1 MPa the service search fails or stops far beyond crushing (0.1 MPa: 104 ‰), and the
    // crack widths divide by an fctm near zero. (Leaving the dialog's edit caps it at 90.)
    {&SectionModel::Fck, "fck", SignRule::Positive, 1, 130, "MPa", "MPa"},
    // Partial factors: 1 to 2 in practice, 0.85 undoes the factor on fcd; at 1E-300 the
    // forces reach 1E303.
    {&SectionModel::GamaC, "γc", SignRule::Positive, 0.5, 10, "", ""},
    // A negative strength turns the law around (tension under compression); 0 leaves the bars
    // without strength, which the law handles; 10000 MPa is beyond any steel or fibre bar.
    {&SectionModel::Fyk, "fyk", SignRule::NotNegative, 0, 10000, "MPa", "MPa"},
    {&SectionModel::GamaS, "γs", SignRule::Positive, 0.5, 10, "", ""},
    // 1 to 1000 GPa: every reinforcing material lies between (steel 200, glass fibre 40).
    {&SectionModel::Es, "Es", SignRule::Positive, 100, 100000, "kN/cm²", "GPa", 100},
    // The tension limit: 0 or a compression leaves the ultimate analysis without its pivot.
    {&SectionModel::EpsSu, "εsu", SignRule::Negative, -kLargestStrain, 0, "‰", "‰", -1},
    // 10000 MPa at most, like fyk; typed in MPa, held in kN/cm².
    {&SectionModel::Fpyd, "fpyd", SignRule::Negative, -1000, 0, "kN/cm²", "MPa", 1, -10},
    {&SectionModel::Fptd, "fptd", SignRule::Negative, -1000, 0, "kN/cm²", "MPa", 1, -10},
    {&SectionModel::Ep, "Ep", SignRule::Positive, 100, 100000, "kN/cm²", "GPa", 100},
    // Further limited by the tendon law, below.
    {&SectionModel::EpsPu, "εpu", SignRule::Negative, -kLargestStrain, 0, "‰", "‰", -1},
    // The bond coefficient divides the tendons' crack widths (1 to 2.25 in practice); 0 made
    // them infinite, a negative one negative.
    {&SectionModel::EtaP1, "η1", SignRule::Positive, 0.1, 10, "", ""},
    // The sweep takes 360 / Alfa angles: 0.001 already gives 360001 of them; a step beyond
    // a whole turn means nothing, and a huge one overflows the progress bar.
    {&SectionModel::Alfa, "o incremento angular", SignRule::Positive, 0.001, 360, "graus",
     "graus"},
    // Strain differences of successive iterates. Below 1E-8 the searches only report that
    // they did not converge; at 0.1 the moment-curvature forces missed Nd by 59 % and at
    // 1 the ultimate ones by 20 %, so 0.01 (a thousand times the default) is the ceiling.
    {&SectionModel::EpsErroELU, "o critério de parada do ELU", SignRule::Positive, 0, 0.01, "‰",
     "‰"},
    {&SectionModel::EpsErroMomCurv, "o critério de parada do Momento-Curvatura",
     SignRule::Positive, 0, 0.01, "‰", "‰"},
    {&SectionModel::EpsErroELS, "o critério de parada do ELS", SignRule::Positive, 0, 0.01, "‰",
     "‰"},
    // Compared with the bottom strain of the service plane; negative asks for compression.
    {&SectionModel::EpsilonELSF, "εELS-F", SignRule::Any, -kLargestStrain, kLargestStrain, "‰",
     "‰"},
}};

// The index of the row of `member`, found while compiling: a member without a row does not
// compile.
consteval size_t FieldIndexOf(double SectionModel::*member) {
  for (size_t i = 0; i < kFieldRules.size(); ++i)
    if (kFieldRules[i].member == member) return i;
  throw "no rule for this member";
}

consteval const FieldRule& FieldRuleOf(double SectionModel::*member) {
  return kFieldRules[FieldIndexOf(member)];
}

enum class FieldBreach { None, Sign, Range };

// Whether `value`, in the model's unit, keeps the rule. NaN is out of every range.
FieldBreach CheckField(const FieldRule& rule, double value);

// The conversions of the dialogs: a typed number to the model's unit and back.
double ToModelUnit(const FieldRule& rule, double typed);
double ToTypedUnit(const FieldRule& rule, double value);

// The tendon law runs from (EpsPyd, Fpyd) to (EpsPu, Fptd) and divides by EpsPu - EpsPyd.
// Beyond the rows of its four values it needs a yield strain within the largest strain, a
// limit strain beyond it, and a hardening branch no steeper than the elastic one (close to
// EpsPyd it would give stresses without bound).
enum class TendonLawBreach { None, YieldStrainTooLarge, LimitNotBeyondYield, BranchTooSteep };

// Per mille, negative: Fpyd / Ep × 1000, as the derived EpsPyd.
double TendonYieldStrain(double Fpyd, double Ep);
// The largest EpsPu whose branch from fpyd to fptd is no steeper than Ep.
double SteepestTendonLimit(double Fpyd, double Fptd, double Ep);
// Only the first rule, which needs no EpsPu.
bool TendonYieldStrainAllowed(double Fpyd, double Ep);
TendonLawBreach CheckTendonLaw(double Fpyd, double Fptd, double Ep, double EpsPu);

}  // namespace flexiscan
