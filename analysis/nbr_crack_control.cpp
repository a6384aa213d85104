#include "analysis/nbr_crack_control.h"

#include <algorithm>
#include <cmath>

#include "analysis/crack_areas.h"
#include "analysis/crack_checks.h"
#include "analysis/service.h"
#include "geometry/geometry.h"
#include "mechanics/laws.h"
#include "mechanics/resultantes.h"

namespace flexiscan {

namespace {

// The stage-II laws are elastic up to this strain (per mille) and flat beyond it, so that they
// never decrease, as the service search needs, and stay bounded, so that its proof of an
// unreachable target still holds. A plane that reaches it is not an elastic answer.
constexpr double kElasticRange = 1000;

// The service tab's laws replaced by the cracked elastic ones: concrete linear in compression
// with Ec = Es / αe (the parabola of exponent 1 up to kElasticRange), none in tension; passive
// steel and tendons linear (the tendons from their prestrain, still without compression).
SectionModel ElasticCrackedModel(const SectionModel& m, double alfa_e) {
  SectionModel e = m;
  const double Ec = m.Es / alfa_e;
  e.ExpN = 1;
  e.EpsC2 = kElasticRange;
  e.Fcd = Ec * kElasticRange / 1000 / 0.85;
  e.Fyd = m.Es * kElasticRange / 1000;
  e.EpsYd = kElasticRange;
  e.EpsPyd = -kElasticRange;
  e.Fpyd = m.Ep * e.EpsPyd / 1000;
  e.EpsPu = -2 * kElasticRange;
  e.Fptd = m.Ep * e.EpsPu / 1000;
  return e;
}

bool IsRectangle(const std::vector<Tcoord>& p) {
  if (p.size() != 5) return false;
  for (size_t i = 0; i < 4; ++i) {
    const Tcoord &a = p[i], &b = p[i + 1], &c = p[(i + 2) % 4];
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    if (std::abs(ux * vx + uy * vy) > 1e-9 * std::hypot(ux, uy) * std::hypot(vx, vy)) return false;
  }
  return true;
}

double ShapeFactor(SectionShape shape, const std::vector<Tcoord>& polygon) {
  switch (shape) {
    case SectionShape::Rectangular:
      return 1.5;
    case SectionShape::T:
      return 1.2;
    case SectionShape::I:
      return 1.3;
    case SectionShape::Automatic:
      break;
  }
  return IsRectangle(polygon) ? 1.5 : 1.2;
}

// The prestress level that the exposure class asks for at least (post-tensioned members;
// pre-tensioned ones ask one level more from CAA II on).
PrestressLevel RequiredLevel(ExposureClass caa) {
  return caa == ExposureClass::III || caa == ExposureClass::IV ? PrestressLevel::Limited
                                                               : PrestressLevel::Partial;
}

std::string LevelWarning(const NbrCrackSettings& s) {
  const PrestressLevel required = RequiredLevel(s.caa);
  if (s.protensao == PrestressLevel::None || s.protensao >= required) return {};
  return std::string("Aviso: CAA ") + ExposureClassText(s.caa) + " exige ao menos " +
         PrestressLevelText(required) + "; a escolhida é " + PrestressLevelText(s.protensao);
}

std::vector<CrackBar> CrackBarsOf(const SectionModel& m, const NbrCrackSection& c) {
  std::vector<CrackBar> bars;
  for (size_t i = 0; i < c.bar_phi.size(); ++i)
    bars.push_back({m.ArmPasCG[i].x, m.ArmPasCG[i].y, c.bar_phi[i]});
  for (size_t i = 0; i < c.tendon_phi.size(); ++i)
    bars.push_back({m.ArmAtivCG[i].x, m.ArmAtivCG[i].y, c.tendon_phi[i]});
  return bars;
}

// φ and Acr of every bar and tendon, the squares of both sharing the concrete.
void PrepareCrackAreas(const SectionModel& m, NbrCrackSection& c) {
  if (m.UsaArmPas)
    for (double area : m.AsPas) c.bar_phi.push_back(BarDiameter(area));
  if (m.UsaArmAtiv) c.tendon_phi = m.PhiAtiv;
  const std::vector<double> acr = CrackAreas(m.PolygCG, CrackBarsOf(m, c));
  const auto split = acr.begin() + static_cast<std::ptrdiff_t>(c.bar_phi.size());
  c.bar_acr.assign(acr.begin(), split);
  c.tendon_acr.assign(split, acr.end());
}


// The stage-II plane of the forces, or why there is none, in the service tab's words.
std::string SearchRefusal(const ServiceSearch& search) {
  if (const char* failure = SearchFailureText(search.outcome)) return failure;
  // A plane on the flat end of the laws is not carried by the elastic section.
  if (std::max(std::abs(search.Eps1), std::abs(search.Eps2)) >= kElasticRange)
    return kNoPlaneCarries;
  return {};
}

// One bar or tendon at the plane: the plane's strain there and its stress (for a tendon, the
// change from the prestressed state).
NbrBarCrack BarCrack(int numero, double phi, double acr, double area, double strain,
                     double stress, double E, double eta1, double fctm) {
  NbrBarCrack bar;
  bar.numero = numero;
  bar.phi = phi;
  bar.Acr = acr;
  bar.sigma = stress;
  if (!(strain < 0)) {
    bar.motivo = kBarCompressed;
  } else if (!(phi > 0)) {
    bar.motivo = kPhiZero;
  } else if (!(acr > 0)) {
    bar.motivo = kAcrZero;
  } else {
    bar.rho_r = area / acr;
    const CrackWidthPair w = NbrCrackWidths(phi, eta1, -stress, E, fctm, *bar.rho_r);
    if (!std::isfinite(w.wk1) || !std::isfinite(w.wk2)) {
      bar.motivo = kWidthWithoutValue;
      return bar;
    }
    bar.wk1 = w.wk1;
    bar.wk2 = w.wk2;
    bar.wk = std::min(w.wk1, w.wk2);
  }
  return bar;
}

void AddBarCracks(const NbrCrackSection& c, const TurnedSection& turned, PlaneStrains plane,
                  NbrCrackCheck& check) {
  const SectionModel& m = c.elastic;
  const PreparedSection s = PreparedOf(m);
  const double fctm = c.fctm / 10;  // kN/cm²
  for (size_t i = 0; i < c.bar_phi.size(); ++i) {
    const ReinforcementState bar = BarState(s, turned, plane, i);
    check.barras.push_back(BarCrack(static_cast<int>(i) + 1, c.bar_phi[i], c.bar_acr[i],
                                    m.AsPas[i], bar.strain, bar.stress, m.Es,
                                    c.settings.eta1, fctm));
  }
  for (size_t i = 0; i < c.tendon_phi.size(); ++i) {
    const ReinforcementState tendon = TendonState(s, turned, plane, i);
    const double change = tendon.stress - TensaoArmAtiv(s.prestrains[i], s.tendon_steel);
    check.cabos.push_back(BarCrack(static_cast<int>(i) + 1, c.tendon_phi[i], c.tendon_acr[i],
                                   m.ApAtiv[i], tendon.strain, change, m.Ep, m.EtaP1, fctm));
  }
}

// The stage-II plane, its neutral line and every bar's width; false when there is no plane.
bool AddStageTwo(const NbrCrackSection& c, const Forces3& forces, NbrCrackCheck& check) {
  const ServiceSearch search = EquilibrioELS(c.elastic, forces[0], forces[1], forces[2]);
  check.motivo = SearchRefusal(search);
  if (!check.motivo.empty()) return false;
  check.Angulo = search.Angulo;
  check.Eps1 = search.Eps1;
  check.Eps2 = search.Eps2;
  const PreparedSection s = PreparedOf(c.elastic);
  TurnedSection turned;
  TurnSection(s, search.Angulo, turned);
  const PlaneResult plane = Evaluate(s, turned, search.Eps1, search.Eps2,
                                     {.cleaning = StrainCleaning::AsGiven, .with_moments = false});
  if (search.Eps1 != search.Eps2) check.x = plane.XLN;
  AddBarCracks(c, turned, {search.Eps1, search.Eps2}, check);
  return true;
}

void FindLargestWidth(NbrCrackCheck& check) {
  for (const auto* list : {&check.barras, &check.cabos})
    for (const NbrBarCrack& bar : *list) {
      if (!bar.wk || (check.wk_max && *bar.wk <= *check.wk_max)) continue;
      check.wk_max = bar.wk;
      check.wk_max_cabo = list == &check.cabos;
      check.wk_max_numero = bar.numero;
    }
}

void AddCrackingMoment(const NbrCrackSection& c, const Forces3& forces, NbrCrackCheck& check) {
  if (c.with_tendons) return;
  const double Mxx = forces[1], Myy = forces[2];
  if (Mxx == 0 && Myy == 0) {
    check.fissura = false;  // no moment, no flexural crack
    return;
  }
  const double tension = TensionPerUnitMoment(c.elastic, Mxx, Myy);
  const double Mr = c.alfa_forma * c.fctk_inf / 10 / tension;
  if (!std::isfinite(Mr)) return;
  check.Mr = Mr;
  check.M_Mr = std::hypot(Mxx, Myy) / Mr;
  check.fissura = *check.M_Mr > 1;
}

void Judge(const NbrCrackSection& c, std::optional<PlaneStrains> service_plane,
           NbrCrackCheck& check) {
  const NbrCrackSettings& s = c.settings;
  check.wk_lim = WkLimNbr(s.caa, s.protensao);
  check.aviso = LevelWarning(s);
  if (service_plane) {
    check.ELS_F = service_plane->Eps2 >= -c.elastic.EpsilonELSF;
    check.ELS_D = service_plane->Eps2 >= 0;
  }
  if (!check.wk_lim) {
    if (check.ELS_F && check.ELS_D) check.atende = *check.ELS_F && *check.ELS_D;
  } else if (check.motivo.empty()) {
    check.atende = !check.wk_max || *check.wk_max <= *check.wk_lim;
  }
}

}  // namespace

const char* ExposureClassText(ExposureClass caa) {
  constexpr const char* kTexts[] = {"I", "II", "III", "IV"};
  return kTexts[static_cast<int>(caa)];
}

const char* PrestressLevelText(PrestressLevel level) {
  constexpr const char* kTexts[] = {"concreto armado", "protensão parcial (nível 1)",
                                    "protensão limitada (nível 2)", "protensão completa (nível 3)"};
  return kTexts[static_cast<int>(level)];
}

std::string NbrCrackSettingsRefusal(const NbrCrackSettings& s) {
  if (!(s.alfa_e > 0) || !std::isfinite(s.alfa_e)) return kAlphaENotPositive;
  if (!(s.eta1 > 0) || !std::isfinite(s.eta1)) return kEta1NotPositive;
  return {};
}

// From σ = a x + b y with Mxx = ∬ y σ dA and Myy = ∬ x σ dA.
double TensionPerUnitMoment(const SectionModel& m, double Mxx, double Myy) {
  const SecondMoments I = SecondMomentsOfArea(m.PolygCG);
  const double length = std::hypot(Mxx, Myy), ux = Mxx / length, uy = Myy / length;
  const double det = I.Ixy * I.Ixy - I.Ixx * I.Iyy;
  const double a = (ux * I.Ixy - I.Ixx * uy) / det, b = (I.Ixy * uy - I.Iyy * ux) / det;
  double tension = 0;
  for (const Tcoord& p : m.PolygCG) tension = std::max(tension, -(a * p.x + b * p.y));
  return tension;
}

double FctmNbr(double fck) {
  return fck <= 50 ? 0.3 * std::cbrt(fck * fck) : 2.12 * std::log(1 + 0.11 * fck);
}

CrackWidthPair NbrCrackWidths(double phi, double eta1, double sigma, double E, double fctm,
                              double rho_r) {
  const double common = phi / (12.5 * eta1) * sigma / E;
  return {common * 3 * sigma / fctm, common * (4 / rho_r + 45)};
}

std::optional<double> WkLimNbr(ExposureClass caa, PrestressLevel protensao) {
  switch (protensao) {
    case PrestressLevel::None:
      return caa == ExposureClass::I ? 0.4 : caa == ExposureClass::IV ? 0.2 : 0.3;
    case PrestressLevel::Partial:
      return 0.2;
    case PrestressLevel::Limited:
    case PrestressLevel::Complete:
      break;
  }
  return std::nullopt;
}

NbrCrackSection PrepareCracksNbr(const SectionModel& m, const NbrCrackSettings& settings) {
  NbrCrackSection c;
  c.settings = settings;
  c.refusal = NbrCrackSettingsRefusal(settings);
  if (!(m.Fck > 0) || !std::isfinite(m.Fck)) c.refusal = kFckNotPositive;
  if (!c.refusal.empty()) return c;
  c.elastic = ElasticCrackedModel(m, settings.alfa_e);
  c.fctm = FctmNbr(m.Fck);
  c.fctk_inf = 0.7 * c.fctm;
  c.with_tendons = m.UsaArmAtiv && !m.ArmAtivCG.empty();
  c.alfa_forma = ShapeFactor(settings.forma, m.PolygCG);
  PrepareCrackAreas(m, c);
  return c;
}

NbrCrackCheck CheckCracksNbr(const NbrCrackSection& c, const Forces3& forces,
                             std::optional<PlaneStrains> service_plane) {
  NbrCrackCheck check;
  check.settings = c.settings;
  check.motivo = c.refusal;
  if (!c.refusal.empty()) return check;
  check.fctm = c.fctm;
  check.fctk_inf = c.fctk_inf;
  check.alfa_forma = c.alfa_forma;
  if (AddStageTwo(c, forces, check)) FindLargestWidth(check);
  AddCrackingMoment(c, forces, check);
  Judge(c, service_plane, check);
  return check;
}

NbrCrackCheck CheckCracksNbr(const SectionModel& model, const Forces3& forces,
                             std::optional<PlaneStrains> service_plane,
                             const NbrCrackSettings& settings) {
  return CheckCracksNbr(PrepareCracksNbr(model, settings), forces, service_plane);
}

}  // namespace flexiscan
