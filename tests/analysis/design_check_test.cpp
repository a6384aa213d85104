// The design check of load combinations against independent answers: points of the swept
// envelope scaled along their own direction, the resisting point put back into the check,
// and the service tab's own report.
#include "analysis/design_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stop_token>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/ultimate_envelope.h"
#include "analysis/ultimate_strain_limits.h"
#include "mechanics/resultantes.h"
#include "model/prepara_secao.h"
#include "support.h"
#include "tabs/service_tab.h"

namespace flexiscan {
namespace {

// A T beam 80 cm wide and 60 cm deep, with its heavier steel at the bottom: neither its
// concrete nor its bars are symmetric about the centroidal x axis.
void SetTBeam(MainForm& form) {
  test::SetPolygon(form, {{"30", "0"}, {"50", "0"}, {"50", "48"}, {"80", "48"}, {"80", "60"},
                          {"0", "60"}, {"0", "48"}, {"30", "48"}});
  test::SetPassiveBars(form, {{"34", "4"}, {"40", "4"}, {"46", "4"}, {"5", "56"}, {"75", "56"}});
  for (int r = 1; r <= 5; ++r) form.PlanArmPas.Cell(BarColumn::As, r) = r <= 3 ? "2" : "0.5";
}

enum class Shape { Rectangle, LShape, TBeam };

struct Section {
  test::Program p;
  AxialLimits limits;

  explicit Section(bool l_shape = false) : Section(l_shape ? Shape::LShape : Shape::Rectangle) {}
  explicit Section(Shape shape) {
    if (shape == Shape::LShape) test::SetLShape(p.form);
    if (shape == Shape::TBeam) SetTBeam(p.form);
    PreparaSecao(p.model, p.form, p.form.LabelStatusELU);
    EXPECT_TRUE(p.model.DadosCompletos);
    ComputeAxialLimits(p.model, p.model.EpsSu);
    limits = AxialLimitsOf(p.model, p.model.EpsSu);
  }

  CombinationCheck Ultimate(double n, double mxx, double myy,
                            UltimateMode mode = UltimateMode::ConstantN) const {
    return CheckUltimateCombination(p.model, limits, {"", CombinationType::ELU, n, mxx, myy}, mode);
  }

  // The envelope at Nd as the ELU tab sweeps it.
  std::vector<EnvelopePoint> Envelope(double nd, double alfa) {
    p.model.Nd = nd;
    p.model.Alfa = alfa;
    std::vector<EnvelopePoint> points;
    EnvelopeObserver observer;
    observer.point_found = [&](const EnvelopePoint& point) { points.push_back(point); };
    SweepEnvelope(p.model, observer, 1);
    return points;
  }

  // Whether the envelope swept at N (every 2°) encloses the origin, by the crossings of its
  // polygon with a ray from the origin in a direction no symmetry favours.
  bool SweptEnvelopeEnclosesOrigin(double n) {
    const std::vector<EnvelopePoint> e = Envelope(n, 2);
    const double dx = 0.8, dy = 0.6;
    int crossings = 0;
    for (size_t i = 0; i + 1 < e.size(); ++i) {
      const EnvelopePoint &a = e[i], &b = e[i + 1];
      const double side_a = dx * a.Myy - dy * a.Mxx, side_b = dx * b.Myy - dy * b.Mxx;
      if ((side_a > 0) == (side_b > 0)) continue;
      const double f = side_a / (side_a - side_b);
      const double x = a.Mxx + f * (b.Mxx - a.Mxx), y = a.Myy + f * (b.Myy - a.Myy);
      if (x * dx + y * dy > 0) ++crossings;
    }
    return crossings % 2 == 1;
  }

