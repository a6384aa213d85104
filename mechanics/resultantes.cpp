/*
 * Computes the axial force and moments that one strain plane produces in a section. The section is
 * first turned so that the neutral line is horizontal; the strains are then cleaned, the line is
 * located, concrete integrals and reinforcement forces are summed, and the moments are turned
 * back. The functions on views keep no state, while those taking a SectionModel build the views,
 * call them and store the results. A turn must come before any evaluation, because depths, Altura
 * and the turned polygon come from it.
 */
#include "mechanics/resultantes.h"

#include <cmath>

#include "geometry/geometry.h"
#include "mechanics/detail/model_steps.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// Strain of the plane at a fibre `depth` below the top.
double StrainAt(PlaneStrains e, const TurnedView& t, double depth) {
  // Linear from Eps1 at depth 0 to Eps2 at depth Altura, which must not be 0. With strains 3.5 and
  // -10 and Altura 50, depth 10 gives 3.5 - 13.5·10/50 = 0.8.
  return e.Eps1 - (e.Eps1 - e.Eps2) * depth / t.Altura;
}

// Turned straight into the buffer, so that the turn is Girar's own.
void TurnPoints(double angle, std::span<const Tcoord> source, std::vector<Tcoord>& turned) {
  Girar(angle, source, turned);
}

struct Resultants {
  double Forca = 0;
  TurnedMoments moments;
};

// Hands the force of every enabled bar, then of every enabled tendon, to `visit` with the
// bar's turned position, in table order (the order in which the sums have always run).
template <class Visit>
void ForEachReinforcement(const PreparedSection& s, const TurnedView& t, PlaneStrains e,
                          Visit&& visit) {
  // The flag decides, not the array size: a disabled kind may still hold points from an earlier
  // turn. Areas are read with the index of the turned point, so the arrays must run parallel.
  if (s.UsaArmPas) {
    for (std::size_t i = 0; i < t.bars.size(); ++i)
      visit(BarState(s, t, e, i).stress * s.bar_areas[i], t.bars[i]);
  }
  if (s.UsaArmAtiv) {
    for (std::size_t i = 0; i < t.tendons.size(); ++i)
      visit(TendonState(s, t, e, i).stress * s.tendon_areas[i], t.tendons[i]);
  }
}

// The force and both turned moments in one pass over the concrete and the reinforcement;
// each sum runs in the order of its own step.
Resultants SumResultants(const PreparedSection& s, const TurnedView& t, PlaneStrains e,
                         const NeutralLine& line, bool with_concrete) {
  const ConcreteResultants concrete =
      with_concrete ? IntegraNMxMy(t.polygon, s.concrete, line) : ConcreteResultants{};
  // The sums start from the concrete and then take the bars, as in AxialForce and
  // SumTurnedMoments; floating-point addition depends on order, so another start could change the
  // last bits.
  Resultants r{concrete.N, {concrete.Mx, concrete.My}};
  auto add = [&r](double force, const Tcoord& at) {
    r.Forca += force;
    r.moments.MxxRot += force * at.y;
    r.moments.MyyRot += force * at.x;
  };
  ForEachReinforcement(s, t, e, add);
  return r;
}

// Takes the stored line instead of deriving it from Eps1 and Eps2, so the line must be set in the
// model first.
NeutralLine LineOf(const SectionModel& m) { return {m.XLN, m.DistC2, m.YMax}; }

// The per-bar working values that the steps leave in the model: depths and strains of every
// bar and tendon, the total strain of the last tendon and, after the moments, the force of
// the last bar or tendon.
void WriteReinforcement(SectionModel& m, bool with_bar_force) {
  // Reads the strains and the turned arrays from the model, so both must be current. The Dist and
  // Eps arrays are not resized here and need an element for each bar or tendon.
  const PreparedSection s = PreparedOf(m);
  const TurnedView t = TurnedOf(m);
  const PlaneStrains e{m.Eps1, m.Eps2};
  if (m.UsaArmPas) {
    for (std::size_t i = 0; i < m.ArmPas.size(); ++i) {
      const ReinforcementState bar = BarState(s, t, e, i);
      m.DistArmPas[i] = bar.depth;
      m.EpsArmPas[i] = bar.strain;
      if (with_bar_force) m.ForcaBarra = bar.stress * m.AsPas[i];
    }
  }
  if (m.UsaArmAtiv) {
    for (std::size_t i = 0; i < m.ArmAtiv.size(); ++i) {
      const ReinforcementState tendon = TendonState(s, t, e, i);
      m.DistArmAtiv[i] = tendon.depth;
      m.EpsArmAtiv[i] = tendon.strain;
      m.EpsPTotal = tendon.total_strain;
      if (with_bar_force) m.ForcaBarra = tendon.stress * m.ApAtiv[i];
    }
  }
}

}  // namespace

