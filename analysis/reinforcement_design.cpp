#include "analysis/reinforcement_design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "analysis/axial_limits.h"
#include "analysis/nbr_crack_control.h"
#include "mechanics/resultantes.h"
#include "model/bar_diameters.h"
#include "model/number_text.h"

namespace flexiscan {

namespace detail {

namespace {

// Points of the scan that replaces the bisection where the table is not monotone in k.
constexpr int kScanPoints = 40;
// With a zero floor the scan starts this far below the least passing k seen, at 0 itself.
constexpr double kScanDepth = 1e-3;
// Steps of a bracket or a bisection: far beyond what the accuracy needs from any start.
constexpr int kMaxSteps = 200;
// η is solved to 1e-6 of itself: a rise below this is the search's noise, not the section's.
constexpr double kEtaNoise = 1e-5;
// Halving below this fraction of the start, the chosen bars no longer count: the floor is next.
constexpr double kNegligibleK = 1e-6;

struct Sampled {
  double k = 0;
  KSample sample;
};

// Every k tried, once each, and whether they all agree that more steel does no harm.
class Sampler {
 public:
  explicit Sampler(const std::function<std::optional<KSample>(double)>& at) : at_(at) {}

  std::optional<KSample> At(double k) {
    for (const Sampled& s : samples_)
      if (s.k == k) return s.sample;
    const std::optional<KSample> sample = at_(k);
    if (!sample) return sample;
    for (const Sampled& s : samples_) Compare(s, {k, *sample});
    samples_.push_back({k, *sample});
    return sample;
  }

  bool monotone() const { return monotone_; }

  std::optional<double> LeastPassing() const {
    std::optional<double> least;
    for (const Sampled& s : samples_)
      if (s.sample.pass && (!least || s.k < *least)) least = s.k;
    return least;
  }

 private:
  // A pass below a failure, or a worst η that rises with k, breaks the bisection's premise.
  void Compare(Sampled low, Sampled high) {
    if (high.k < low.k) std::swap(low, high);
    if (low.sample.pass && !high.sample.pass) monotone_ = false;
    if (high.sample.worst > low.sample.worst * (1 + kEtaNoise) + 1e-9) monotone_ = false;
  }

