/*
 * Turns an NBR crack check into Portuguese report lines and table cells, and moves its settings
 * between names, form text and numbers. NbrCrackLines builds the whole report from the settings,
 * stage II, bar, verdict and cracking moment lines, while NbrCrackTableRows gives the same bars as
 * cells. An empty Eps1 means there is no service plane, and both then leave the bars out. For
 * options given as text, UnknownNbrCrackName has to accept the names before ApplyNbrCrackOptions
 * uses them.
 */
#include "tabs/nbr_cracks.h"

#include "model/number_text.h"

namespace flexiscan {

namespace {

// Maps a name to an enum value by its position in the table, so the table must follow the
// enumerators' order without gaps. `first` is the value of the entry at index 0: with first = 1, a
// match at index 2 gives the enumerator of value 3. The match is exact, including case.
template <class Choice, std::size_t N>
std::optional<Choice> Named(const std::array<const char*, N>& names, std::string_view name,
                            int first = 0) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<Choice>(static_cast<int>(i) + first);
  return std::nullopt;
}

// The combinations under which levels 2 and 3 check ELS-F and ELS-D (Table 13.4).
struct LevelCombinations {
  const char *formation, *decompression;
};
// Any level other than Limited gets the second, stricter pair, so a new level would need its own
// case here.
LevelCombinations CombinationsOf(PrestressLevel level) {
  if (level == PrestressLevel::Limited) return {"frequente", "quase permanente"};
  return {"rara", "frequente"};
}

std::string Verdict(bool holds) { return holds ? "ATENDIDO" : "NÃO ATENDIDO"; }

// Needs bar.sigma to be set, which is why NbrCrackLines calls it only when the check has a service
// plane. A bar without wk ends with its reason instead; one with wk must also carry rho_r, wk1 and
// wk2, since they are read without a test.
std::string BarLine(const NbrBarCrack& bar, bool tendon, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  std::string line = std::string(tendon ? "   Cabo nr.: " : "   Barra nr.: ") +
                     std::to_string(bar.numero) + "; φ (mm) = " + g5(bar.phi) +
                     (tendon ? "; Δσp (kN/cm²) = " : "; σs (kN/cm²) = ") + g5(*bar.sigma) +
                     "; Acr (cm²) = " + g5(bar.Acr);
  if (!bar.wk) return line + "; " + bar.motivo;
  return line + "; ρr = " + g5(*bar.rho_r) + "; wk,1 (mm) = " + g5(*bar.wk1) +
         "; wk,2 (mm) = " + g5(*bar.wk2) + "; wk (mm) = " + g5(*bar.wk);
}

std::string WidthLine(const NbrCrackCheck& c, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  std::string line = "wk,max (mm) = ";
  // Two different absences: without a plane the width is unknown and shows "-", while a plane
  // without wk_max means no bar is in tension and shows 0.
  if (!c.Eps1)
    line += "-";
  else if (!c.wk_max)
    line += "0 (nenhuma barra tracionada)";
  else
    line += g5(*c.wk_max) + (c.wk_max_cabo ? " (cabo " : " (barra ") +
            std::to_string(c.wk_max_numero) + ")";
  return line + "; wk,lim (mm) = " + (c.wk_lim ? g5(*c.wk_lim) : "-");
}

}  // namespace

std::optional<ExposureClass> ExposureClassNamed(std::string_view name) {
  return Named<ExposureClass>(kExposureClassNames, name);
}

std::optional<PrestressLevel> PrestressLevelNamed(std::string_view name) {
  return Named<PrestressLevel>(kPrestressLevelNames, name);
}

std::optional<SectionShape> SectionShapeNamed(std::string_view name) {
  return Named<SectionShape>(kSectionShapeNames, name, static_cast<int>(SectionShape::Rectangular));
}

