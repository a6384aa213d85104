/*
 * Turns the records of the analyses into nlohmann::json trees, one public function per kind of
 * result. The small functions in the unnamed namespace build the parts that repeat or nest, such
 * as a strain plane, a curve point or a list of cracks, and the public ones place them beside the
 * model's values, the status and the memo. Nothing is computed again or kept between calls: each
 * tree depends on the arguments alone. A value that is missing normally keeps its key and becomes
 * null, so a reader can tell it from a zero or a false.
 */
#include "json/results_json.h"

#include <utility>

#include "analysis/nbr_crack_control.h"
#include "json/json_values.h"
#include "tabs/nbr_cracks.h"

namespace flexiscan {

namespace {

// In nlohmann's brace syntax a list whose elements are all [string, value] pairs becomes an
// object; one element of another shape would turn the whole into an array.
nlohmann::json PlaneJson(double angle, double eps1, double eps2) {
  return {{"Angulo", angle}, {"Eps1", eps1}, {"Eps2", eps2}};
}

// `relative_depth` has to be read together with `relative_to`: it refers to "d" when RupturaArmPas
// is 1 and to "h" for any other value.
nlohmann::json EnvelopePointJson(const EnvelopePoint& p) {
  return {{"Angulo", p.Angulo},
          {"Eps1", p.Eps1},
          {"Eps2", p.Eps2},
          {"relative_depth", p.RelativeDepth},
          {"relative_to", p.RupturaArmPas == 1 ? "d" : "h"},
          {"Forca", p.Forca},
          {"Mxx", p.Mxx},
          {"Myy", p.Myy}};
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new one. Until it gets its own case, such a value would fall through to the last return and be
// reported as "nd_out_of_reach".
const char* EndName(CurveEnd end) {
  switch (end) {
    case CurveEnd::IterationCap:
      return "iteration_cap";
    case CurveEnd::NotFinite:
      return "not_finite";
    case CurveEnd::Cancelled:
      return "cancelled";
    case CurveEnd::NdOutOfReach:
      break;
  }
  return "nd_out_of_reach";
}

// A NaN or infinite floating-point number stays as it is in the tree; nlohmann writes it as null
// only when the tree is dumped to text.
nlohmann::json CurvePointJson(const MomentCurvaturePoint& p) {
  return {{"Eps1", p.Eps1},           {"Eps2", p.Eps2},         {"N", p.N},
          {"Curvatura", p.Curvatura}, {"DeltaEps", p.DeltaEps}, {"MxxRot", p.MxxRot},
          {"MyyRot", p.MyyRot},       {"Mxx", p.Mxx},           {"Myy", p.Myy},
          {"residual", p.residual}};
}

// `number` is the position in the vector plus one, so widths[0] is reported as 1. Filtering or
// sorting the vector beforehand would renumber the entries.
nlohmann::json WidthsJson(const std::vector<CrackWidth>& widths) {
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < widths.size(); ++i)
    list.push_back({{"number", i + 1}, {"stress", widths[i].stress}, {"wk", widths[i].width}});
  return list;
}

// Serves both `barras` and `cabos`. Unlike WidthsJson, it takes the number from the record itself,
// so the order of the vector does not affect it.
nlohmann::json BarCracksJson(const std::vector<NbrBarCrack>& bars) {
  nlohmann::json list = nlohmann::json::array();
  for (const NbrBarCrack& bar : bars)
    list.push_back({{"numero", bar.numero},
                    {"phi", bar.phi},
                    {"sigma", OrNull(bar.sigma)},
                    {"Acr", bar.Acr},
                    {"rho_r", OrNull(bar.rho_r)},
                    {"wk1", OrNull(bar.wk1)},
                    {"wk2", OrNull(bar.wk2)},
                    {"wk", OrNull(bar.wk)},
                    {"motivo", TextOrNull(bar.motivo)}});
  return list;
}

// The prestress level's numeric value indexes kPrestressLevelNames, so the enum and that table
// must keep the same order. OrNull tests whether the optional holds a value, not the value itself:
// a held false or 0 is written as such, and null means there is none.
nlohmann::json CracksNbrJson(const NbrCrackCheck& c) {
  const NbrCrackSettings& s = c.settings;
  return {{"caa", ExposureClassText(s.caa)},
          {"protensao", kPrestressLevelNames[static_cast<int>(s.protensao)]},
          {"alfa_e", s.alfa_e},
          {"eta1", s.eta1},
          {"motivo", TextOrNull(c.motivo)},
          {"Angulo", OrNull(c.Angulo)},
          {"Eps1", OrNull(c.Eps1)},
          {"Eps2", OrNull(c.Eps2)},
          {"x", OrNull(c.x)},
          {"fctm", c.fctm},
          {"barras", BarCracksJson(c.barras)},
          {"cabos", BarCracksJson(c.cabos)},
          {"wk_max", OrNull(c.wk_max)},
          {"wk_lim", OrNull(c.wk_lim)},
          {"ELS-F", OrNull(c.ELS_F)},
          {"ELS-D", OrNull(c.ELS_D)},
          {"atende", OrNull(c.atende)},
          {"aviso", TextOrNull(c.aviso)},
          {"alfa", c.alfa_forma},
          {"Mr", OrNull(c.Mr)},
          {"M_Mr", OrNull(c.M_Mr)},
          {"fissura", OrNull(c.fissura)}};
}

}  // namespace

// The plane comes from the run but the forces from the model, so both must belong to the same
// calculation. The two angles differ: the one inside `plane` is the run's, the other is the
// model's.
nlohmann::json StrainStateJson(const SectionModel& m, const StrainStateRun& run,
                               const std::string& result_line) {
  return {{"plane", PlaneJson(run.Angulo, run.Eps1, run.Eps2)},
          {"Forca", m.Forca},
          {"Mxx", m.Mxx},
          {"Myy", m.Myy},
          {"Angulo do Vetor Momento", m.Angulo},
          {"alem_do_elu", run.alem_do_elu},
          {"result", result_line}};
}

nlohmann::json UltimateJson(const SectionModel& model, const std::string& status,
                            const std::vector<std::string>& memo, const UltimateTabRun& run,
                            const std::vector<ChartPoint>& design_point) {
  // Started as array() because a default json is null: with no points the result is [] and readers
  // can still iterate.
  nlohmann::json envelope = nlohmann::json::array();
  for (const EnvelopePoint& p : run.points) envelope.push_back(EnvelopePointJson(p));
  // Stays null unless there is a point; only the first of `design_point` is used.
  nlohmann::json design = nullptr;
  if (!design_point.empty())
    design = {{"Mxx", design_point.front().x}, {"Myy", design_point.front().y}};
  // `verificado` is false both when the run has no design point and when the point fails, and
  // `eta` is null both without a point and without a utilisation.
  return {{"Nd", model.Nd},
          {"Nmax", model.Nmax},
          {"Nmin", model.Nmin},
          {"status", status},
          {"memo", memo},
          {"envelope", std::move(envelope)},
          {"design_point", std::move(design)},
          // The design point's verdict, as `verificar` gives an ELU row's: η where it is
          // defined, and whether the point lies inside the envelope.
          {"eta", run.design_point && run.design_point->utilizacao
                      ? nlohmann::json(*run.design_point->utilizacao)
                      : nlohmann::json(nullptr)},
          {"verificado", run.design_point && run.design_point->verificado}};
}

nlohmann::json MomentCurvatureJson(const SectionModel& model, const std::string& status,
                                   const std::vector<std::string>& memo,
                                   const MomentCurvatureCurve& curve) {
  nlohmann::json points = nlohmann::json::array();
  for (const MomentCurvaturePoint& p : curve.points) points.push_back(CurvePointJson(p));
  return {{"Nd", model.Nd},
          {"Nmax", model.Nmax},
          {"Nmin", model.Nmin},
          {"status", status},
          {"ended_by", EndName(curve.end)},
          {"memo", memo},
          {"points", std::move(points)}};
}

// `converged` is true for one outcome only; all the others become false. The plane, curvature and
// iteration count are written either way, so a reader should look at `converged` before using
// them.
nlohmann::json ServiceJson(const ServiceTabRun& run, const std::string& status,
                           const std::vector<std::string>& memo) {
  const ServiceSearch& s = run.search;
  return {{"plane", PlaneJson(s.Angulo, s.Eps1, s.Eps2)},
          {"Curvatura", s.Curvatura},
          {"Iteracoes", s.Iteracoes},
          {"converged", s.outcome == SearchOutcome::Converged},
          {"bars", WidthsJson(run.cracks.bars)},
          {"tendons", WidthsJson(run.cracks.tendons)},
          {"ELS-F", run.cracks.formation_ok},
          {"ELS-D", run.cracks.decompression_ok},
          {"alem_do_elu", run.alem_do_elu},
          {"fissuracao_nbr", CracksNbrJson(run.cracks_nbr)},
          {"status", status},
          {"memo", memo}};
}

// checks[i] belongs to rows[i], so `rows` must be in the same order and at least as long. With 5
// rows and 3 checks, the first 3 rows are listed.
nlohmann::json DesignCheckJson(const Combinations& rows,
                               const std::vector<CombinationCheck>& checks, bool cracks_nbr) {
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < checks.size(); ++i) {
    const Combination& row = rows[i];
    const CombinationCheck& c = checks[i];
    list.push_back({{"nome", row.nome},
                    {"tipo", TypeName(row.tipo)},
                    {"N", row.N},
                    {"Mxx", row.Mxx},
                    {"Myy", row.Myy},
                    {"verificado", c.verificado},
                    {"motivo", TextOrNull(c.motivo)},
                    {"utilizacao", OrNull(c.utilizacao)},
                    {"NR", OrNull(c.NR)},
                    {"MRxx", OrNull(c.MRxx)},
                    {"MRyy", OrNull(c.MRyy)},
                    {"Angulo", OrNull(c.Angulo)},
                    {"Eps1", OrNull(c.Eps1)},
                    {"Eps2", OrNull(c.Eps2)},
                    {"wk_max", OrNull(c.wk_max)},
                    {"ELS-F", OrNull(c.ELS_F)},
                    {"ELS-D", OrNull(c.ELS_D)}});
    // These two keys exist only when the flag is set: an absent key means the flag was off, a null
    // one that the check has no such value.
    if (cracks_nbr) {
      list.back()["wk_nbr"] = OrNull(c.wk_nbr);
      list.back()["wk_lim"] = OrNull(c.wk_lim);
    }
  }
  return {{"combinacoes", std::move(list)}};
}