  const std::function<std::optional<KSample>(double)>& at_;
  std::vector<Sampled> samples_;
  bool monotone_ = true;
};

// Narrows [lo, hi] (lo fails, hi passes) to the accuracy; false when stopped.
bool Bisect(Sampler& s, double& lo, double& hi) {
  for (int i = 0; i < kMaxSteps && hi - lo > kDesignAccuracy * hi; ++i) {
    const double mid = lo + (hi - lo) / 2;
    const std::optional<KSample> t = s.At(mid);
    if (!t) return false;
    (t->pass ? hi : lo) = mid;
  }
  return true;
}

// A bracket without a passing end (hi < 0) means that nothing up to the cap passes; one without
// a failing end (lo < 0), that the least k tried passes. Either ends the search.
std::optional<KSearch> EndOfOpenBracket(double lo, double hi, double cap, KSearch r) {
  if (hi < 0) {
    r.outcome = KSearch::Outcome::AboveCap;
    r.k = cap;
    return r;
  }
  if (lo < 0) {
    r.k = hi;
    r.at_floor = true;
    return r;
  }
  return std::nullopt;
}

KSearch Stopped(KSearch r) {
  r.outcome = KSearch::Outcome::Cancelled;
  return r;
}

// Where the samples contradict each other the least passing k may lie anywhere below the
// least passing sample: a geometric grid from the floor up to it, the first pass refined by
// bisection, then stepped down while the step below still passes.
KSearch Scan(Sampler& s, double floor, double cap, KSearch r) {
  r.monotone = false;
  const std::optional<double> least = s.LeastPassing();
  const double top = least.value_or(cap);
  if (least && top <= floor) {  // the floor itself passes: nothing lies below it
    r.k = top;
    r.at_floor = true;
    return r;
  }
  const double bottom = floor > 0 ? std::min(floor, top) : top * kScanDepth;
  std::vector<double> grid;
  if (floor <= 0) grid.push_back(0);
  for (int i = 0; i < kScanPoints; ++i)
    grid.push_back(bottom * std::pow(top / bottom, i / (kScanPoints - 1.0)));
  grid.back() = top;
  double lo = -1, hi = -1;
  for (double k : grid) {
    ++r.scan_points;
    const std::optional<KSample> t = s.At(k);
    if (!t) return Stopped(r);
    if (t->pass) {
      hi = k;
      break;
    }
    lo = k;
  }
  if (const std::optional<KSearch> ended = EndOfOpenBracket(lo, hi, cap, r)) return *ended;
  for (int i = 0; i < kMaxSteps; ++i) {
    if (!Bisect(s, lo, hi)) return Stopped(r);
    r.below = hi * (1 - kDesignAccuracy);
    const std::optional<KSample> t = s.At(r.below);
    if (!t) return Stopped(r);
    if (!t->pass) break;
    hi = r.below;
    lo = hi * (1 - kDesignAccuracy);
  }
  r.k = hi;
  return r;
}

}  // namespace

KSearch FindLeastK(const std::function<std::optional<KSample>(double k)>& at, double start,
                   double floor, double cap) {
  Sampler s(at);
  KSearch r;
  floor = std::max(floor, 0.0);
  start = std::min(std::max(start, floor), cap);
  double lo = -1, hi = -1;  // a failing and a passing k, once found
  std::optional<KSample> t = s.At(start);
  if (!t) return Stopped(r);
  if (t->pass) {
    hi = start;
    for (int i = 0; i < kMaxSteps && lo < 0 && hi > floor; ++i) {
      double next = hi / 2;
      if (next <= floor || next < start * kNegligibleK) next = floor;
      if (!(t = s.At(next))) return Stopped(r);
      (t->pass ? hi : lo) = next;
    }
  } else {
    lo = start;
    for (int i = 0; i < kMaxSteps && hi < 0 && lo < cap; ++i) {
      const double next = lo > 0 ? std::min(2 * lo, cap) : cap;
      if (!(t = s.At(next))) return Stopped(r);
      (t->pass ? hi : lo) = next;
    }
  }
  if (s.monotone()) {
    if (const std::optional<KSearch> ended = EndOfOpenBracket(lo, hi, cap, r)) return *ended;
    if (!Bisect(s, lo, hi)) return Stopped(r);
    r.below = hi * (1 - kDesignAccuracy);
    if (!s.At(r.below)) return Stopped(r);
    if (s.monotone()) {
      r.k = hi;
      return r;
    }
  }
  return Scan(s, floor, cap, r);
}

}  // namespace detail

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// NBR 6118 17.3.5.3 (columns) and 17.3.5.2 (beams).
constexpr double kColumnNdShare = 0.15, kColumnLeastRatio = 0.004;
constexpr double kColumnGreatestRatio = 0.08, kColumnGreatestOutsideLaps = 0.04;
constexpr double kBeamLeastRatio = 0.0015, kBeamGreatestRatio = 0.04;
constexpr double kLeastMomentFactor = 0.8, kFctkSupOverFctm = 1.3;
// NBR 6118 18.4.2.1: 10 mm ≤ φ ≤ b/8 for the bars of a column.
constexpr double kColumnLeastPhi = 10, kColumnWidthPerPhi = 8;
// NBR 6118 14.6.4.3: x/d of a beam at the ultimate limit state.
constexpr double kDuctilityToC50 = 0.45, kDuctilityAboveC50 = 0.35;
// A limit met but for the rounding of sums of areas is met: k at the minimum gives As,min
// back to a few units of the last place.
constexpr double kLimitRounding = 1e-9;

// How badly a row fails or how close it comes: η of an ELU row (infinite when it fails
// without one, 0 when it passes without one); an ELS row 1 when it fails, else 0.
double Severity(const Combination& row, const CombinationCheck& check) {
  if (row.tipo == CombinationType::ELS) return check.verificado ? 0 : 1;
  if (check.utilizacao && std::isfinite(*check.utilizacao)) return *check.utilizacao;
  return check.verificado ? 0 : kInfinity;
}

detail::KSample SampleOf(const Combinations& rows, const std::vector<CombinationCheck>& checks) {
  detail::KSample s{true, 0};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    s.pass = s.pass && checks[i].verificado;
    if (rows[i].tipo == CombinationType::ELU)
      s.worst = std::max(s.worst, Severity(rows[i], checks[i]));
  }
  return s;
}

