// The const evaluation of a strain plane against the steps on the model, which integrate the
// force and the moments in passes of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanics/detail/model_steps.h"
#include "mechanics/resultantes.h"
#include "model/prepara_secao.h"
#include "support.h"

namespace flexiscan {
namespace {

enum class Shape { RectangleWithBars, RectangleWithoutBars, LShape, RectangleWithTendons };

SectionModel Prepared(Shape shape) {
  test::Program p;
  if (shape == Shape::RectangleWithoutBars) {
    p.form.CheckBoxArmadPasiv = false;
    CheckBoxArmadPasivChange(p.model, p.form);
  }
  if (shape == Shape::LShape) test::SetLShape(p.form);
  if (shape == Shape::RectangleWithTendons) {
    p.form.CheckBoxArmadAtiv = true;  // two tendons at y = -17, prestrain 5
    CheckBoxArmadAtivChange(p.model, p.form);
  }
  std::string label;
  PreparaSecao(p.model, p.form, label);
  EXPECT_TRUE(p.model.DadosCompletos) << label;
  return p.model;
}

const Shape kShapes[] = {Shape::RectangleWithBars, Shape::RectangleWithoutBars, Shape::LShape,
                         Shape::RectangleWithTendons};
const double kAngles[] = {0, 30, 90, 137.5, 225};

struct Plane {
  double eps1, eps2;
};

// Ultimate and service planes, uniform planes on both sides, strains beyond the ultimate ones,
// strains that the rounding to 8 digits or the 1e-9 cut change.
const Plane kPlanes[] = {{3.5, -10},  {3.5, 0},         {2, 2},        {-10, -10},
                         {0, 0},      {1e-10, -1e-10},  {12, -40},     {-20, -30},
                         {6, 5},      {1.0 / 3, -7.123456789}, {0.4, 0.4 - 1e-7}};

void ExpectSame(const PlaneResult& r, const SectionModel& m) {
  EXPECT_EQ(r.Eps1, m.Eps1);
  EXPECT_EQ(r.Eps2, m.Eps2);
  EXPECT_EQ(r.XLN, m.XLN);
  EXPECT_EQ(r.DistC2, m.DistC2);
  EXPECT_EQ(r.Forca, m.Forca);
  EXPECT_EQ(r.MxxRot, m.MxxRot);
  EXPECT_EQ(r.MyyRot, m.MyyRot);
  EXPECT_EQ(r.Mxx, m.Mxx);
  EXPECT_EQ(r.Myy, m.Myy);
}

TEST(Evaluate, GivesWhatTheStepsGiveBitForBit) {
  for (const Shape shape : kShapes) {
    const SectionModel prepared = Prepared(shape);
    const PreparedSection s = PreparedOf(prepared);
    TurnedSection t;
    for (const double angle : kAngles) {
      TurnSection(s, angle, t);
      for (const Plane& plane : kPlanes) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << ", angle "
                                        << angle << ", plane " << plane.eps1 << "/"
                                        << plane.eps2);
        SectionModel m = prepared;
        TurnWorkingSection(m, angle);
        EXPECT_EQ(t.YMax, m.YMax);
        EXPECT_EQ(t.YMin, m.YMin);
        EXPECT_EQ(t.Altura, m.Altura);
        EXPECT_EQ(t.YMinArmPas, m.YMinArmPas);

        // A single evaluation: rounded, cut at 1e-6 before and after turning back.
        m.Eps1 = plane.eps1;
        m.Eps2 = plane.eps2;
        detail::CleanStrains(m);
        detail::LocateNeutralLine(m);
        detail::SumAxialForce(m);
        detail::SumTurnedMoments(m);
        detail::CutTurnedMoments(m, 1e-6);
        detail::TurnMomentsBack(m);
        detail::CutMoments(m, 1e-6);
        ExpectSame(Evaluate(s, t, plane.eps1, plane.eps2), m);
        for (size_t i = 0; i < m.ArmPas.size() && m.UsaArmPas; ++i) {
          const ReinforcementState bar = BarState(s, t, {m.Eps1, m.Eps2}, i);
          EXPECT_EQ(bar.depth, m.DistArmPas[i]);
          EXPECT_EQ(bar.strain, m.EpsArmPas[i]);
        }
        for (size_t i = 0; i < m.ArmAtiv.size() && m.UsaArmAtiv; ++i) {
          const ReinforcementState tendon = TendonState(s, t, {m.Eps1, m.Eps2}, i);
          EXPECT_EQ(tendon.depth, m.DistArmAtiv[i]);
          EXPECT_EQ(tendon.strain, m.EpsArmAtiv[i]);
        }

        // The ultimate envelope: the moments cut at 1e-9 and not after turning back.
        m.Eps1 = plane.eps1;
        m.Eps2 = plane.eps2;
        detail::CleanStrains(m);
        detail::LocateNeutralLine(m);
        detail::SumAxialForce(m);
        detail::SumTurnedMoments(m);
        detail::CutTurnedMoments(m, 1e-9);
        detail::TurnMomentsBack(m);
        ExpectSame(Evaluate(s, t, plane.eps1, plane.eps2, {.cut = MomentCut::Envelope}), m);

        // A boundary plane: strains as given, the force alone, without the concrete.
        m.Eps1 = plane.eps1;
        m.Eps2 = plane.eps2;
        detail::LocateNeutralLine(m);
        detail::SumAxialForce(m, false);
        const PlaneResult force = Evaluate(
            s, t, plane.eps1, plane.eps2,
            {.cleaning = StrainCleaning::AsGiven, .with_moments = false, .with_concrete = false});
        EXPECT_EQ(force.Forca, m.Forca);
        EXPECT_EQ(force.XLN, m.XLN);
        EXPECT_EQ(force.Mxx, 0);

        // The service search: cut at 1e-9 but not rounded.
        EvaluateWorkingPlane(m, plane.eps1, plane.eps2, false);
        ExpectSame(Evaluate(s, t, plane.eps1, plane.eps2, {.cleaning = StrainCleaning::CutOnly}),
                   m);
      }
    }
  }
}

