// What the service search does when its chord iteration stops on a plane that does not carry
// the targets: a safeguarded Newton stage on the strain field, the test that decides whether a
// plane carries the targets, and a proof that no plane can carry them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "mechanics/resultantes.h"
#include "model/section_model.h"

namespace flexiscan {

// A plane as a field over the centroidal coordinates: eps(x, y) = e0 + gx x + gy y, in per
// mille and per mille per cm. Unlike (Angulo, Eps1, Eps2) it has no seam at zero curvature,
// so the forces are a smooth function of it.
struct StrainField {
  double e0 = 0, gx = 0, gy = 0;
};

struct StrainPlane {
  double Angulo = 0, Eps1 = 0, Eps2 = 0;
};

// The section of a service search: prepared once from the model, turned into buffers of its
// own, and evaluated with the strains cut below 1e-9 but not rounded. The model is only read.
struct ServiceSection {
  explicit ServiceSection(const SectionModel& m) : s(PreparedOf(m)) {}
  // A turn to the very angle the section has (the same bits) would give the same numbers
  // again: on a large polygon it costs as much as an evaluation, so it is skipped.
  void Turn(double angle) {
    if (turned && std::bit_cast<std::uint64_t>(angle) == std::bit_cast<std::uint64_t>(t.Angulo))
      return;
    TurnSection(s, angle, t);
    turned = true;
  }
  // The forces of the plane (eps1, eps2) on the current turn, with its strains as cleaned.
  PlaneResult Evaluate(double eps1, double eps2) const {
    return flexiscan::Evaluate(s, t, eps1, eps2, {.cleaning = StrainCleaning::CutOnly});
  }

  PreparedSection s;
  TurnedSection t;
  bool turned = false;
};

inline Forces3 ForcesOf(const PlaneResult& r) { return {r.Forca, r.Mxx, r.Myy}; }

// How close a plane's forces must come to the targets: |N - NAlvo| <= 1e-4 Nmax and each
// moment within 1e-4 Nmax max(Altura0, Altura90).
struct ForceTolerance {
  double force = 0;   // kN
  double moment = 0;  // kN.cm
};

ForceTolerance ServiceTolerance(double Nmax, double Altura0, double Altura90);

bool CarriesTargets(const Forces3& forces, const Forces3& targets, const ForceTolerance& tol);

// The squared residual in units of the tolerance, infinite when the forces have no value:
// what the search compares planes by.
double ResidualMerit(const Forces3& forces, const Forces3& targets, const ForceTolerance& tol);

// The plane of a field (the neutral line at right angles to the gradient, Eps1 at the fibre
// the gradient points to) and back. Both leave the section turned to the plane's angle.
StrainPlane PlaneOfField(ServiceSection& section, const StrainField& field);
StrainField FieldOfPlane(ServiceSection& section, const StrainPlane& plane);

// The forces of the field's plane.
Forces3 EvaluateField(ServiceSection& section, const StrainField& field);

struct Refinement {
  int evaluations = 0;  // every plane evaluated counts as one step
  StrainField field;    // the best field found
};

// Newton steps on the field from `start`, each with the forward-difference tangent at the
// current field and a line search on the convex potential of the forces, until the forces match
// to a millionth of `tol`, the steps stall, or `max_steps` evaluations have been spent. A trial
// whose forces have no value counts as beyond the line's minimum. The caller judges the field
// it returns.
Refinement RefineServiceField(ServiceSection& section, const Forces3& targets,
                              const ForceTolerance& tol, const StrainField& start, int max_steps);

// True only when it is certain that no strain plane carries the targets within `tol`: without
// tendons, concrete stresses lie in [0, 0.85 Fcd] and bar stresses in [-Fyd, Fyd], so for every
// direction of the turned ordinate y' and offset t, M' - t N <= 0.85 Fcd Int_{y'>t}(y'-t) dA +
// Fyd Sum As |y' - t|. A target that breaks one of these bounds by more than the tolerance is
// carried by no plane. Tendons take any tension, so with tendons nothing is proven here.
bool ProvenUnreachable(const SectionModel& model, const Forces3& targets,
                       const ForceTolerance& tol);

}  // namespace flexiscan