// The worst row among those `counts` admits, the first of equals.
template <typename Counts>
std::optional<std::size_t> WorstRow(const Combinations& rows,
                                    const std::vector<CombinationCheck>& checks, Counts counts) {
  std::optional<std::size_t> worst;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!counts(i)) continue;
    if (!worst || Severity(rows[i], checks[i]) > Severity(rows[*worst], checks[*worst])) worst = i;
  }
  return worst;
}

std::optional<std::size_t> WorstFailingRow(const Combinations& rows,
                                           const std::vector<CombinationCheck>& checks) {
  return WorstRow(rows, checks, [&](std::size_t i) { return !checks[i].verificado; });
}

std::optional<std::size_t> WorstAnyRow(const Combinations& rows,
                                       const std::vector<CombinationCheck>& checks) {
  return WorstRow(rows, checks, [](std::size_t) { return true; });
}

std::optional<std::size_t> WorstUltimateRow(const Combinations& rows,
                                            const std::vector<CombinationCheck>& checks) {
  return WorstRow(rows, checks,
                  [&](std::size_t i) { return rows[i].tipo == CombinationType::ELU; });
}

// The bars as typed and which of them change.
struct Layout {
  std::vector<double> typed;
  std::vector<bool> changes;
  double changed = 0, kept = 0;  // cm², the typed areas summed

  std::vector<double> AreasAt(double k) const {
    std::vector<double> areas = typed;
    for (std::size_t i = 0; i < areas.size(); ++i)
      if (changes[i]) areas[i] = k * typed[i];
    return areas;
  }
};

Layout LayoutOf(const SectionModel& m, const std::vector<bool>& changes) {
  Layout layout{m.AsPas, changes};
  layout.changes.resize(m.AsPas.size(), changes.empty());
  for (std::size_t i = 0; i < layout.typed.size(); ++i)
    (layout.changes[i] ? layout.changed : layout.kept) += layout.typed[i];
  return layout;
}

// The section with the bars' areas set as asked, checked against a table as `verificar`
// checks it: the axial limits follow the areas, as preparing the section would set them.
class AreasCheck {
 public:
  AreasCheck(const SectionModel& m, const DesignCheckSettings& settings, std::stop_token stop)
      : work_(m), settings_(settings), stop_(std::move(stop)) {}

  void SetAreas(const std::vector<double>& areas) {
    work_.AsPas = areas;
    ComputeAxialLimits(work_, work_.EpsSu);
  }

  // Nothing when stopped.
  std::optional<std::vector<CombinationCheck>> Check(const Combinations& rows,
                                                     const std::vector<double>& areas) {
    SetAreas(areas);
    std::vector<CombinationCheck> checks = CheckCombinations(work_, rows, settings_, {}, stop_);
    if (checks.size() < rows.size() || stop_.stop_requested()) return std::nullopt;
    return checks;
  }

  const SectionModel& model() const { return work_; }

 private:
  SectionModel work_;
  const DesignCheckSettings& settings_;
  std::stop_token stop_;
};

double LargestCompression(const Combinations& rows) {
  double largest = 0;
  for (const Combination& row : rows)
    if (row.tipo == CombinationType::ELU) largest = std::max(largest, row.N);
  return largest;
}

// The moment direction that Md,min follows: the governing row's, or the largest moment of the
// table when that row has none.
std::optional<std::size_t> MomentRow(const Combinations& rows,
                                     std::optional<std::size_t> governing) {
  auto magnitude = [&rows](std::size_t i) { return std::hypot(rows[i].Mxx, rows[i].Myy); };
  if (governing && magnitude(*governing) > 0) return governing;
  std::optional<std::size_t> largest;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (magnitude(i) > 0 && (!largest || magnitude(i) > magnitude(*largest))) largest = i;
  return largest;
}