// The comparison is strict, so a magnitude equal to the limit stays, and a NaN passes through
// unchanged.
void CutBelow(double& value, double limit) {
  if (std::abs(value) < limit) value = 0;
}

// The points are viewed but Angulo, YMax and Altura are copied, so a view made before a turn must
// be made again after it.
TurnedView TurnedOf(const SectionModel& m) {
  return {m.Polyg, m.ArmPas, m.ArmAtiv, m.Angulo, m.YMax, m.Altura};
}

// Filled by position: the order must follow the fields of PreparedSection. Bars and tendons share
// their types, so swapping them would still compile.
PreparedSection PreparedOf(const SectionModel& m) {
  return {m.PolygCG,
          m.ArmPasCG,
          m.AsPas,
          m.ArmAtivCG,
          m.ApAtiv,
          m.EpsPAtiv,
          m.UsaArmPas,
          m.UsaArmAtiv,
          {m.Fcd, m.EpsC2, m.ExpN},
          {m.Es, m.Fyd},
          {m.EpsPyd, m.EpsPu, m.Fpyd, m.Fptd}};
}

// Starts from the unturned arrays each time, so angles are absolute and rounding does not build up
// over successive turns.
void TurnSection(const PreparedSection& s, double angle, TurnedSection& t) {
  t.Angulo = angle;
  const YRange polygon = GirarExtremosY(angle, s.polygon, t.polygon);
  if (s.UsaArmPas) TurnPoints(angle, s.bars, t.bars);
  if (s.UsaArmAtiv) TurnPoints(angle, s.tendons, t.tendons);
  t.YMax = polygon.max;
  t.YMin = polygon.min;
  t.Altura = t.YMax - t.YMin;
  if (s.UsaArmPas && !t.bars.empty()) {
    const YRange bars = ExtremosY(t.bars);
    t.YMaxArmPas = bars.max;
    t.YMinArmPas = bars.min;
  }
}

PlaneStrains CleanStrains(PlaneStrains e, StrainCleaning cleaning) {
  if (cleaning == StrainCleaning::AsGiven) return e;
  // Rounding comes first and can make nearly equal strains identical, which sends them to the
  // uniform case of LocateNeutralLine. It keeps significant digits, so tiny values survive it and
  // need the cut below.
  if (cleaning == StrainCleaning::RoundAndCut) {
    e.Eps1 = RoundTo8(e.Eps1);
    e.Eps2 = RoundTo8(e.Eps2);
  }
  CutBelow(e.Eps1, 1e-9);
  CutBelow(e.Eps2, 1e-9);
  return e;
}

NeutralLine LocateNeutralLine(const TurnedView& t, PlaneStrains e, double EpsC2) {
  // Equal strains would divide by zero below. With both at 1 and EpsC2 = 2, XLN is 5e6 and DistC2
  // 1e7, so the whole section sits about halfway up the parabola. With both at 0, the line lies at
  // the top and the concrete gives nothing.
  if (e.Eps1 == e.Eps2) return {1e7 * e.Eps1 / EpsC2, 1e7, t.YMax};
  // Similar triangles: Altura 50, strains 3.5 and -10 and EpsC2 2 give XLN = 12.96 and DistC2 =
  // 7.41. Eps1 must exceed Eps2 to keep DistC2 positive, as the integrals require. Strains -1 and
  // -3 give XLN = -25, a line above the top.
  return {t.Altura * e.Eps1 / (e.Eps1 - e.Eps2), t.Altura * EpsC2 / (e.Eps1 - e.Eps2), t.YMax};
}

