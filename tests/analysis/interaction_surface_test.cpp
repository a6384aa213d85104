#include "analysis/interaction_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <stop_token>
#include <tuple>
#include <vector>

#include "analysis/ultimate_fixtures.h"
#include "tabs/axial_limits_stage.h"

namespace flexiscan {
namespace {

// The start-up section (20 × 40 cm, four bars of 1 cm² at (±7, ±17)), optionally with its two
// tendons of 1 cm² at (±7, −17) prestrained 5 ‰, prepared with its axial limits.
struct Section : test::EluRun {
  explicit Section(bool tendons = false) {
    SetActive(tendons);
    RunAxialLimitsStage(model, form, form, form.EdtELUNd, form.LabelStatusELU);
  }
};

auto Fields(const EnvelopePoint& p) {
  return std::tie(p.Angulo, p.Eps1, p.Eps2, p.RupturaArmPas, p.RelativeDepth, p.Forca, p.Mxx,
                  p.Myy);
}

void ExpectSamePoints(const std::vector<EnvelopePoint>& a, const std::vector<EnvelopePoint>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(Fields(a[i]), Fields(b[i])) << "point " << i;
}

// Hand values of the start-up section. Concrete 0.85 · 30/1.4/10 kN/cm² over 800 cm²; bars
// at ±43.478 kN/cm² beyond yield (2.07 ‰), 42 kN/cm² at 2 ‰; tendons at −5 − 10 = −15 ‰ on the
// hardening branch, at −5 + 2 = −3 ‰ elastic (−146 · 3/7.3 = −60 kN/cm²).
constexpr double kFyd = 500 / 1.15 / 10;
constexpr double kConcrete = 0.85 * 30 / 1.4 / 10 * 800;
constexpr double kTendonAtNmin = -146 + (-15 + 7.3) * (-162.6 + 146) / (-35 + 7.3);
constexpr double kTendonAtNmax = -60;

TEST(InteractionSurface, EachLevelIsTheEnvelopeAtItsAxialForce) {
  for (const bool tendons : {false, true}) {
    SCOPED_TRACE(tendons ? "with tendons" : "bars only");
    Section section(tendons);
    const InteractionSurface surface = SweepInteractionSurface(section.model);
    ASSERT_EQ(surface.levels.size(), 41u);
    EXPECT_EQ(surface.missing, 0);
    EXPECT_FALSE(surface.cancelled);
    for (const size_t k : {1u, 2u, 20u, 39u}) {
      SCOPED_TRACE(k);
      SectionModel m = section.model;
      m.Nd = surface.levels[k].N;
      std::vector<EnvelopePoint> expected;
      EnvelopeObserver observer;
      observer.point_found = [&](const EnvelopePoint& p) { expected.push_back(p); };
      SweepEnvelope(m, observer, 1);
      ASSERT_EQ(expected.size(), 121u);
      ASSERT_EQ(expected.back().Angulo, 360);  // the first point again: the ring closes on it
      expected.pop_back();
      ExpectSamePoints(surface.levels[k].points, expected);
      EXPECT_TRUE(surface.levels[k].missing_angles.empty());
    }
  }
}

// The first and the last level are single points: the uniform planes of Nmin and Nmax, with
// the moments of the reinforcement about the centroid (the tendons sit below it).
TEST(InteractionSurface, TheCapsCloseTheSurfaceAtTheAxialLimits) {
  struct Case {
    bool tendons;
    double Nmin, Nmax, Mxx_at_Nmin, Mxx_at_Nmax;
  } cases[] = {
      {false, -4 * kFyd, kConcrete + 4 * 42, 0, 0},
      {true, -4 * kFyd + 2 * kTendonAtNmin, kConcrete + 4 * 42 + 2 * kTendonAtNmax,
       -17 * 2 * kTendonAtNmin, -17 * 2 * kTendonAtNmax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tendons);
    Section section(c.tendons);
    const InteractionSurface surface = SweepInteractionSurface(section.model, 5);
    ASSERT_EQ(surface.levels.size(), 5u);
    const SurfaceLevel &bottom = surface.levels.front(), &top = surface.levels.back();
    EXPECT_EQ(bottom.N, section.model.Nmin);
    EXPECT_EQ(top.N, section.model.Nmax);
    EXPECT_NEAR(bottom.N, c.Nmin, 1e-9);
    EXPECT_NEAR(top.N, c.Nmax, 1e-9);
    ASSERT_EQ(bottom.points.size(), 1u);
    ASSERT_EQ(top.points.size(), 1u);
    const EnvelopePoint &low = bottom.points[0], &high = top.points[0];
    EXPECT_EQ(std::tie(low.Eps1, low.Eps2), std::tie(section.model.EpsSu, section.model.EpsSu));
    EXPECT_EQ(std::tie(high.Eps1, high.Eps2), std::tie(section.model.EpsC2, section.model.EpsC2));
    EXPECT_NEAR(low.Forca, c.Nmin, 1e-9);
    EXPECT_NEAR(high.Forca, c.Nmax, 1e-6);
    EXPECT_NEAR(low.Mxx, c.Mxx_at_Nmin, 1e-9);
    EXPECT_NEAR(high.Mxx, c.Mxx_at_Nmax, 1e-6);
    EXPECT_NEAR(low.Myy, 0, 1e-9);
    EXPECT_NEAR(high.Myy, 0, 1e-6);
  }
}

TEST(InteractionSurface, InteriorLevelsFollowTheCosineSpacingWithinTheRange) {
  const double pi = std::acos(-1.0);
  for (const int K : {2, 3, 8, 41}) {
    SCOPED_TRACE(K);
    Section section;
    const double Nmin = section.model.Nmin, Nmax = section.model.Nmax;
    const InteractionSurface surface = SweepInteractionSurface(section.model, K);
    ASSERT_EQ(surface.levels.size(), static_cast<size_t>(K));
    EXPECT_FALSE(surface.spacing_narrowed);
    EXPECT_NEAR(surface.interior_low, Nmin, 1e-9);
    EXPECT_NEAR(surface.interior_high, Nmax, 1e-6);
    for (int k = 1; k < K - 1; ++k) {
      SCOPED_TRACE(k);
      const SurfaceLevel& level = surface.levels[k];
      const double t = (1 - std::cos(pi * k / (K - 1))) / 2;
      EXPECT_NEAR(level.N, Nmin + (Nmax - Nmin) * t, 1e-12 * (Nmax - Nmin));
      EXPECT_GT(level.N, surface.levels[k - 1].N);
      EXPECT_GT(level.N, surface.interior_low);
      EXPECT_LE(level.N, surface.interior_high);
      ASSERT_EQ(level.points.size(), 120u);
      for (size_t i = 0; i < level.points.size(); ++i) EXPECT_EQ(level.points[i].Angulo, 3.0 * i);
    }
    EXPECT_LT(surface.levels[K - 2].N, surface.levels[K - 1].N);
  }
  Section section;
  for (const int K : {-1, 0, 1})
    EXPECT_THROW(SweepInteractionSurface(section.model, K), std::invalid_argument) << K;
}

// A tension limit of −1 ‰, short of the bars' yield (2.07 ‰): the uniform tension plane holds
// only 4 · 21 = 84 kN, while Nmin takes the bars at yield. The cosine spacing over Nmin..Nmax
// would put the first levels where no angle has a point; over (−84, N_D] every angle has one.
TEST(InteractionSurface, LevelsNarrowToWhereEveryAngleHasAPoint) {
  Section section;
  section.model.EpsSu = -1;
  const int K = 9;
  const InteractionSurface surface = SweepInteractionSurface(section.model, K);
  EXPECT_TRUE(surface.spacing_narrowed);
  EXPECT_NEAR(surface.interior_low, -84, 1e-9);
  EXPECT_EQ(surface.levels.front().N, section.model.Nmin);
  EXPECT_EQ(surface.missing, 0);
  const double pi = std::acos(-1.0), high = surface.interior_high;
  for (int k = 1; k < K - 1; ++k) {
    SCOPED_TRACE(k);
    const double t = (1 - std::cos(pi * k / (K - 1))) / 2;
    EXPECT_NEAR(surface.levels[k].N, -84 + (high + 84) * t, 1e-9);
    EXPECT_EQ(surface.levels[k].points.size(), 120u);
  }
}

TEST(InteractionSurface, ThreadsChangeNothingAndAStopLeavesTheLevelsUnswept) {
  Section section(true);
  section.model.Alfa = 7;  // 0 to 357: no full-turn duplicate to drop
  const InteractionSurface one = SweepInteractionSurface(section.model, 9, 1);
  ASSERT_EQ(one.levels[4].points.size(), 52u);
  for (const unsigned threads : {2u, 3u, 0u}) {
    SCOPED_TRACE(threads);
    const InteractionSurface many = SweepInteractionSurface(section.model, 9, threads);
    ASSERT_EQ(many.levels.size(), one.levels.size());
    for (size_t k = 0; k < one.levels.size(); ++k) {
      EXPECT_EQ(many.levels[k].N, one.levels[k].N);
      ExpectSamePoints(many.levels[k].points, one.levels[k].points);
      EXPECT_EQ(many.levels[k].missing_angles, one.levels[k].missing_angles);
    }
  }

  std::stop_source stop;
  stop.request_stop();
  const InteractionSurface stopped = SweepInteractionSurface(section.model, 9, 2, stop.get_token());
  EXPECT_TRUE(stopped.cancelled);
  for (size_t k = 1; k + 1 < stopped.levels.size(); ++k)
    EXPECT_TRUE(stopped.levels[k].points.empty()) << k;
}

// The sweep visits 0, Alfa, 2·Alfa, ... up to 360°: 360/Alfa + 1 angles when Alfa divides the
// turn (the accumulated sum lands on 360 within rounding, or just past it).
TEST(InteractionSurface, CountsTheAnglesOfTheSweepWithoutRunningIt) {
  const struct Case {
    double Alfa;
    std::uint64_t angles;
  } cases[] = {
      {3, 121}, {360, 2}, {7, 52}, {1e-6, 360000001}, {0, 0}, {1e-20, 0}, {-1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Alfa);
    EXPECT_EQ(SweepAngleCount(c.Alfa), c.angles);
  }
  // Exact where the sum is run: as many angles as the sweep accumulates.
  std::uint64_t accumulated = 0;
  for (double angle = 0; angle <= 360; angle += 0.001) ++accumulated;
  EXPECT_EQ(SweepAngleCount(0.001), accumulated);
  EXPECT_EQ(SurfacePointCount(0.001, 41), 41 * accumulated);
}

}  // namespace
}  // namespace flexiscan