std::string Num(double value, char sep) { return FormatGeneral(value, 5, sep); }

DesignLimit Limit(std::string nome, std::string item, std::string regra, std::string unidade,
                  double valor, double limite, bool minimo) {
  const double slack = kLimitRounding * std::abs(limite);
  const bool atende = minimo ? valor >= limite - slack : valor <= limite + slack;
  return {std::move(nome), std::move(item), std::move(regra), std::move(unidade),
          valor,           limite,          minimo,           atende};
}

// x/d at the plane of an ultimate row: x below the top of the turned section, d the depth of
// the centroid of the bars in tension there (of the deepest bar when none is).
std::optional<double> DepthRatio(const SectionModel& work, const CombinationCheck& check) {
  if (!check.Angulo || !check.Eps1 || !check.Eps2) return std::nullopt;
  const PreparedSection s = PreparedOf(work);
  TurnedSection turned;
  TurnSection(s, *check.Angulo, turned);
  const PlaneStrains plane{*check.Eps1, *check.Eps2};
  const NeutralLine line = LocateNeutralLine(turned, plane, work.EpsC2);
  double area = 0, moment = 0, deepest = 0;
  for (std::size_t i = 0; i < work.AsPas.size(); ++i) {
    const ReinforcementState bar = BarState(s, turned, plane, i);
    deepest = std::max(deepest, bar.depth);
    if (bar.strain < 0) {
      area += work.AsPas[i];
      moment += work.AsPas[i] * bar.depth;
    }
  }
  const double d = area > 0 ? moment / area : deepest;
  if (!(d > 0)) return std::nullopt;
  return line.XLN / d;
}

// The least width of the polygon's bounding box, cm.
double LeastWidth(const SectionModel& m) {
  double x0 = kInfinity, x1 = -kInfinity, y0 = kInfinity, y1 = -kInfinity;
  for (const Tcoord& p : m.PolygCG) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return std::min(x1 - x0, y1 - y0);
}

// The state of one design run: the section, the table, the checks of every k tried.
class Designer {
 public:
  Designer(const SectionModel& m, const ReinforcementDesignRequest& request,
           const DesignProgress& progress, std::stop_token stop)
      : m_(m),
        request_(request),
        progress_(progress),
        layout_(LayoutOf(m, request.changes)),
        check_(m, request.settings, std::move(stop)) {}

  ReinforcementDesign Run();

 private:
  std::optional<detail::KSample> TableAt(double k);
  std::optional<std::vector<CombinationCheck>> CheckTable(const std::vector<double>& areas);
  bool Search(double start, double floor);
  std::optional<double> BeamLeastMomentK(double start, double floor);
  void FillBars(double k, const std::vector<double>* phis);
  bool ChooseRealBars();
  void AddLimits(const ColumnSteelLimits& column, double As_min_changed);
  ReinforcementDesign Impossible();
  ReinforcementDesign Cancelled();

  const SectionModel& m_;
  const ReinforcementDesignRequest& request_;
  const DesignProgress& progress_;
  Layout layout_;
  AreasCheck check_;
  std::map<double, std::vector<CombinationCheck>> tried_;
  detail::KSearch search_;
  std::vector<double> areas_;             // as designed
  std::optional<double> least_moment_;    // Md,min of a beam, kN.cm
  bool least_moment_beyond_max_ = false;  // not carried even at As,max
  ReinforcementDesign d_;
};

std::optional<std::vector<CombinationCheck>> Designer::CheckTable(
    const std::vector<double>& areas) {
  std::optional<std::vector<CombinationCheck>> checks = check_.Check(request_.rows, areas);
  if (!checks) return checks;
  ++d_.exact_checks;
  if (progress_) progress_(d_.exact_checks);
  return checks;
}