// `refusal` is overwritten on each call, also with the empty text of accepted settings, so a
// caller that gathers several reasons must keep the earlier one itself. The settings are returned
// even when refused.
NbrCrackSettings ReadNbrCrackSettings(const NbrCrackForm& form, char sep, std::string& refusal) {
  NbrCrackSettings settings{.caa = form.caa,
                            .protensao = form.protensao,
                            .alfa_e = ParseNumber(form.EdtAlfaE, sep),
                            .eta1 = ParseNumber(form.EdtEta1, sep),
                            .forma = form.forma};
  refusal = NbrCrackSettingsRefusal(settings);
  return settings;
}

std::string NbrCrackSettingsLine(const NbrCrackSettings& s, char sep) {
  return std::string("CAA ") + ExposureClassText(s.caa) + "; " + PrestressLevelText(s.protensao) +
         "; αe = " + FormatGeneral(s.alfa_e, 5, sep) + "; η1 = " + FormatGeneral(s.eta1, 5, sep);
}

std::vector<std::string> NbrStageTwoLines(const NbrCrackCheck& c, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  std::vector<std::string> lines = {"fctm (MPa) = " + g5(c.fctm) +
                                    "; fctk,inf (MPa) = " + g5(c.fctk_inf)};
  if (!c.Eps1)
    lines.push_back("Estádio II: " + c.motivo);
  else
    lines.push_back("Estádio II: Eps1 = " + g5(*c.Eps1) + "; Eps2 = " + g5(*c.Eps2) +
                    "; Angulo = " + g5(*c.Angulo) + "; x (cm) = " + (c.x ? g5(*c.x) : "-"));
  return lines;
}

std::vector<std::string> NbrCrackVerdictLines(const NbrCrackCheck& c, char sep) {
  std::vector<std::string> lines = {WidthLine(c, sep)};
  // A width limit means the check is judged on wk, already covered by the width line. Without one,
  // the verdict rests on ELS-F and ELS-D, each named with the load combination its prestress level
  // asks for.
  if (!c.wk_lim) {
    const LevelCombinations combinations = CombinationsOf(c.settings.protensao);
    if (c.ELS_F && c.ELS_D) {
      lines.push_back(std::string("ELS-F (combinação ") + combinations.formation +
                      "): " + Verdict(*c.ELS_F));
      lines.push_back(std::string("ELS-D (combinação ") + combinations.decompression +
                      "): " + Verdict(*c.ELS_D));
    } else {
      lines.push_back("ELS-F e ELS-D: sem plano de serviço");
    }
  }
  // `atende` has three states: empty means nothing was judged, which must not read as a failure.
  lines.push_back(!c.atende ? "Sem verificação" : *c.atende ? "ATENDE" : "NÃO ATENDE");
  if (!c.aviso.empty()) lines.push_back(c.aviso);
  return lines;
}

// Tells three cases apart by which values are set: Mr present, when M_Mr and fissura must be set
// too; only fissura present, for a section without bending moment; neither, for a prestressed
// section.
std::string NbrCrackingMomentLine(const NbrCrackCheck& c, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  if (c.Mr)
    return "Mr (kN.cm) = " + g5(*c.Mr) + "; α = " + g5(c.alfa_forma) + "; M/Mr = " +
           g5(*c.M_Mr) + (*c.fissura ? ": a seção fissura" : ": a seção não fissura");
  if (c.fissura) return "Mr: sem momento fletor, a seção não fissura";
  return "Mr: seção protendida, formação de fissuras pelo ELS-F";
}

namespace {

std::vector<std::string> BarCells(const NbrBarCrack& bar, bool tendon,
                                  std::optional<double> wk_lim, char sep) {
  auto g5 = [sep](std::optional<double> v) { return v ? FormatGeneral(*v, 5, sep) : ""; };
  std::string verdict = bar.motivo;
  // The limit itself passes, and the comparison uses the unrounded width: with a limit of 0.3, a
  // wk of 0.300001 shows as 0.3 in its cell but reads "não atende". Without a width or a limit,
  // the cell keeps the bar's reason.
  if (bar.wk && wk_lim) verdict = *bar.wk <= *wk_lim ? "atende" : "não atende";
  return {(tendon ? "cabo " : "") + std::to_string(bar.numero),
          g5(bar.phi),
          g5(bar.sigma),
          g5(bar.Acr),
          g5(bar.rho_r),
          g5(bar.wk1),
          g5(bar.wk2),
          g5(bar.wk),
          g5(wk_lim),
          verdict};
}

}  // namespace

