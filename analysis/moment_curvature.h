// The moment-curvature diagram under a fixed axial force.
//
// The curvature rises in steps of 0.1 per mille of strain difference across the section
// height. At each step a secant iteration on the bottom-fibre strain looks, between the
// plane at the tension limit and the plane at the compression limit, for the plane whose
// axial force equals Nd; each plane found is one point of the curve. The curve ends at the
// first step whose two limit planes no longer bracket Nd.
#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

#include "model/section_model.h"

namespace flexiscan {

// Secant steps allowed per curvature step. An ordinary step converges in a few dozen, but
// with Nd close to Nmin the secant keeps its far end at the compression plane and creeps
// through the range where every bar yields, a few thousand steps for a point that exists.
inline constexpr int kMomCurvMaxIterations = 10000;

// One reported plane: what its memo line shows and its chart point.
struct MomentCurvaturePoint {
  double DeltaEps = 0;        // per mille, Eps1 - Eps2 of the step
  double Curvatura = 0;       // 1/m, DeltaEps / Altura / 10
  double Eps1 = 0, Eps2 = 0;  // per mille, rounded to 8 digits and cut below 1e-9
  double N = 0;               // kN, axial force of the plane (Nd up to the stop test)
  double MxxRot = 0, MyyRot = 0;  // kN.cm, about the turned axes, as printed
  double Mxx = 0, Myy = 0;        // kN.cm, about the centroidal axes; (Curvatura, Mxx) is charted
  bool residual = false;          // |Myy| > 1e-9: a moment perpendicular to the bending plane
};

enum class CurveEnd {
  NdOutOfReach,  // the limit planes of a step no longer bracket Nd (the normal end)
  IterationCap,  // a step did not converge within the iteration cap
  NotFinite,     // a step's plane gave forces without a numeric value
  Cancelled,     // a stop was requested before the step
};

struct MomentCurvatureCurve {
  std::vector<MomentCurvaturePoint> points;
  CurveEnd end = CurveEnd::NdOutOfReach;
  double end_DeltaEps = 0;   // the step that gave no point
  double end_Curvatura = 0;
};

struct MomentCurvatureSettings {
  int max_iterations = kMomCurvMaxIterations;  // secant steps per curvature step
  std::int64_t* force_evaluations = nullptr;   // when given, counts every axial-force evaluation
  std::stop_token stop{};                      // requested: the curve ends before the next step
};

// A plane of one curvature step and its axial force, evaluated without rounding.
struct LimitPlane {
  double Eps1 = 0, Eps2 = 0, N = 0;
};

// The two planes that bound the search of a step.
struct StepLimitPlanes {
  LimitPlane tension;      // bottom fibre at EpsSu
  LimitPlane compression;  // top fibre at EpsCu, or the fibre at depth d_C at EpsC2
};

// Turns the centroidal section by Angulo once for the whole diagram: Polyg, ArmPas, ArmAtiv,
// YMax, YMin and Altura.
void TurnForMomentCurvature(SectionModel& model);

// The limit planes of the step with strain difference `DeltaEps`, on the section as the model
// was turned last.
StepLimitPlanes MomCurvLimitPlanes(const SectionModel& model, double DeltaEps,
                                   std::int64_t* force_evaluations = nullptr);

// The bottom strains known to give a force below and above Nd. The force never decreases
// when the bottom strain rises at a fixed strain difference, so every evaluated plane can
// only narrow it.
struct StrainBracket {
  double below = 0, above = 0;
  void Narrow(double bottom_strain, double N, double Nd);
  double Middle() const { return below + (above - below) / 2; }
};

// The secant proposal for the bottom strain from the current (b, N) and previous (b', N')
// iterates, the quotient formed first. When N - N' is zero or at the level of the forces'
// rounding the secant has no usable slope, and the middle of the bracket is proposed instead.
double SecantBottomStrain(double b, double N, double b_prev, double N_prev, double Nd,
                          const StrainBracket& bracket);

// The whole diagram for the prepared section, with Nd and Angulo already in the model (the
// limits stage puts them there), on the section turned by Angulo.
MomentCurvatureCurve ComputeMomentCurvature(const SectionModel& model,
                                            const MomentCurvatureSettings& settings = {});

}  // namespace flexiscan
