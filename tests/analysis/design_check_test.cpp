// The design check of load combinations against independent answers: points of the swept
// envelope scaled along their own direction, the resisting point put back into the check,
// and the service tab's own report.
#include "analysis/design_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/ultimate_envelope.h"
#include "model/prepara_secao.h"
#include "support.h"
#include "tabs/service_tab.h"

namespace flexiscan {
namespace {

struct Section {
  test::Program p;
  AxialLimits limits;

  explicit Section(bool l_shape = false) {
    if (l_shape) test::SetLShape(p.form);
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

// The ELS rows take the service tab's plane and crack report; the verdict follows the limit
// and the requirements asked for.
TEST(DesignCheckService, VerdictsFollowTheServiceReport) {
  test::Program tab;
  tab.form.EdtELSNd = "50";
  tab.form.EdtELSMxx = "1500";
  const ServiceTabRun report = ButCalc2Click(tab.model, tab.form, {});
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

TEST(DesignCheckService, TheServiceChecksOwnRefusalsFailTheRow) {
  Section section;
  const AxialLimits limits = AxialLimitsOf(section.p.model, kServiceTendonTensionStrain);
  struct Case {
    double n, mxx;
    std::string motivo;
  } cases[] = {{limits.Nmax, 0, "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
               {0, 1e7, kNoPlaneCarries}};
  for (const Case& c : cases) {
    const CombinationCheck check =
        CheckServiceCombination(section.p.model, limits, {"", CombinationType::ELS, c.n, c.mxx, 0}, {});
    EXPECT_FALSE(check.verificado);
    EXPECT_EQ(check.motivo, c.motivo);
    EXPECT_FALSE(check.wk_max);
  }
}

}  // namespace
}  // namespace flexiscan