std::optional<detail::KSample> Designer::TableAt(double k) {
  std::optional<std::vector<CombinationCheck>> checks = CheckTable(layout_.AreasAt(k));
  if (!checks) return std::nullopt;
  const detail::KSample sample = SampleOf(request_.rows, *checks);
  tried_[k] = std::move(*checks);
  return sample;
}

// The least k at or above `floor`; false when stopped or beyond As,max.
bool Designer::Search(double start, double floor) {
  search_ = detail::FindLeastK([this](double k) { return TableAt(k); }, start, floor, d_.k_max);
  d_.monotone = d_.monotone && search_.monotone;
  d_.scan_points += search_.scan_points;
  return search_.outcome == detail::KSearch::Outcome::Found;
}

// The least k that carries Md,min at N = 0 along the governing moment, at least `floor`;
// k at As,max when even that does not, nothing when stopped.
std::optional<double> Designer::BeamLeastMomentK(double start, double floor) {
  const std::optional<std::size_t> row = MomentRow(request_.rows, d_.governing);
  if (!row) return floor;
  const Combination& along = request_.rows[*row];
  least_moment_ = MinimumMoment(m_, along.Mxx, along.Myy);
  if (!least_moment_) return floor;
  const double length = std::hypot(along.Mxx, along.Myy);
  const Combinations one = {{"Md,min", CombinationType::ELU, 0, *least_moment_ * along.Mxx / length,
                             *least_moment_ * along.Myy / length}};
  const detail::KSearch s = detail::FindLeastK(
      [&](double k) -> std::optional<detail::KSample> {
        const std::optional<std::vector<CombinationCheck>> checks =
            check_.Check(one, layout_.AreasAt(k));
        if (!checks) return std::nullopt;
        return SampleOf(one, *checks);
      },
      start, floor, d_.k_max);
  switch (s.outcome) {
    case detail::KSearch::Outcome::Found:
      return s.k;
    case detail::KSearch::Outcome::AboveCap:
      least_moment_beyond_max_ = true;
      return d_.k_max;
    case detail::KSearch::Outcome::Cancelled:
      break;
  }
  return std::nullopt;
}

void Designer::FillBars(double k, const std::vector<double>* phis) {
  d_.bars.clear();
  areas_ = layout_.AreasAt(k);
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    if (!layout_.changes[i]) continue;
    DesignedBar bar{static_cast<int>(i) + 1, areas_[i], std::nullopt, areas_[i]};
    if (phis) {
      bar.phi = (*phis)[i];
      bar.As = BarArea(*bar.phi);
      areas_[i] = bar.As;
    }
    d_.bars.push_back(bar);
  }
  d_.As = 0;
  for (const DesignedBar& bar : d_.bars) d_.As += bar.As;
  d_.As_all = 0;
  for (double area : areas_) d_.As_all += area;
  d_.rho = d_.As_all / d_.Ac;
}

ReinforcementDesign Designer::Impossible() {
  d_.outcome = DesignOutcome::Impossible;
  d_.k = d_.k_max;
  FillBars(d_.k_max, nullptr);
  d_.checks = tried_[d_.k_max];
  d_.governing = WorstFailingRow(request_.rows, d_.checks);
  if (d_.governing) d_.eta = d_.checks[*d_.governing].utilizacao;
  return d_;
}

ReinforcementDesign Designer::Cancelled() {
  d_.outcome = DesignOutcome::Cancelled;
  return d_;
}

// The group of the changed bar that works hardest in the failing row's plane: the largest
// strain of either sign at the ultimate limit, the largest tension in service (crack widths
// grow with it). Every group when the row has no plane.
std::vector<int> GroupsToRaise(const SectionModel& work, const Combination& row,
                               const CombinationCheck& check, const Layout& layout,
                               const std::vector<int>& groups) {
  std::vector<int> all;
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (layout.changes[i] && std::find(all.begin(), all.end(), groups[i]) == all.end())
      all.push_back(groups[i]);
  if (!check.Angulo || !check.Eps1 || !check.Eps2) return all;
  const PreparedSection s = PreparedOf(work);
  TurnedSection turned;
  TurnSection(s, *check.Angulo, turned);
  std::optional<std::size_t> hardest;
  double hardest_strain = -kInfinity;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!layout.changes[i]) continue;
    const double strain = BarState(s, turned, {*check.Eps1, *check.Eps2}, i).strain;
    const double work_done = row.tipo == CombinationType::ELS ? -strain : std::abs(strain);
    if (work_done > hardest_strain) {
      hardest_strain = work_done;
      hardest = i;
    }
  }
  if (!hardest) return all;
  return {groups[*hardest]};
}

