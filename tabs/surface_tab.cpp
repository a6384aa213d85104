/*
 * Sweeps the interaction surface of the section over several axial force levels and prepares it
 * for display and export. The handler checks the level count first, then the angular step, the
 * number of points and the section, and only then goes busy and sweeps. A swept surface is
 * flattened to rows, and the rows to a mesh, only if it closes; otherwise the run keeps the raw
 * surface but is not reported. Refusals, cancellation and the final status all go to the same
 * label.
 */
#include "tabs/surface_tab.h"

#include <cmath>

#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/status_texts.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan {

std::string SurfaceSizeRefusal(std::uint64_t points) {
  return "Superfície com " + std::to_string(points) +
         " pontos (níveis × ângulos) excede o limite de " + std::to_string(kMaxSurfacePoints) +
         ": aumente Alfa ou reduza os níveis";
}

namespace {

// The section prepared and its axial limits (EdtNmax, EdtNmin written), refused as the "ELU"
// tab refuses it, and refused when the surface at `levels` levels would have more than
// kMaxSurfacePoints points (before anything is computed), the reason in `status_label`; Nd,
// which the surface sweeps, is not read. True when refused.
bool RefuseSurfaceSection(SectionModel& m, const SectionForm& section, AxialLimitsForm& limits,
                          int levels, std::string& status_label) {
  // The step comes first because the point count below is derived from it, and the count comes
  // before the section so that an oversized request costs no preparation.
  if (RefuseAngularStep(m, status_label, section.DecimalSeparator)) return true;
  if (const std::uint64_t points = SurfacePointCount(m.Alfa, levels); points > kMaxSurfacePoints) {
    status_label = SurfaceSizeRefusal(points);
    return true;
  }
  return RefuseSectionOrLimits(m, section, limits, status_label);
}

}  // namespace

std::vector<SurfaceRow> SurfaceRowsOf(const InteractionSurface& surface) {
  std::vector<SurfaceRow> rows;
  std::size_t count = 0;
  for (const SurfaceLevel& level : surface.levels) count += level.points.size();
  rows.reserve(count);  // millions of rows: no doubling on the way
  // The row stores the level's index from 0 beside its force, so the rows of one ring stay
  // recognisable once the levels are flattened.
  for (std::size_t k = 0; k < surface.levels.size(); ++k) {
    const SurfaceLevel& level = surface.levels[k];
    for (const EnvelopePoint& p : level.points)
      rows.push_back({static_cast<int>(k), level.N, p.Angulo, p.Eps1, p.Eps2, p.Mxx, p.Myy});
  }
  return rows;
}

// One non-empty ring between the caps is enough; other rings may be empty. A single level is not
// closed, since it is its own first and last and the final size test fails; exactly two levels
// with points are.
bool IsClosedSurface(const InteractionSurface& surface) {
  const std::vector<SurfaceLevel>& levels = surface.levels;
  if (levels.empty() || levels.front().points.empty() || levels.back().points.empty())
    return false;
  for (std::size_t k = 1; k + 1 < levels.size(); ++k)
    if (!levels[k].points.empty()) return true;
  return levels.size() == 2;
}

std::string SurfaceFinalStatus(int missing) {
  if (missing == 0) return kStatusIdle;
  return std::string(kStatusIdle) + " (" + std::to_string(missing) +
         (missing == 1 ? " ângulo sem ponto)" : " ângulos sem ponto)");
}

SurfaceTabRun ButSuperficieClick(SectionModel& m, const SectionForm& section, SurfaceForm& form,
                                 AxialLimitsForm& limits, const Repaint& repaint,
                                 std::stop_token stop, bool with_mesh) {
  SurfaceTabRun run;
  double levels = 0;
  try {
    levels = ParseNumber(form.EdtNiveis, section.DecimalSeparator);
  } catch (const ConversionError&) {
    // Thrown again with the field's name, so the message tells which entry could not be read.
    throw ConversionError(form.EdtNiveis, kSurfaceLevelsPlace);
  }
  // The mesh needs a ring between its two caps.
  if (!(levels >= 3 && levels <= kMaxSurfaceLevels) || levels != std::floor(levels)) {
    // NaN lands here too, because it fails the range comparisons, as do 2 and 3.5. Whatever passes
    // is a whole number from 3 to the maximum, so the casts to int below lose nothing.
    form.LabelStatusSuperficie = std::string(kSurfaceLevelsPlace) + ": '" + form.EdtNiveis +
                                 "' deve ser um inteiro de 3 a " +
                                 std::to_string(kMaxSurfaceLevels) + ".";
    run.refused = true;
    return run;
  }
  if (RefuseSurfaceSection(m, section, limits, static_cast<int>(levels),
                            form.LabelStatusSuperficie)) {
    run.refused = true;
    return run;
  }
  WhileBusy(form.LabelStatusSuperficie, repaint, [&] {
    run.surface = SweepInteractionSurface(m, static_cast<int>(levels), 0, stop);
    if (run.surface.cancelled) {
      form.LabelStatusSuperficie = kStatusCancelled;
      return;
    }
    // Written before the closure test, so a surface that does not close still shows how many
    // angles have no point.
    form.LabelStatusSuperficie = SurfaceFinalStatus(run.surface.missing);
    if (!IsClosedSurface(run.surface)) return;
    run.rows = SurfaceRowsOf(run.surface);
    if (with_mesh) run.mesh = SurfaceMeshOf(run.rows);
    // A mesh that was asked for but has no triangles leaves the run unreported, although its rows
    // are filled.
    run.reported = !with_mesh || !run.mesh.triangles.empty();
  });
  return run;
}

}  // namespace flexiscan
