// The ultimate interaction surface N–Mxx–Myy: the ultimate envelope swept at a range of axial
// forces from Nmin to Nmax, closed at both ends by the uniform planes of the axial limits. A
// plain computation over the section model; `superficie` exports it.
#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

#include "analysis/axial_limits.h"
#include "analysis/ultimate_envelope.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr int kDefaultSurfaceLevels = 41;

// The most points a surface may have, counted as levels × angles of the sweep: about 1 GB of
// points, rows and mesh at the most. A finer surface is an angular step typed by mistake.
inline constexpr std::uint64_t kMaxSurfacePoints = 5'000'000;

// One level of axial force.
struct SurfaceLevel {
  double N = 0;  // kN: the Nd of the level's sweep, or the axial limit of a cap
  // Between the caps: the points of the ultimate envelope at N (each one exactly as the sweep
  // gives it), in angle order, without the sweep's last angle when that is 360° again: a ring,
  // whose last point joins the first. A cap: the one point of its uniform plane, at angle 0.
  std::vector<EnvelopePoint> points;
  // The sweep's angles that gave no point (no regime, or the search gave up).
  std::vector<double> missing_angles;
};

struct InteractionSurface {
  // levels.front() is the Nmin cap (uniform EpsSu, the reinforcement alone), levels.back()
  // the Nmax cap (uniform EpsC2). Empty when the angular step cannot advance the sweep.
  std::vector<SurfaceLevel> levels;
  AxialLimits limits;  // as the ultimate stage computes them (tendons stretched by EpsSu)
  // Where every angle of the sweep has a point: above the largest force of the uniform
  // tension plane over the angles, up to the smallest of the uniform EpsC2 plane.
  double interior_low = 0, interior_high = 0;
  // The interior levels were spaced over (interior_low, interior_high] because the spacing
  // over Nmin..Nmax would have put one of them outside it.
  bool spacing_narrowed = false;
  int missing = 0;  // missing angles over all levels
  bool cancelled = false;  // a stop was requested: some levels are partial or empty
};

// The K axial forces between Nmin and Nmax, closer together near both ends: level k of K at
// Nmin + (Nmax − Nmin)·(1 − cos(πk/(K−1)))/2. Needs K >= 2.
double CosineLevel(double Nmin, double Nmax, int k, int K);

// The angles a sweep at the angular step Alfa visits, 0 and 360° included when it reaches
// them: exact as long as it is below ten million; above, 360/Alfa + 1 (the accumulation is not
// run). 0 when Alfa cannot advance the sweep.
std::uint64_t SweepAngleCount(double Alfa);

// The size of the surface at K levels as kMaxSurfacePoints counts it: K × SweepAngleCount.
std::uint64_t SurfacePointCount(double Alfa, int K);

// The surface at K levels (K >= 2, else std::invalid_argument). Needs a prepared section; reads
// the model only (Alfa, the tolerance, the tension pivot the sweeps start from; not its Nd).
//
// Level k between the caps is SweepEnvelope at Nd = N_k: the very same points. The interior
// levels follow CosineLevel over Nmin..Nmax; when one of them would leave the range where every
// angle has a point (the tension limit short of the steel's yield, say), all of them follow it
// over that range instead, which keeps their order and spacing and leaves no angle without a
// point. The levels are independent and run on `threads` threads (0: one per core); the result
// is the same whatever their number. A requested `stop` leaves the levels not yet swept empty.
// An exception in a level's sweep (std::bad_alloc, say) stops the other levels and is thrown
// here. The size is not checked: the callers refuse more than kMaxSurfacePoints first.
InteractionSurface SweepInteractionSurface(const SectionModel& m,
                                           int levels = kDefaultSurfaceLevels,
                                           unsigned threads = 0, std::stop_token stop = {});

}  // namespace flexiscan