// Bars of equal typed area share a diameter unless the caller grouped them.
std::vector<int> GroupsOf(const ReinforcementDesignRequest& request, const Layout& layout) {
  if (request.groups.size() == layout.typed.size()) return request.groups;
  std::vector<int> groups(layout.typed.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    groups[i] = static_cast<int>(i);
    for (std::size_t j = 0; j < i; ++j)
      if (layout.typed[j] == layout.typed[i]) {
        groups[i] = groups[j];
        break;
      }
  }
  return groups;
}

// The smallest usual diameter for each group's required area, then the design check with
// those bars, the hardest-working group moved up one diameter while a row fails.
bool Designer::ChooseRealBars() {
  const std::vector<int> groups = GroupsOf(request_, layout_);
  std::map<int, std::size_t> diameter;  // per group, into kUsualBarDiameters
  const char sep = request_.settings.decimal_separator;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!layout_.changes[i]) continue;
    const double required = d_.k * layout_.typed[i];
    const std::optional<double> phi = SmallestBarFor(required);
    if (!phi) {
      d_.outcome = DesignOutcome::NoRealBars;
      d_.motivo = "a barra " + std::to_string(i + 1) + " exige As = " + Num(required, sep) +
                  " cm², mais que uma barra de φ " + Num(kUsualBarDiameters.back(), sep) + " mm";
      return false;
    }
    const auto index = static_cast<std::size_t>(
        std::find(kUsualBarDiameters.begin(), kUsualBarDiameters.end(), *phi) -
        kUsualBarDiameters.begin());
    diameter[groups[i]] = std::max(diameter[groups[i]], index);
  }
  std::vector<double> phis(groups.size(), 0);
  const int most_steps = static_cast<int>(diameter.size() * kUsualBarDiameters.size()) + 1;
  for (int step = 0; step < most_steps; ++step) {
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (layout_.changes[i]) phis[i] = kUsualBarDiameters[diameter[groups[i]]];
    FillBars(d_.k, &phis);
    const std::optional<std::vector<CombinationCheck>> checks = CheckTable(areas_);
    if (!checks) {
      d_.outcome = DesignOutcome::Cancelled;
      return false;
    }
    d_.checks = *checks;
    const std::optional<std::size_t> failing = WorstFailingRow(request_.rows, d_.checks);
    if (!failing) {
      if (const std::optional<std::size_t> worst = WorstUltimateRow(request_.rows, d_.checks))
        d_.eta_real_bars = d_.checks[*worst].utilizacao;
      return true;
    }
    for (int group : GroupsToRaise(check_.model(), request_.rows[*failing], d_.checks[*failing],
                                   layout_, groups)) {
      if (++diameter[group] < kUsualBarDiameters.size()) continue;
      d_.outcome = DesignOutcome::NoRealBars;
      d_.motivo = "a combinação " + CombinationName(request_.rows, *failing) +
                  " exigiria barras de φ acima de " + Num(kUsualBarDiameters.back(), sep) + " mm";
      return false;
    }
  }
  d_.outcome = DesignOutcome::NoRealBars;
  d_.motivo = "as barras reais não foram encontradas";
  return false;
}

