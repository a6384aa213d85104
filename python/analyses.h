// The analyses of the command line for the Python module: each runs the handler the command
// runs, on its own copy of the project, and returns the command's JSON tree. A refusal (the
// command's exit status 1) throws Refusal with the status message. Plain C++, so that the
// module runs them with Python's lock released.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "io/surface_export.h"
#include "model/combinations.h"
#include "python/project.h"
#include "tabs/nbr_cracks.h"

namespace flexiscan::python {

// `solicitacoes`: the forces of the plane of top and bottom strains (per mille) at `angle`.
nlohmann::json Forces(Project project, double eps1, double eps2, double angle);

// The axial limits Nmax and Nmin (kN) that `elu` reports.
nlohmann::json AxialLimits(Project project);

// `elu --nd`: the limits, the status, the memo and the envelope at Nd (kN).
nlohmann::json Envelope(Project project, double nd);

// `momcurv --nd`.
nlohmann::json MomentCurvature(Project project, double nd);

// `els --n --mxx --myy` with the NBR crack check's settings `--caa`, `--protensao`, `--alfa-e`,
// `--eta1`, `--forma` (valid names: UnknownNbrCrackName); a search that found no plane is
// returned too ("converged": false).
nlohmann::json Service(Project project, double n, double mxx, double myy,
                       const NbrCrackOptions& cracks_nbr = {});

// The settings of the design check (`--modo`, `--wk-lim`, `--exigir`, and the NBR crack
// check's `--caa` and the others, which judge the ELS rows on it when `caa` is given).
struct CheckSettings {
  bool constant_eccentricity = false;
  std::optional<double> wk_lim;  // mm
  bool require_els_f = false, require_els_d = false;
  NbrCrackOptions cracks_nbr = {};
};

// `verificar`: {"combinacoes": [...]}.
nlohmann::json Check(Project project, Combinations rows, const CheckSettings& settings);

// `dimensionar`: the design (also when none was found: "dimensionado": false, its reason in
// "motivo"), and the designed project when `designed` is given and a design was found.
struct DesignSettings {
  bool beam = false;       // --elemento viga
  std::string bars;        // --barras
  bool real_bars = false;  // --bitolas
};
nlohmann::json Design(Project project, Combinations rows, const CheckSettings& check,
                      const DesignSettings& design, std::optional<Project>* designed);

// `superficie --niveis`: the limits, the levels, the points level by level, the angles without
// a point and the status (the keys of its JSON); the mesh apart.
struct Surface {
  nlohmann::json json;           // without "pontos"
  std::vector<SurfaceRow> rows;  // "pontos"
  SurfaceMesh mesh;              // empty when no ring of three points or more closes it
};
Surface InteractionSurfaceOf(Project project, int levels);

}  // namespace flexiscan::python