  // The forces of the plane a check reports, evaluated on their own, are its resisting point.
  void ExpectPlaneCarriesResistingPoint(const CombinationCheck& check) {
    ASSERT_TRUE(check.Angulo && check.NR);
    SectionModel m = p.model;
    ResultantesPlano(m, *check.Angulo, *check.Eps1, *check.Eps2);
    const double height = 60;  // the largest of the three sections' heights
    EXPECT_NEAR(m.Forca, *check.NR, 1e-4 * limits.Nmax);
    EXPECT_NEAR(m.Mxx, *check.MRxx, 1e-4 * limits.Nmax * height);
    EXPECT_NEAR(m.Myy, *check.MRyy, 1e-4 * limits.Nmax * height);
  }
};

// A point of the envelope scaled by k along its own direction has η = k: the ray from the
// origin meets the envelope at the point itself. The sweep's angles (multiples of 7°) are not
// those the check scans.
TEST(DesignCheckUltimate, ScaledEnvelopePointsHaveTheScaleAsUtilisation) {
  struct Case {
    const char* name;
    bool l_shape;
    double nd;
  } cases[] = {{"rectangle, Nd 0", false, 0},     {"rectangle, Nd 500", false, 500},
               {"rectangle, tension", false, -100}, {"L shape, Nd 300", true, 300},
               {"L shape, Nd 1200", true, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Section section(c.l_shape);
    const std::vector<EnvelopePoint> envelope = section.Envelope(c.nd, 7);
    ASSERT_GT(envelope.size(), 40u);
    for (size_t i = 0; i < envelope.size(); i += 5) {
      const EnvelopePoint& point = envelope[i];
      SCOPED_TRACE(point.Angulo);
      for (double k : {0.5, 2.0}) {
        const CombinationCheck check = section.Ultimate(c.nd, k * point.Mxx, k * point.Myy);
        ASSERT_TRUE(check.utilizacao) << check.motivo;
        EXPECT_NEAR(*check.utilizacao, k, 1e-4 * k);
        EXPECT_EQ(check.verificado, k <= 1);
        EXPECT_NEAR(*check.MRxx, point.Mxx, 1e-4 * std::hypot(point.Mxx, point.Myy));
        EXPECT_NEAR(*check.MRyy, point.Myy, 1e-4 * std::hypot(point.Mxx, point.Myy));
      }
    }
  }
}

// The rectangle is symmetric about both axes, so its envelope meets the x axis where the
// neutral line is horizontal (angle 0) and the y axis where it is vertical (angle 90).
TEST(DesignCheckUltimate, MomentsAlongAnAxisOfASymmetricSection) {
  Section section;
  const std::vector<EnvelopePoint> envelope = section.Envelope(200, 90);
  ASSERT_EQ(envelope.size(), 5u);
  const double mx = envelope[0].Mxx, my = envelope[1].Myy;
  ASSERT_GT(mx, 0);
  ASSERT_GT(my, 0);
  for (double f : {0.3, 0.999, 1.5}) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(*section.Ultimate(200, f * mx, 0).utilizacao, f, 1e-4 * f);
    EXPECT_NEAR(*section.Ultimate(200, 0, -f * my).utilizacao, f, 1e-4 * f);
  }
}

TEST(DesignCheckUltimate, NoMomentAndAxialForcesAtAndBeyondTheLimits) {
  Section section;
  const CombinationCheck zero = section.Ultimate(300, 0, 0);
  EXPECT_TRUE(zero.verificado);
  EXPECT_EQ(zero.utilizacao, 0);
  for (double nd : {section.limits.Nmax * 1.001, section.limits.Nmin * 1.001}) {
    const CombinationCheck beyond = section.Ultimate(nd, 0, 0);
    EXPECT_FALSE(beyond.verificado);
    EXPECT_EQ(beyond.motivo, kNdOutsideLimits);
    EXPECT_FALSE(beyond.utilizacao);
  }
}

// Just under Nmax the L shape's envelope is a small curve around a point away from the origin
// (the centroid of the compressed concrete and of the bars differ): η is not defined, and the
// design moment is judged by containment alone.
TEST(DesignCheckUltimate, AnEnvelopeThatLeavesTheOriginOut) {
  Section section(/*l_shape=*/true);
  const double nd = section.limits.Nmax - 4;
  const std::vector<EnvelopePoint> envelope = section.Envelope(nd, 10);
  double cx = 0, cy = 0;
  for (const EnvelopePoint& point : envelope) {
    cx += point.Mxx / envelope.size();
    cy += point.Myy / envelope.size();
  }
  struct Case {
    double mxx, myy;
    bool inside;
  } cases[] = {{0, 0, false}, {cx, cy, true}, {-cx, -cy, false}, {3 * cx, 3 * cy, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mxx << ", " << c.myy);
    const CombinationCheck check = section.Ultimate(nd, c.mxx, c.myy);
    EXPECT_FALSE(check.utilizacao);
    EXPECT_EQ(check.motivo, kOriginOutsideEnvelope);
    EXPECT_EQ(check.verificado, c.inside);
  }
}

TEST(DesignCheckUltimate, ConstantEccentricityMeetsTheSurfaceOnTheRay) {
  struct Case {
    bool l_shape;
    double n, mxx, myy;
  } cases[] = {{false, 0, 2500, 800}, {false, 400, 3000, 1500}, {false, 1200, 500, -300},
               {false, -50, 1000, 0},  {true, 600, -1000, 2500}, {true, 1900, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " " << c.mxx << " " << c.myy);
    Section section(c.l_shape);
    const CombinationCheck e =
        section.Ultimate(c.n, c.mxx, c.myy, UltimateMode::ConstantEccentricity);
    ASSERT_TRUE(e.utilizacao) << e.motivo;
    const double lambda = 1 / *e.utilizacao;
    EXPECT_NEAR(*e.NR, lambda * c.n, 1e-9 * std::abs(c.n) + 1e-12);
    EXPECT_NEAR(*e.MRxx, lambda * c.mxx, 1e-9 * std::abs(c.mxx) + 1e-12);
    // The resisting point lies on the surface: a little nearer the origin along the ray it
    // is inside the envelope at its own axial force, a little farther it is outside.
    for (double f : {1 - 1e-4, 1 + 1e-4}) {
      const CombinationCheck scaled = section.Ultimate(f * *e.NR, f * *e.MRxx, f * *e.MRyy);
      EXPECT_EQ(scaled.verificado, f < 1) << f;
    }
    if (c.n == 0) {  // at Nd = 0 both modes scale the moments alone
      const CombinationCheck n_constant = section.Ultimate(c.n, c.mxx, c.myy);
      EXPECT_NEAR(*e.utilizacao, *n_constant.utilizacao, 1e-9);
    }
  }
}

// An unsymmetric section's uniform plane at Nmax carries moments, so the surface meets the N
// axis below Nmax: a row without moment at constant eccentricity resists up to that crossing,
// found here by bisection on whether the swept envelope encloses the origin.
TEST(DesignCheckUltimate, AnAxialRowAtConstantEccentricityResistsUpToTheNAxisCrossing) {
  for (Shape shape : {Shape::LShape, Shape::TBeam}) {
    SCOPED_TRACE(static_cast<int>(shape));
    Section section(shape);
    double inside = 0, outside = section.limits.Nmax;
    for (int i = 0; i < 30; ++i) {
      const double n = (inside + outside) / 2;
      (section.SweptEnvelopeEnclosesOrigin(n) ? inside : outside) = n;
    }
    const double crossing = (inside + outside) / 2;
    EXPECT_LT(crossing, section.limits.Nmax - 1);
    for (double f : {0.99, 1.003, 1.01}) {
      SCOPED_TRACE(f);
      const CombinationCheck check =
          section.Ultimate(f * crossing, 0, 0, UltimateMode::ConstantEccentricity);
      ASSERT_TRUE(check.utilizacao) << check.motivo;
      EXPECT_NEAR(*check.utilizacao, f, 1e-3);
      EXPECT_EQ(check.verificado, f < 1);
      EXPECT_NEAR(*check.NR, crossing, 1e-3 * crossing);
      section.ExpectPlaneCarriesResistingPoint(check);
    }
  }
}

// Whatever the row and the mode, the plane reported carries the resisting point reported.
TEST(DesignCheckUltimate, EveryResistingPointIsTheForcesOfItsPlane) {
  for (Shape shape : {Shape::LShape, Shape::TBeam}) {
    Section section(shape);
    const double reach = *section.Ultimate(0, 1, 0).MRxx;  // a moment of the envelope's size
    std::mt19937 random(7);
    std::uniform_real_distribution<double> n(section.limits.Nmin, section.limits.Nmax);
    std::uniform_real_distribution<double> moment(-1.5 * reach, 1.5 * reach);
    std::uniform_real_distribution<double> top(0.9, 1);  // rows near Nmax, where it went wrong
    for (int i = 0; i < 24; ++i) {
      const double nd = i % 3 == 0 ? top(random) * section.limits.Nmax : n(random);
      const double scale = i % 3 == 0 ? 0.05 : 1;
      const double mxx = scale * moment(random), myy = scale * moment(random);
      for (UltimateMode mode : {UltimateMode::ConstantN, UltimateMode::ConstantEccentricity}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(shape) << ": " << nd << ", " << mxx
                                          << ", " << myy << " mode " << static_cast<int>(mode));
        const CombinationCheck check = section.Ultimate(nd, mxx, myy, mode);
        if (check.NR) section.ExpectPlaneCarriesResistingPoint(check);
      }
    }
  }
}

// Huge moments still give the right η, never an infinite one: η is homogeneous in the moment
// at constant N, and at constant eccentricity such a row meets the surface next to N = 0.
TEST(DesignCheckUltimate, HugeMomentsGiveAFiniteAndRightUtilisation) {
  Section section;
  const double at_800 = *section.Ultimate(800, 1, 1).utilizacao;
  const double at_0_diagonal = *section.Ultimate(0, 1, 1).utilizacao;
  const double at_0_x = *section.Ultimate(0, 1, 0).utilizacao;
  struct Case {
    double n, mxx, myy;
    UltimateMode mode;
    double expected;
  } cases[] = {
      {800, 1.7e308, 1.7e308, UltimateMode::ConstantN, 1.7e308 * at_800},
      {800, 1e308, 1e308, UltimateMode::ConstantEccentricity, 1e308 * at_0_diagonal},
      {800, 1.7e308, 1.7e308, UltimateMode::ConstantEccentricity, 1.7e308 * at_0_diagonal},
      {1e-9, 1e12, 0, UltimateMode::ConstantEccentricity, 1e12 * at_0_x},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const CombinationCheck check = section.Ultimate(c.n, c.mxx, c.myy, c.mode);
    ASSERT_TRUE(check.utilizacao) << check.motivo;
    EXPECT_TRUE(std::isfinite(*check.utilizacao));
    EXPECT_NEAR(*check.utilizacao / c.expected, 1, 1e-5);
    EXPECT_FALSE(check.verificado);
  }
}

// The planes of the envelope lie on the ultimate limits; pushed outwards (more curvature about
// mid-height) they lie beyond them, pulled inwards they do not.
TEST(UltimateStrainLimits, EnvelopePlanesAreOnTheLimits) {
  for (Shape shape : {Shape::Rectangle, Shape::TBeam}) {
    Section section(shape);
    for (double nd : {-100.0, 300.0, 0.9 * section.limits.Nmax}) {
      for (const EnvelopePoint& point : section.Envelope(nd, 45)) {
        SCOPED_TRACE(::testing::Message() << nd << " at " << point.Angulo);
        const SectionModel& m = section.p.model;
        auto beyond = [&](double e1, double e2) {
          return BeyondUltimateLimits(m, point.Angulo, {e1, e2});
        };
        EXPECT_FALSE(beyond(point.Eps1, point.Eps2));
        EXPECT_TRUE(beyond(point.Eps1 + 0.05, point.Eps2 - 0.05));
        EXPECT_FALSE(beyond(point.Eps1 - 0.05, point.Eps2 + 0.05));
      }
    }
  }
}

// The ELS rows take the service tab's plane and crack report; the verdict follows the limit
// and the requirements asked for.
TEST(DesignCheckService, VerdictsFollowTheServiceReport) {
  test::Program tab;
  tab.form.EdtELSNd = "50";
  tab.form.EdtELSMxx = "1500";
  const ServiceTabRun report = ButCalc2Click(tab.model, tab.form, tab.form, {});
  ASSERT_TRUE(report.reported);
  double wk = 0;
  for (const CrackWidth& w : report.cracks.bars) wk = std::max(wk, w.width);
  ASSERT_GT(wk, 0);
  ASSERT_FALSE(report.cracks.formation_ok);

  Section section;
  const AxialLimits limits = AxialLimitsOf(section.p.model, kServiceTendonTensionStrain);
  const Combination row{"s", CombinationType::ELS, 50, 1500, 0};
  struct Case {
    double wk_lim;
    bool require_F;
    bool pass;
  } cases[] = {{wk * 1.01, false, true}, {wk * 0.99, false, false}, {wk * 1.01, true, false}};
  for (const Case& c : cases) {
    DesignCheckSettings settings;
    settings.wk_lim = c.wk_lim;
    settings.require_ELS_F = c.require_F;
    const CombinationCheck check = CheckServiceCombination(section.p.model, limits, row, settings);
    EXPECT_EQ(check.verificado, c.pass) << check.motivo;
    EXPECT_EQ(check.wk_max, wk);
    EXPECT_EQ(check.Eps2, report.search.Eps2);
    EXPECT_EQ(check.ELS_F, report.cracks.formation_ok);
    EXPECT_EQ(check.ELS_D, report.cracks.decompression_ok);
  }
}

// A target past an axial limit by less than the search's tolerance is searched, not refused.
TEST(DesignCheckService, ATargetAtAnAxialLimitIsSearched) {
  Section section;
  const AxialLimits limits = AxialLimitsOf(section.p.model, kServiceTendonTensionStrain);
  for (double n : {limits.Nmin - 5e-5 * limits.Nmax, limits.Nmax + 5e-5 * limits.Nmax}) {
    const CombinationCheck check =
        CheckServiceCombination(section.p.model, limits, {"", CombinationType::ELS, n, 0, 0}, {});
    EXPECT_EQ(check.motivo.find("Ruptura"), std::string::npos) << check.motivo;
  }
}

// Service forces past the section's ultimate capacity fail the row whatever wk,lim says,
// below it they pass: the start-up section with bars of 0.5 cm², at the moment of its
// envelope along Mxx scaled by f (the steel stays at fyd past its limit strain, so a plane
// still carries half a per cent more).
TEST(DesignCheckService, ForcesBeyondTheUltimateCapacityFail) {
  Section section;
  for (int r = 1; r <= 4; ++r) section.p.form.PlanArmPas.Cell(BarColumn::As, r) = "0.5";
  PreparaSecao(section.p.model, section.p.form, section.p.form.LabelStatusELU);
  ComputeAxialLimits(section.p.model, section.p.model.EpsSu);
  section.limits = AxialLimitsOf(section.p.model, section.p.model.EpsSu);
  const double capacity = *section.Ultimate(100, 1, 0).MRxx;
  const AxialLimits limits = AxialLimitsOf(section.p.model, kServiceTendonTensionStrain);
  DesignCheckSettings settings;
  settings.wk_lim = 1e9;
  for (double f : {0.95, 1.005}) {
    SCOPED_TRACE(f);
    const CombinationCheck check = CheckServiceCombination(
        section.p.model, limits, {"", CombinationType::ELS, 100, f * capacity, 0}, settings);
    ASSERT_TRUE(check.Eps1) << check.motivo;
    EXPECT_EQ(check.verificado, f < 1) << check.motivo;
    EXPECT_EQ(check.motivo, f < 1 ? "" : kBeyondUltimate);
  }
}

TEST(DesignCheckService, TheServiceChecksOwnRefusalsFailTheRow) {
  Section section;
  const AxialLimits limits = AxialLimitsOf(section.p.model, kServiceTendonTensionStrain);
  struct Case {
    double n, mxx;
    std::string motivo;
  } cases[] = {{limits.Nmax * (1 + 2e-4), 0,
                "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
               {0, 1e7, kNoPlaneCarries}};
  for (const Case& c : cases) {
    const CombinationCheck check =
        CheckServiceCombination(section.p.model, limits, {"", CombinationType::ELS, c.n, c.mxx, 0}, {});
    EXPECT_FALSE(check.verificado);
    EXPECT_EQ(check.motivo, c.motivo);
    EXPECT_FALSE(check.wk_max);
  }
}

// ---------------------------------------------------------------------------------------
// The rows on several threads: each check equal bit for bit to the one thread's, progress
// reported in order from the calling thread, and a stop keeping exactly the rows done.

// Every field of a check, for comparing two checks as a whole.
auto Fields(const CombinationCheck& c) {
  return std::tie(c.verificado, c.motivo, c.utilizacao, c.NR, c.MRxx, c.MRyy, c.Angulo, c.Eps1,
                  c.Eps2, c.wk_max, c.ELS_F, c.ELS_D, c.wk_nbr, c.wk_lim);
}

// ELU rows at constant N and constant eccentricity, inside and outside the envelope, with and
// without moment, beyond the axial limits; ELS rows judged on the NBR crack check.
Combinations MixedRows(const AxialLimits& limits) {
  Combinations rows;
  const double n[] = {0.3 * limits.Nmax, -0.5 * std::abs(limits.Nmin), 0.8 * limits.Nmax,
                      1.1 * limits.Nmax};
  for (int i = 0; i < 12; ++i) {
    const double mxx = 1500.0 * (i % 5) - 2000, myy = 700.0 * (i % 3);
    rows.push_back({"", i % 4 == 3 ? CombinationType::ELS : CombinationType::ELU,
                    i % 4 == 3 ? 100.0 * i : n[i % 4], mxx, i == 4 ? 0 : myy});
  }
  return rows;
}

TEST(DesignCheckThreads, ThreadsChangeNothingButTheTime) {
  Section section(Shape::TBeam);
  const Combinations rows = MixedRows(section.limits);
  for (UltimateMode mode : {UltimateMode::ConstantN, UltimateMode::ConstantEccentricity}) {
    SCOPED_TRACE(mode == UltimateMode::ConstantN ? "constant N" : "constant eccentricity");
    DesignCheckSettings settings;
    settings.mode = mode;
    settings.cracks_nbr = NbrCrackSettings{};
    auto check = [&](unsigned threads) {
      settings.threads = threads;
      std::vector<std::size_t> progress;
      const std::thread::id caller = std::this_thread::get_id();
      const std::vector<CombinationCheck> checks =
          CheckCombinations(section.p.model, rows, settings,
                            [&](std::size_t done, const CombinationCheck&) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            progress.push_back(done);
          });
      EXPECT_EQ(progress.size(), rows.size());
      for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], i + 1);
      return checks;
    };
    const std::vector<CombinationCheck> one = check(1);
    ASSERT_EQ(one.size(), rows.size());
    const auto passing = std::count_if(one.begin(), one.end(),
                                       [](const CombinationCheck& c) { return c.verificado; });
    EXPECT_GT(passing, 0);
    EXPECT_LT(passing, static_cast<long>(rows.size()));
    for (unsigned threads : {2u, 4u}) {
      SCOPED_TRACE(threads);
      const std::vector<CombinationCheck> many = check(threads);
      ASSERT_EQ(many.size(), one.size());
      for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(Fields(many[i]), Fields(one[i])) << i;
    }
  }
}

TEST(DesignCheckThreads, AStopKeepsTheRowsDone) {
  Section section;
  const Combinations rows = MixedRows(section.limits);
  DesignCheckSettings settings;
  settings.threads = 1;
  const std::vector<CombinationCheck> all = CheckCombinations(section.p.model, rows, settings);
  for (unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    settings.threads = threads;
    std::stop_source stop;
    const std::vector<CombinationCheck> checks = CheckCombinations(
        section.p.model, rows, settings,
        [&](std::size_t done, const CombinationCheck&) {
          if (done == 5) stop.request_stop();
        },
        stop.get_token());
    ASSERT_EQ(checks.size(), 5u);
    for (std::size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(Fields(checks[i]), Fields(all[i]));
  }
}

}  // namespace
}  // namespace flexiscan