void Designer::AddLimits(const ColumnSteelLimits& column, double As_min_changed) {
  const char sep = request_.settings.decimal_separator;
  std::vector<DesignLimit>& limits = d_.limits;
  if (request_.member == MemberType::Column) {
    limits.push_back(Limit(
        "As,min", "17.3.5.3.1",
        "max(" + Num(kColumnNdShare, sep) + " Nd,max/fyd; " + Num(kColumnLeastRatio * 100, sep) +
            " % Ac), Nd,max = " + Num(LargestCompression(request_.rows), sep) + " kN",
        "cm²", d_.As_all, column.As_min, true));
    limits.push_back(Limit("As,max", "17.3.5.3.2",
                           Num(kColumnGreatestRatio * 100, sep) + " % Ac, emendas incluídas", "cm²",
                           d_.As_all, column.As_max, false));
    limits.push_back(Limit("As,max fora das emendas", "17.3.5.3.2",
                           Num(kColumnGreatestOutsideLaps * 100, sep) + " % Ac", "cm²", d_.As_all,
                           column.As_max_outside_laps, false));
    if (request_.real_bars && !d_.bars.empty()) {
      double least = kInfinity, largest = 0;
      for (const DesignedBar& bar : d_.bars) {
        least = std::min(least, *bar.phi);
        largest = std::max(largest, *bar.phi);
      }
      const double b = LeastWidth(m_);
      limits.push_back(Limit("φ,min", "18.4.2.1", Num(kColumnLeastPhi, sep) + " mm", "mm", least,
                             kColumnLeastPhi, true));
      limits.push_back(Limit("φ,max", "18.4.2.1",
                             "b/" + Num(kColumnWidthPerPhi, sep) + ", b = " + Num(b, sep) +
                                 " cm, a menor largura do retângulo que envolve a seção "
                                 "(aproximação para seção não retangular)",
                             "mm", largest, b * 10 / kColumnWidthPerPhi, false));
    }
    return;
  }
  const std::string moment = least_moment_ ? "Md,min = " + Num(kLeastMomentFactor, sep) +
                                                 " W0 fctk,sup = " + Num(*least_moment_, sep) +
                                                 " kN.cm na direção do momento governante; "
                                           : std::string();
  limits.push_back(Limit("As,min", "17.3.5.2.1",
                         moment + "ao menos " + Num(kBeamLeastRatio * 100, sep) + " % Ac", "cm²",
                         d_.As, As_min_changed, true));
  if (least_moment_beyond_max_) {
    limits.back().regra += "; Md,min não é resistido nem com As,max";
    limits.back().atende = false;
  }
  limits.push_back(Limit("As,max", "17.3.5.2.4",
                         Num(kBeamGreatestRatio * 100, sep) + " % Ac, tração e compressão", "cm²",
                         d_.As_all, kBeamGreatestRatio * d_.Ac, false));
  std::optional<std::size_t> row = d_.governing;
  if (!row || request_.rows[*row].tipo != CombinationType::ELU)
    row = WorstUltimateRow(request_.rows, d_.checks);
  if (!row) return;
  check_.SetAreas(areas_);
  const std::optional<double> ratio = DepthRatio(check_.model(), d_.checks[*row]);
  if (!ratio) return;
  const bool to_c50 = m_.Fck <= 50;
  const double most = to_c50 ? kDuctilityToC50 : kDuctilityAboveC50;
  limits.push_back(Limit("x/d", "14.6.4.3",
                         "x/d ≤ " + Num(most, sep) + (to_c50 ? " (fck ≤ 50" : " (fck > 50") +
                             " MPa) no plano último de " + CombinationName(request_.rows, *row),
                         "", *ratio, most, false));
}