std::vector<std::vector<std::string>> NbrCrackTableRows(const NbrCrackCheck& c, char sep) {
  std::vector<std::vector<std::string>> rows;
  if (!c.Eps1) return rows;
  // Bars come before tendons, the same order as in NbrCrackLines; the "cabo " prefix tells apart a
  // bar and a tendon with equal numbers.
  for (const NbrBarCrack& bar : c.barras) rows.push_back(BarCells(bar, false, c.wk_lim, sep));
  for (const NbrBarCrack& bar : c.cabos) rows.push_back(BarCells(bar, true, c.wk_lim, sep));
  return rows;
}

std::vector<std::string> NbrCrackLines(const NbrCrackCheck& c, char sep) {
  // The empty first line separates this block from whatever text it is appended to.
  std::vector<std::string> lines = {"", "FISSURAÇÃO — NBR 6118",
                                    NbrCrackSettingsLine(c.settings, sep)};
  if (c.fctm == 0) {  // refused before anything was computed
    lines.push_back(c.motivo);
    return lines;
  }
  const std::vector<std::string> stage_two = NbrStageTwoLines(c, sep);
  lines.insert(lines.end(), stage_two.begin(), stage_two.end());
  if (c.Eps1) {
    for (const NbrBarCrack& bar : c.barras) lines.push_back(BarLine(bar, false, sep));
    for (const NbrBarCrack& bar : c.cabos) lines.push_back(BarLine(bar, true, sep));
  }
  const std::vector<std::string> verdict = NbrCrackVerdictLines(c, sep);
  lines.insert(lines.end(), verdict.begin(), verdict.end());
  lines.push_back(NbrCrackingMomentLine(c, sep));
  return lines;
}

// Returns the message for the first unknown name, in the order class, prestress, shape, or "" when
// all are known or absent. The numeric options are not examined here; they stay text until
// ReadNbrCrackSettings parses them.
std::string UnknownNbrCrackName(const NbrCrackOptions& options) {
  auto unknown = [](const std::optional<std::string>& name, auto named, const auto& names,
                    const char* what) -> std::string {
    if (!name || named(*name)) return "";
    std::string choices;
    for (const char* choice : names) choices += std::string(choices.empty() ? "" : ", ") + choice;
    return std::string(what) + " '" + *name + "' desconhecida: uma de " + choices;
  };
  for (const std::string& why :
       {unknown(options.caa, ExposureClassNamed, kExposureClassNames, "Classe de agressividade"),
        unknown(options.protensao, PrestressLevelNamed, kPrestressLevelNames,
                "Protensão"),
        unknown(options.forma, SectionShapeNamed, kSectionShapeNames, "Forma")})
    if (!why.empty()) return why;
  return "";
}

// Only the options given replace form values. Each name must already have passed
// UnknownNbrCrackName, because the lookup result is dereferenced without a test.
void ApplyNbrCrackOptions(NbrCrackForm& form, const NbrCrackOptions& options) {
  if (options.caa) form.caa = *ExposureClassNamed(*options.caa);
  if (options.protensao) form.protensao = *PrestressLevelNamed(*options.protensao);
  if (options.forma) form.forma = *SectionShapeNamed(*options.forma);
  if (options.alfa_e) form.EdtAlfaE = *options.alfa_e;
  if (options.eta1) form.EdtEta1 = *options.eta1;
}

void JudgeDesignCheckOnNbrCracks(DesignCheckForm& form, const NbrCrackOptions& options,
                                 bool wk_lim_given) {
  form.check_cracks_nbr_on = true;
  form.wk_lim_overrides_class = wk_lim_given;
  ApplyNbrCrackOptions(form.check_cracks_nbr, options);
}

}  // namespace flexiscan
