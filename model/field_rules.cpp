/*
 * Judges single values and the tendon law as a whole, and converts between typed and model units.
 * Nothing here keeps state or throws; a breach comes back as an enum value. Tendon strains are
 * negative, so "further out" means a smaller number.
 */
#include "model/field_rules.h"

#include <cmath>

namespace flexiscan {

FieldBreach CheckField(const FieldRule& rule, double value) {
  const bool sign_kept = rule.sign == SignRule::Any ||
                         (rule.sign == SignRule::Positive && value > 0) ||
                         (rule.sign == SignRule::Negative && value < 0) ||
                         (rule.sign == SignRule::NotNegative && value >= 0);
  if (!sign_kept) return FieldBreach::Sign;
  // Written as a negation so that NaN, which passes SignRule::Any, fails here too.
  if (!(value >= rule.lowest && value <= rule.highest)) return FieldBreach::Range;
  return FieldBreach::None;
}

double ToModelUnit(const FieldRule& rule, double typed) {
  return typed * rule.to_model_factor / rule.to_model_divisor;
}

double ToTypedUnit(const FieldRule& rule, double value) {
  return value * rule.to_model_divisor / rule.to_model_factor;
}

double TendonYieldStrain(double Fpyd, double Ep) { return Fpyd / Ep * 1000; }

double SteepestTendonLimit(double Fpyd, double Fptd, double Ep) {
  // With fpyd -146, fptd -162.6 and Ep 20000: -7.3 - 0.83 = -8.13 per mille.
  return TendonYieldStrain(Fpyd, Ep) - std::fabs(Fptd - Fpyd) / Ep * 1000;
}

bool TendonYieldStrainAllowed(double Fpyd, double Ep) {
  return TendonYieldStrain(Fpyd, Ep) > -kLargestStrain;
}

TendonLawBreach CheckTendonLaw(double Fpyd, double Fptd, double Ep, double EpsPu) {
  if (!TendonYieldStrainAllowed(Fpyd, Ep)) return TendonLawBreach::YieldStrainTooLarge;
  if (!(EpsPu < TendonYieldStrain(Fpyd, Ep))) return TendonLawBreach::LimitNotBeyondYield;
  if (!(EpsPu <= SteepestTendonLimit(Fpyd, Fptd, Ep))) return TendonLawBreach::BranchTooSteep;
  return TendonLawBreach::None;
}

}  // namespace flexiscan
