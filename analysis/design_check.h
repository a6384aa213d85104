// The design check of load combinations: for each ELU row the utilisation of the ultimate
// envelope, found exactly as a root in the neutral-line angle; for each ELS row the service
// plane and the crack report judged against a crack-width limit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/axial_limits.h"
#include "analysis/nbr_crack_control.h"
#include "model/combinations.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr const char* kNdOutsideLimits = "Nd fora dos limites";
inline constexpr const char* kOriginOutsideEnvelope = "origem fora da envoltória";
inline constexpr const char* kOutsideEnvelope = "fora da envoltória";
inline constexpr const char* kEnvelopeNotFound = "envoltória sem convergência";
inline constexpr const char* kResistingPointNotConfirmed =
    "ponto resistente não confirmado pelo seu plano";
inline constexpr const char* kBeyondUltimate = "deformações além dos limites últimos";
inline constexpr const char* kCrackWidthExceeded = "wk,max > wk,lim";
inline constexpr const char* kFormationNotMet = "ELS-F não atendido";
inline constexpr const char* kDecompressionNotMet = "ELS-D não atendido";
inline constexpr const char* kNbrCrackWidthExceeded = "wk,NBR > wk,lim";
// Followed by the reason the NBR crack check has no stage-II plane.
inline constexpr const char* kNbrCrackCheckFailed = "fissuração NBR: ";

enum class UltimateMode {
  ConstantN,             // the moments grow at the design axial force
  ConstantEccentricity,  // the axial force and the moments grow together
};

struct DesignCheckSettings {
  UltimateMode mode = UltimateMode::ConstantN;
  double wk_lim = 0.3;  // mm
  bool require_ELS_F = false;
  bool require_ELS_D = false;
  char decimal_separator = '.';  // of the numbers in the reasons
  // ELS rows judged on the NBR 6118 crack check instead of the service report's wk,1: wk,NBR
  // against the class's limit (wk_lim instead when wk_lim_overrides_class), and at levels 2
  // and 3 without a limit, ELS-F and ELS-D both required.
  std::optional<NbrCrackSettings> cracks_nbr;
  bool wk_lim_overrides_class = false;
  unsigned threads = 0;  // the rows are checked on this many threads; 0: one per core
};

// The answer for one combination. Empty optionals are the columns that do not apply.
struct CombinationCheck {
  bool verificado = false;
  std::string motivo;                  // why the row fails, or a note on how it was judged
  std::optional<double> utilizacao;    // η (ELU), where it is defined
  std::optional<double> NR, MRxx, MRyy;  // the resisting point (ELU), kN and kN.cm
  std::optional<double> Angulo, Eps1, Eps2;  // the plane of that point, or the service plane
  std::optional<double> wk_max;        // mm (ELS), the largest crack width
  std::optional<bool> ELS_F, ELS_D;    // (ELS) as the crack report decides them
  std::optional<double> wk_nbr, wk_lim;  // mm (ELS, judged on the NBR crack check)
};

// Relative accuracy of η that the refinement aims at.
inline constexpr double kUtilisationAccuracy = 1e-6;

// What an ELU row cost, for the benchmarks.
struct UltimateCheckCounts {
  std::int64_t angle_solves = 0;       // envelope points solved at an angle
  std::int64_t force_evaluations = 0;  // axial forces of a plane evaluated
};

// One ELU row: `limits` are those of the ultimate analysis (the model's EpsSu for tendons).
CombinationCheck CheckUltimateCombination(const SectionModel& m, const AxialLimits& limits,
                                          const Combination& row, UltimateMode mode,
                                          UltimateCheckCounts* counts = nullptr);

// One ELS row: `limits` are those of the service check. Reads Nmax from the model, as the
// service search does. With settings.cracks_nbr, `cracks_nbr` is that check prepared once
// for every row (PrepareCracksNbr), or null to prepare it for this row.
CombinationCheck CheckServiceCombination(const SectionModel& m, const AxialLimits& limits,
                                         const Combination& row,
                                         const DesignCheckSettings& settings,
                                         const NbrCrackSection* cracks_nbr = nullptr);

// Called after each row, in order, with the number of rows done and that row's check.
using RowDone = std::function<void(std::size_t done, const CombinationCheck& check)>;

// Every row in order, on a prepared section with the ultimate axial limits in the model, on
// settings.threads threads: the checks are the same whatever their number. `row_done` (may
// be empty) is called on the calling thread, which checks rows too: what it does there is
// shared out like the rows. A requested `stop` ends the check before the next row: fewer
// checks than rows come back.
std::vector<CombinationCheck> CheckCombinations(const SectionModel& m, const Combinations& rows,
                                                const DesignCheckSettings& settings,
                                                const RowDone& row_done = {},
                                                std::stop_token stop = {});

}  // namespace flexiscan