// `motivo` carries the status only when nothing was designed. The numbers are written in both
// cases, so `dimensionado` comes first for a reader. The governing combination is named through
// `rows`, which must therefore be the list the design was run on.
nlohmann::json ReinforcementDesignJson(const Combinations& rows,
                                       const ReinforcementDesignTabRun& run,
                                       const std::string& status) {
  const ReinforcementDesign& d = run.design;
  nlohmann::json bars = nlohmann::json::array();
  for (const DesignedBar& bar : d.bars)
    bars.push_back(
        {{"numero", bar.numero}, {"As", bar.As}, {"As_nec", bar.As_nec}, {"phi", OrNull(bar.phi)}});
  nlohmann::json limits = nlohmann::json::array();
  for (const DesignLimit& limit : d.limits)
    limits.push_back({{"nome", limit.nome},
                      {"item", limit.item},
                      {"regra", limit.regra},
                      {"valor", limit.valor},
                      {"limite", limit.limite},
                      {"atende", limit.atende}});
  return {{"dimensionado", run.designed()},
          {"motivo", run.designed() ? nlohmann::json(nullptr) : nlohmann::json(status)},
          {"k", d.k},
          {"As_total", d.As},
          {"rho", d.rho},
          {"barras", bars},
          {"governante", d.governing ? nlohmann::json(CombinationName(rows, *d.governing))
                                     : nlohmann::json(nullptr)},
          {"eta", OrNull(d.eta)},
          {"eta_bitolas", OrNull(d.eta_real_bars)},
          {"elevado_ao_minimo", d.raised_to_minimum},
          {"monotono", d.monotone},
          {"limites", limits}};
}

}  // namespace flexiscan