ReinforcementState BarState(const PreparedSection& s, const TurnedView& t, PlaneStrains e,
                            std::size_t i) {
  ReinforcementState bar;
  bar.depth = t.YMax - t.bars[i].y;
  bar.strain = bar.total_strain = StrainAt(e, t, bar.depth);
  bar.stress = TensaoArmPas(bar.strain, s.steel);
  return bar;
}

ReinforcementState TendonState(const PreparedSection& s, const TurnedView& t, PlaneStrains e,
                               std::size_t i) {
  ReinforcementState tendon;
  tendon.depth = t.YMax - t.tendons[i].y;
  tendon.strain = StrainAt(e, t, tendon.depth);
  // The law needs the total: a plane strain of 1 with a prestrain of -6 leaves -5, still tension.
  tendon.total_strain = tendon.strain + s.prestrains[i];
  tendon.stress = TensaoArmAtiv(tendon.total_strain, s.tendon_steel);
  return tendon;
}

double AxialForce(const PreparedSection& s, const TurnedView& t, PlaneStrains e,
                  const NeutralLine& line, bool with_concrete) {
  double force = with_concrete ? IntegraN(t.polygon, s.concrete, line) : 0;
  ForEachReinforcement(s, t, e,
                       [&force](double bar_force, const Tcoord&) { force += bar_force; });
  return force;
}

TurnedMoments SumTurnedMoments(const PreparedSection& s, const TurnedView& t, PlaneStrains e,
                               const NeutralLine& line, bool with_concrete) {
  const ConcreteMoments concrete =
      with_concrete ? IntegraMxMy(t.polygon, s.concrete, line) : ConcreteMoments{};
  TurnedMoments r{concrete.Mx, concrete.My};
  auto add = [&r](double force, const Tcoord& at) {
    r.MxxRot += force * at.y;
    r.MyyRot += force * at.x;
  };
  ForEachReinforcement(s, t, e, add);
  return r;
}

AxisMoments TurnMomentsBack(double angle, TurnedMoments r) {
  // The minus sign undoes the turn. For an angle of 90, Mxx is about -MyyRot and Myy about MxxRot,
  // with small residues because the cosine is not exactly 0.
  const double theta = -angle * kShortPi / 180;
  const double c = std::cos(theta), s = std::sin(theta);
  return {c * r.MxxRot + s * r.MyyRot, c * r.MyyRot - s * r.MxxRot};
}

PlaneResult Evaluate(const PreparedSection& s, const TurnedView& t, double eps1, double eps2,
                     const EvaluationOptions& o) {
  PlaneResult r;
  const PlaneStrains e = CleanStrains({eps1, eps2}, o.cleaning);
  r.Eps1 = e.Eps1;
  r.Eps2 = e.Eps2;
  const NeutralLine line = LocateNeutralLine(t, e, s.concrete.EpsC2);
  r.XLN = line.XLN;
  r.DistC2 = line.DistC2;
  // The force-only path skips the moment integrals and ignores the cut option.
  if (!o.with_moments) {
    r.Forca = AxialForce(s, t, e, line, o.with_concrete);
    return r;
  }
  Resultants sums = SumResultants(s, t, e, line, o.with_concrete);
  r.Forca = sums.Forca;
  if (o.cut != MomentCut::None) {
    const double limit = o.cut == MomentCut::Single ? 1e-6 : 1e-9;
    CutBelow(sums.moments.MxxRot, limit);
    CutBelow(sums.moments.MyyRot, limit);
  }
  r.MxxRot = sums.moments.MxxRot;
  r.MyyRot = sums.moments.MyyRot;
  const AxisMoments back = TurnMomentsBack(t.Angulo, sums.moments);
  r.Mxx = back.Mxx;
  r.Myy = back.Myy;
  // Turning back mixes both moments and can leave new residues, hence a second cut.
  if (o.cut == MomentCut::Single) {
    CutBelow(r.Mxx, 1e-6);
    CutBelow(r.Myy, 1e-6);
  }
  return r;
}

// ---------------------------------------------------------------------------------------

