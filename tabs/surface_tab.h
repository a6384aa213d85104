// The "Superfície" tab and the command `superficie`: the section prepared as the "ELU" tab
// prepares it, the interaction surface swept, and what both show of it.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/interaction_surface.h"
#include "io/surface_export.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/surface_form.h"
#include "model/ultimate_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

// More levels than this is a typing slip rather than a finer surface.
inline constexpr int kMaxSurfaceLevels = 2001;
inline constexpr const char* kSurfaceLevelsPlace = "Níveis de N";

// The refusal of a surface of `levels` levels with more than kMaxSurfacePoints points at the
// angular step Alfa: "Superfície com N pontos (níveis × ângulos) excede o limite de 5000000:
// aumente Alfa ou reduza os níveis".
std::string SurfaceSizeRefusal(std::uint64_t points);

// The points level by level, as the CSV and the mesh take them.
std::vector<SurfaceRow> SurfaceRowsOf(const InteractionSurface& surface);

// A surface to show: both caps, and a point between them when there are levels between them.
bool IsClosedSurface(const InteractionSurface& surface);

// Idle, with the count of the angles without a point when there are some.
std::string SurfaceFinalStatus(int missing_angles);

struct SurfaceTabRun : TabRun {
  InteractionSurface surface;
  std::vector<SurfaceRow> rows;  // SurfaceRowsOf(surface) when it closes, else empty
  SurfaceMesh mesh;              // of the rows, when asked for
};

// "Calcular" of the surface window, and the one path of the command `superficie` and of the
// Python module's surface. EdtNiveis levels, an integer from 3 (the two caps and a ring
// between them, which the mesh needs) to kMaxSurfaceLevels: text that is no number throws
// ConversionError naming the field, another number is refused. Refused as the "ELU" tab
// refuses the section, and when the surface would have more than kMaxSurfacePoints points
// (before anything is computed); the reason in LabelStatusSuperficie. Nd, which the surface
// sweeps, is not read. Runs on every core. Reported when the surface closes and, with the mesh
// asked for, the mesh has triangles. A requested `stop` ends it with "Status: Cancelado" and
// nothing reported.
SurfaceTabRun ButSuperficieClick(SectionModel& model, const SectionForm& section, SurfaceForm& form,
                                 AxialLimitsForm& limits, const Repaint& repaint,
                                 std::stop_token stop = {}, bool with_mesh = true);

}  // namespace flexiscan