ReinforcementDesign Designer::Run() {
  if (!(layout_.changed > 0)) {
    d_.motivo = kChosenBarsWithoutArea;
    return d_;
  }
  d_.Ac = std::abs(m_.Area);
  const bool column = request_.member == MemberType::Column;
  // The code's bounds on k: every bar counts for As,max and a column's As,min, the changed
  // (tension) bars for a beam's.
  const ColumnSteelLimits limits = ColumnLimits(LargestCompression(request_.rows), m_.Fyd, d_.Ac);
  const double As_max = column ? limits.As_max : kBeamGreatestRatio * d_.Ac;
  d_.k_max = (As_max - layout_.kept) / layout_.changed;
  if (!(d_.k_max > 0)) {
    d_.outcome = DesignOutcome::Impossible;
    d_.motivo = kKeptBarsBeyondMaximum;
    return d_;
  }
  double k_min = column ? (limits.As_min - layout_.kept) / layout_.changed
                        : kBeamLeastRatio * d_.Ac / layout_.changed;
  k_min = std::max(k_min, 0.0);

  if (!Search(1, std::min(k_min, d_.k_max))) {
    if (search_.outcome == detail::KSearch::Outcome::Cancelled) return Cancelled();
    return Impossible();
  }
  // The row that decides k fails a step below it; where the minimum decides, the worst at k.
  d_.governing = search_.at_floor ? WorstAnyRow(request_.rows, tried_[search_.k])
                                  : WorstFailingRow(request_.rows, tried_[search_.below]);
  if (!column) {
    const std::optional<double> k_moment = BeamLeastMomentK(search_.k, k_min);
    if (!k_moment) return Cancelled();
    k_min = std::max(k_min, *k_moment);
    // Above what the table asks: the table at that minimum, which passes where the table is
    // monotone in k, and the least k above it otherwise.
    if (k_min > search_.k && !Search(k_min, std::min(k_min, d_.k_max))) {
      if (search_.outcome == detail::KSearch::Outcome::Cancelled) return Cancelled();
      return Impossible();
    }
    if (!search_.at_floor) d_.governing = WorstFailingRow(request_.rows, tried_[search_.below]);
  }
  d_.k_min = k_min;
  d_.k = search_.k;
  d_.raised_to_minimum = search_.at_floor && d_.k > 0;
  d_.checks = tried_[d_.k];
  if (d_.raised_to_minimum) d_.governing = WorstAnyRow(request_.rows, d_.checks);
  if (d_.governing) d_.eta = d_.checks[*d_.governing].utilizacao;
  FillBars(d_.k, nullptr);
  if (request_.real_bars && !ChooseRealBars()) {
    if (d_.outcome == DesignOutcome::NoRealBars) {
      FillBars(d_.k, nullptr);
      d_.checks = tried_[d_.k];
    }
    return d_;
  }
  AddLimits(limits, k_min * layout_.changed);
  d_.outcome = DesignOutcome::Designed;
  return d_;
}

}  // namespace

std::string CombinationName(const Combinations& rows, std::size_t row) {
  return rows[row].nome.empty() ? "linha " + std::to_string(row + 1) : rows[row].nome;
}

std::optional<double> SmallestBarFor(double area) {
  for (double phi : kUsualBarDiameters)
    if (BarArea(phi) >= area) return phi;
  return std::nullopt;
}

ColumnSteelLimits ColumnLimits(double Nd_max, double fyd, double Ac) {
  return {std::max(kColumnNdShare * std::max(Nd_max, 0.0) / fyd, kColumnLeastRatio * Ac),
          kColumnGreatestRatio * Ac, kColumnGreatestOutsideLaps * Ac};
}

std::optional<double> MinimumMoment(const SectionModel& m, double Mxx, double Myy) {
  if (Mxx == 0 && Myy == 0) return std::nullopt;
  const double tension = TensionPerUnitMoment(m, Mxx, Myy);        // 1 / W0
  const double fctk_sup = kFctkSupOverFctm * FctmNbr(m.Fck) / 10;  // kN/cm²
  const double moment = kLeastMomentFactor * fctk_sup / tension;
  if (!(tension > 0) || !std::isfinite(moment)) return std::nullopt;
  return moment;
}

ReinforcementDesign DesignReinforcement(const SectionModel& m,
                                        const ReinforcementDesignRequest& request,
                                        const DesignProgress& progress, std::stop_token stop) {
  ReinforcementDesign refused;
  if (!m.UsaArmPas || m.AsPas.empty()) {
    refused.motivo = kNoPassiveBars;
    return refused;
  }
  Designer designer(m, request, progress, std::move(stop));
  return designer.Run();
}

}  // namespace flexiscan
