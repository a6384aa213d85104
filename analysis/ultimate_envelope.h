// The ultimate envelope at fixed Nd: for each direction of the neutral line, the strain plane
// on the ultimate strain limits whose axial resultant equals Nd, and its moments. A plain
// computation over the section model; the "ELU" tab reports its points.
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

#include "mechanics/section_views.h"
#include "model/section_model.h"

namespace flexiscan {

// One converged angle.
struct EnvelopePoint {
  double Angulo = 0;  // degrees
  double Eps1 = 0, Eps2 = 0;
  std::int32_t RupturaArmPas = 0;  // 1: the depth below is relative to AlturaUtil (x/d)
  double RelativeDepth = 0;        // XLN / Altura, or XLN / AlturaUtil when RupturaArmPas = 1
  double Forca = 0, Mxx = 0, Myy = 0;
};

// Resultants of the four boundary planes of one angle: A uniform EpsSu (steel only),
// B crushing with the tension limit, C crushing with the neutral line at the bottom fibre,
// D uniform EpsC2.
struct BoundaryForces {
  double A = 0, B = 0, C = 0, D = 0;
};

// A search that has not converged after this many passes gives up on its angle; the
// iteration normally needs fewer than 25.
inline constexpr int kMaxPassesPerAngle = 1000;

// Who wants to know what the sweep does. Every member may be empty.
struct EnvelopeObserver {
  std::function<void(const EnvelopePoint&)> point_found;
  std::function<void(double advanced_angle)> angle_done;  // after each angle, Angulo advanced
  std::function<void()> axial_force_evaluated;            // each evaluation of a plane's force
};

struct EnvelopeSummary {
  int angles = 0;       // angles swept
  int points = 0;       // angles that gave a point
  int unconverged = 0;  // angles whose search reached kMaxPassesPerAngle or lost its value
  bool cancelled = false;  // a stop was requested: the angles after the last one swept are left
  // Where the sweep ended (when it swept an angle): the last angle with the tension pivot it
  // used, and the angle advanced past it.
  double last_angle = 0, advanced_angle = 0;
  double AlturaUtil = 0;
  std::int32_t RupturaArmPas = 0;
};

enum class AngleOutcome { Point, NoRegime, NotConverged };

// The sweep: Angulo from 0 while not above 360, accumulated by Alfa (which must be
// positive). Needs a prepared section and m.Nd; the pivot AlturaUtil and RupturaArmPas start
// from the model's. The angles are solved on `threads` threads (0: one per core) with the
// const evaluation of a plane; the observer is called only from the calling thread, in angle
// order, and every result is the same whatever the number of threads. When `stop` is
// requested the sweep ends after the angles already reported, which stay as they were.
EnvelopeSummary SweepEnvelope(const SectionModel& m, const EnvelopeObserver& observer = {},
                              unsigned threads = 0, std::stop_token stop = {});

// One angle on the model: the turn, AlturaUtil and RupturaArmPas (written to the model, as the
// sweep carries them), the boundary planes, the regime and its search. `point` is written only
// when the outcome is Point.
AngleOutcome EnvelopeAtAngle(SectionModel& m, double angle, EnvelopePoint& point,
                             const std::function<void()>& axial_force_evaluated = {});

}  // namespace flexiscan

namespace flexiscan {

// One angle for the axial force Nd, turned into `turned`, with the tension pivot of that angle
// alone (starting from the model's, as the sweep's first angle does): for the checks that
// need the envelope at angles of their own choosing, whatever Alfa is. The model is only read.
AngleOutcome SolveEnvelopeAngle(const SectionModel& m, const PreparedSection& s, double Nd,
                                double angle, TurnedSection& turned, EnvelopePoint& point,
                                const std::function<void()>& axial_force_evaluated = {});

}  // namespace flexiscan