void TurnWorkingSection(SectionModel& m, double angle) {
  // The model's turned arrays lend their buffers to the turn and take them back.
  auto exchange_buffers = [&m](TurnedSection& t) {
    // Swapping is its own inverse, so the same call lends the buffers and returns them. The turn
    // reads the unturned arrays, which are not swapped, so it never overwrites its source.
    t.polygon.swap(m.Polyg);
    t.bars.swap(m.ArmPas);
    t.tendons.swap(m.ArmAtiv);
  };
  TurnedSection t;
  exchange_buffers(t);
  // TurnSection leaves these two alone when there are no bars; without this copy the model's
  // values would come back as 0.
  t.YMaxArmPas = m.YMaxArmPas;
  t.YMinArmPas = m.YMinArmPas;
  TurnSection(PreparedOf(m), angle, t);
  exchange_buffers(t);
  m.Angulo = t.Angulo;
  m.YMax = t.YMax;
  m.YMin = t.YMin;
  m.Altura = t.Altura;
  m.YMaxArmPas = t.YMaxArmPas;
  m.YMinArmPas = t.YMinArmPas;
}

void EvaluateWorkingPlane(SectionModel& m, double eps1, double eps2, bool round_to_8_digits) {
  EvaluationOptions options;
  options.cleaning = round_to_8_digits ? StrainCleaning::RoundAndCut : StrainCleaning::CutOnly;
  const PlaneResult r = Evaluate(PreparedOf(m), TurnedOf(m), eps1, eps2, options);
  // The cleaned strains must be stored before WriteReinforcement, which reads them from the model.
  m.Eps1 = r.Eps1;
  m.Eps2 = r.Eps2;
  m.XLN = r.XLN;
  m.DistC2 = r.DistC2;
  m.Forca = r.Forca;
  m.MxxRot = r.MxxRot;
  m.MyyRot = r.MyyRot;
  m.Mxx = r.Mxx;
  m.Myy = r.Myy;
  WriteReinforcement(m, true);
}

void ResultantesPlano(SectionModel& m, double angle, double eps1, double eps2) {
  TurnWorkingSection(m, angle);
  EvaluateWorkingPlane(m, eps1, eps2);
}

namespace detail {

void CleanStrains(SectionModel& m, bool round_to_8_digits) {
  m.Forca = 0;
  const PlaneStrains e = flexiscan::CleanStrains(
      {m.Eps1, m.Eps2}, round_to_8_digits ? StrainCleaning::RoundAndCut : StrainCleaning::CutOnly);
  m.Eps1 = e.Eps1;
  m.Eps2 = e.Eps2;
}

void LocateNeutralLine(SectionModel& m) {
  const NeutralLine line = flexiscan::LocateNeutralLine(TurnedOf(m), {m.Eps1, m.Eps2}, m.EpsC2);
  m.XLN = line.XLN;
  m.DistC2 = line.DistC2;
}

double AxialForce(SectionModel& m, bool with_concrete) {
  // Passing false leaves ForcaBarra as it was; only the moment step writes it.
  WriteReinforcement(m, false);
  return flexiscan::AxialForce(PreparedOf(m), TurnedOf(m), {m.Eps1, m.Eps2}, LineOf(m),
                               with_concrete);
}

void SumAxialForce(SectionModel& m, bool with_concrete) { m.Forca = AxialForce(m, with_concrete); }

void SumTurnedMoments(SectionModel& m, bool with_concrete) {
  WriteReinforcement(m, true);
  const TurnedMoments r = flexiscan::SumTurnedMoments(PreparedOf(m), TurnedOf(m), {m.Eps1, m.Eps2},
                                                      LineOf(m), with_concrete);
  m.MxxRot = r.MxxRot;
  m.MyyRot = r.MyyRot;
}

void CutTurnedMoments(SectionModel& m, double limit) {
  CutBelow(m.MxxRot, limit);
  CutBelow(m.MyyRot, limit);
}

void TurnMomentsBack(SectionModel& m) {
  // Uses the angle of the last turn, so the moments must belong to that same turn.
  const AxisMoments back = flexiscan::TurnMomentsBack(m.Angulo, {m.MxxRot, m.MyyRot});
  m.Mxx = back.Mxx;
  m.Myy = back.Myy;
}

void CutMoments(SectionModel& m, double limit) {
  CutBelow(m.Mxx, limit);
  CutBelow(m.Myy, limit);
}

}  // namespace detail

}  // namespace flexiscan
