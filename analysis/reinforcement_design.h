// The reinforcement design: the least multiple k of the typed areas of some bars that makes a
// table of load combinations pass the design check, the NBR 6118 limits of columns and beams
// reported beside it and, on request, real bars of the usual diameters. Every answer is a
// design check that ran: k passes the table and, unless the code's minimum decides k,
// k·(1 − kDesignAccuracy) does not.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "model/combinations.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr const char* kNoPassiveBars =
    "Dimensionamento sem armadura passiva: ative-a e digite as barras";
inline constexpr const char* kChosenBarsWithoutArea =
    "As barras escolhidas somam área nula: digite suas áreas relativas";
inline constexpr const char* kKeptBarsBeyondMaximum = "As barras que não variam já somam As,max";

// Relative accuracy of k.
inline constexpr double kDesignAccuracy = 1e-4;

enum class MemberType { Column, Beam };  // pilar, viga

struct ReinforcementDesignRequest {
  Combinations rows;
  DesignCheckSettings settings;
  MemberType member = MemberType::Column;
  // Per bar of the table: whether its area may change. Empty: every bar.
  std::vector<bool> changes;
  // Real bars: a usual diameter per changed bar, one per group. `groups` holds a number per
  // bar (bars typed with the same area share one); empty: bars of equal area share one.
  bool real_bars = false;
  std::vector<int> groups;
};

enum class DesignOutcome {
  Designed,
  Refused,     // nothing to design (no bars, none chosen, or their areas sum to zero)
  Impossible,  // As,max does not carry the table
  NoRealBars,  // a bar needs more than the largest usual diameter
  Cancelled,
};

struct DesignedBar {
  int numero = 0;             // from 1, as the bar table numbers it
  double As_nec = 0;          // cm², k times the area typed
  std::optional<double> phi;  // mm, with real bars
  double As = 0;              // cm², as designed: As_nec, or the area of a bar of diameter phi
};

// One NBR 6118 limit: the value of the design against it.
struct DesignLimit {
  std::string nome;     // "As,min", "As,max", "φ,max", "x/d", ...
  std::string item;     // the item of NBR 6118, "17.3.5.3.1"
  std::string regra;    // how the limit is made, in the program's words
  std::string unidade;  // "cm²", "mm" or ""
  double valor = 0, limite = 0;
  bool minimo = false;  // valor ≥ limite is met; otherwise valor ≤ limite
  bool atende = false;
};

struct ReinforcementDesign {
  DesignOutcome outcome = DesignOutcome::Refused;
  std::string motivo;  // why it is refused, impossible or has no real bars
  double k = 0;        // the answer, raised to the minimum where the table asks for less
  double k_min = 0;    // the code's minimum (0 when the bars kept already meet it)
  double k_max = 0;    // k at As,max
  bool raised_to_minimum = false;
  bool monotone = true;  // false: the worst η rose with k somewhere, so k came from a scan
  int scan_points = 0;
  int exact_checks = 0;           // design checks of the table run for the answer
  std::vector<DesignedBar> bars;  // the changed bars, in table order
  double As = 0;                  // cm², the changed bars as designed
  double As_all = 0;              // cm², every bar as designed
  double Ac = 0;                  // cm², the gross polygon
  double rho = 0;                 // As_all / Ac
  // The combination that decides k (the worst at the answer when the minimum decides it), and
  // its η at the answer; for an impossible table, the one that fails at As,max and its η there.
  std::optional<std::size_t> governing;
  std::optional<double> eta;
  std::optional<double> eta_real_bars;   // the worst η of the table with the real bars
  std::vector<CombinationCheck> checks;  // the table at the answer (with the real bars)
  std::vector<DesignLimit> limits;
};

// Called after each design check of the table with the number run so far.
using DesignProgress = std::function<void(int checks_done)>;

// Designs the bars of a prepared section (PreparaSecao, the passive bars on) for the table.
// The model is only read. A requested `stop` ends it before the next row with Cancelled.
ReinforcementDesign DesignReinforcement(const SectionModel& model,
                                        const ReinforcementDesignRequest& request,
                                        const DesignProgress& progress = {},
                                        std::stop_token stop = {});

// The combination as `verificar` names it: its name, or "linha N" (from 1) without one.
std::string CombinationName(const Combinations& rows, std::size_t row);

// The smallest usual diameter (model/bar_diameters.h) of area at least `area`; empty above
// the largest.
std::optional<double> SmallestBarFor(double area);

// NBR 6118 17.3.5.3: a column's least and greatest longitudinal steel, cm², for the largest
// design compression Nd,max (kN, none when not positive), fyd in kN/cm² and Ac in cm².
struct ColumnSteelLimits {
  double As_min = 0;               // max(0.15 Nd,max / fyd, 0.004 Ac)
  double As_max = 0;               // 0.08 Ac, the laps included
  double As_max_outside_laps = 0;  // 0.04 Ac
};
ColumnSteelLimits ColumnLimits(double Nd_max, double fyd, double Ac);

// NBR 6118 17.3.5.2.1: Md,min = 0.8 W0 fctk,sup (kN.cm) for a moment along (Mxx, Myy), W0 the
// elastic modulus of the gross polygon on the tension side of that moment and fctk,sup =
// 1.3 fctm. Empty for a zero moment.
std::optional<double> MinimumMoment(const SectionModel& model, double Mxx, double Myy);

namespace detail {

// The table at one k: whether every row passes and its worst η (ELU rows; infinite for a row
// that fails without one).
struct KSample {
  bool pass = false;
  double worst = 0;
};

struct KSearch {
  enum class Outcome { Found, AboveCap, Cancelled } outcome = Outcome::Found;
  double k = 0;           // the least k found to pass (Found)
  double below = 0;       // k·(1 − kDesignAccuracy), checked to fail, unless at_floor
  bool at_floor = false;  // the floor passes: the table asks for no more than it
  bool monotone = true;
  int scan_points = 0;
};

// The least k in [floor, cap] at which `at` passes, to kDesignAccuracy: bracketed by halving
// or doubling from `start`, bisected, and checked one step below; where the samples show the
// pass or the worst η going the wrong way with k, a scan of the range finds the least passing
// k instead. `at` returns nothing when stopped.
KSearch FindLeastK(const std::function<std::optional<KSample>(double k)>& at, double start,
                   double floor, double cap);

}  // namespace detail

}  // namespace flexiscan