TEST(Evaluate, IsPure) {
  const SectionModel model = Prepared(Shape::RectangleWithTendons);
  const PreparedSection s = PreparedOf(model);
  TurnedSection turning;
  TurnSection(s, 30, turning);
  const TurnedSection& t = turning;
  const PlaneResult first = Evaluate(s, t, 3.5, -10);
  const PlaneResult other = Evaluate(s, t, 2, 2);
  const PlaneResult again = Evaluate(s, t, 3.5, -10);
  for (const PlaneResult* r : {&first, &again}) {
    SCOPED_TRACE(r == &first ? "first" : "again");
    EXPECT_EQ(r->Forca, first.Forca);
    EXPECT_EQ(r->Mxx, first.Mxx);
    EXPECT_EQ(r->Myy, first.Myy);
    EXPECT_EQ(r->XLN, first.XLN);
  }
  EXPECT_NE(other.Forca, first.Forca);
  // The model's working values were never written.
  EXPECT_EQ(model.Forca, 0);
  EXPECT_EQ(model.Altura, 0);
}

TEST(Evaluate, UniformCrushingCarriesThePlateauTheYieldedBarsAndTheTendons) {
  const SectionModel m = Prepared(Shape::RectangleWithTendons);
  const PreparedSection s = PreparedOf(m);
  TurnedSection t;
  TurnSection(s, 0, t);
  // 3 per mille everywhere: the whole 20 × 40 concrete on the plateau 0.85·fcd, the four
  // 1 cm² bars beyond yield (2.07), each tendon at 3 − 5 = −2, elastic: Ep·(−2)/1000.
  const double fcd = 30 / 1.4 / 10, fyd = 500 / 1.15 / 10, tendon = 20000 * -2.0 / 1000;
  const PlaneResult r = Evaluate(s, t, 3, 3);
  EXPECT_NEAR(r.Forca, 0.85 * fcd * 20 * 40 + 4 * fyd + 2 * tendon, 1e-9);
  // The plateau and the bars are symmetric; both tendons sit at y = −17.
  EXPECT_NEAR(r.Mxx, 2 * tendon * -17, 1e-6);
  EXPECT_EQ(r.Myy, 0);
}

TEST(TendonState, AddsThePrestrainToThePlane) {
  const SectionModel m = Prepared(Shape::RectangleWithTendons);
  const PreparedSection s = PreparedOf(m);
  TurnedSection t;
  TurnSection(s, 0, t);
  // Tendons 37 cm below the top of the plane 3.5 / −10 over 40 cm, prestrain 5 in tension.
  const double strain = 3.5 - 13.5 * 37 / 40, total = strain - 5;
  const double EpsPyd = -146.0 / 20000 * 1000;
  const ReinforcementState state = TendonState(s, t, {3.5, -10}, 1);
  EXPECT_DOUBLE_EQ(state.depth, 37);
  EXPECT_NEAR(state.strain, strain, 1e-12);
  EXPECT_NEAR(state.total_strain, total, 1e-12);
  ASSERT_LT(total, EpsPyd);  // on the hardening branch
  EXPECT_NEAR(state.stress, -146 + (total - EpsPyd) * (m.Fptd + 146) / (m.EpsPu - EpsPyd),
              1e-9);
}

TEST(TurnSection, ReusesItsBuffers) {
  const SectionModel m = Prepared(Shape::LShape);
  const PreparedSection s = PreparedOf(m);
  TurnedSection t;
  TurnSection(s, 0, t);
  const Tcoord* polygon = t.polygon.data();
  const Tcoord* bars = t.bars.data();
  TurnSection(s, 90, t);
  EXPECT_EQ(t.polygon.data(), polygon);
  EXPECT_EQ(t.bars.data(), bars);
  EXPECT_EQ(t.Angulo, 90);
  // The L's legs are 40 cm long either way it lies.
  EXPECT_NEAR(t.Altura, 40, 1e-12);
}

}  // namespace
}  // namespace flexiscan
