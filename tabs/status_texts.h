// The texts of the tabs' status labels, and the guard that shows a tab busy while it computes.
#pragma once

#include <string>

#include "tabs/tab_run.h"

namespace flexiscan {

inline constexpr const char* kStatusBusy = "Status: Calculando... Aguarde";
inline constexpr const char* kStatusIdle = "Status: Ocioso";
// A run stopped on the user's request; what it found so far stays on the tab.
inline constexpr const char* kStatusCancelled = "Status: Cancelado";

// What a run that ran out of memory says instead of its result; nothing it would have
// written is written.
inline constexpr const char* kOutOfMemory =
    "Memória insuficiente: a operação foi interrompida e nada foi gravado.";

// Said after kStatusIdle by the "ELU" tab when some angles gave up their search.
inline constexpr const char* kUnconvergedAngleNote = " ângulo sem convergência)";
inline constexpr const char* kUnconvergedAnglesNote = " ângulos sem convergência)";

// Said after kStatusIdle when a run ended without a single point, which is no result: the
// axial force is met by no plane of the ultimate limits (or of the curve's first step), as at
// an axial limit itself or where no steel or concrete can carry it.
inline constexpr const char* kEmptyEnvelopeNote =
    " (envoltória vazia: em nenhum ângulo um plano último tem força igual a Nd)";
inline constexpr const char* kEmptyCurveNote =
    " (curva vazia: nenhum plano do primeiro passo tem força igual a Nd)";

// Said after kStatusIdle by the "Momento-Curvatura" tab when the curve was cut short: a step
// did not converge, a plane's forces lost their numeric value, or the curvature itself did.
inline constexpr const char* kMomCurvCappedNote =
    " (curva interrompida: a iteração não convergiu em Curv.=";
inline constexpr const char* kMomCurvNotFiniteNote =
    " (curva interrompida: resultado sem valor numérico em Curv.=";
inline constexpr const char* kMomCurvNoValueNote =
    " (curva interrompida: resultado sem valor numérico)";

// A label still claiming to be busy goes back to idle: a run that stopped on an error.
inline void ReleaseBusyStatus(std::string& status_label) {
  if (status_label == kStatusBusy) status_label = kStatusIdle;
}

// Shows the busy text in `status_label`, repaints, and runs `computation`. When it throws the
// label goes back to idle before the error goes on (an error box follows), so the tab never
// stays busy; otherwise the computation writes the final status itself.
template <typename Computation>
decltype(auto) WhileBusy(std::string& status_label, const Repaint& repaint,
                         Computation&& computation) {
  status_label = kStatusBusy;
  try {
    if (repaint) repaint();
    return computation();
  } catch (...) {
    status_label = kStatusIdle;
    throw;
  }
}

}  // namespace flexiscan
