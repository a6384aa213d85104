#include "tabs/design_check_tab.h"

#include <cmath>

#include "analysis/axial_limits.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "tabs/status_texts.h"

namespace flexiscan {

namespace {

std::string Number(const std::optional<double>& value, char sep) {
  return value ? FormatGeneral(*value, 8, sep) : std::string();
}

std::string Verdict(const std::optional<bool>& holds) {
  if (!holds) return {};
  return *holds ? "sim" : "nao";
}

}  // namespace

std::vector<std::string> CombinationCells(const Combination& row, char sep) {
  return {row.nome, TypeName(row.tipo), FormatGeneral(row.N, 8, sep), FormatGeneral(row.Mxx, 8, sep),
          FormatGeneral(row.Myy, 8, sep)};
}

std::vector<std::string> ResultCells(const CombinationCheck& c, char sep) {
  return {Verdict(c.verificado), c.motivo,          Number(c.utilizacao, sep), Number(c.NR, sep),
          Number(c.MRxx, sep),   Number(c.MRyy, sep), Number(c.Angulo, sep),   Number(c.Eps1, sep),
          Number(c.Eps2, sep),   Number(c.wk_max, sep), Verdict(c.ELS_F),      Verdict(c.ELS_D)};
}

std::string WorstUtilisationText(const Combinations& rows,
                                 const std::vector<CombinationCheck>& checks, char sep) {
  int failing = 0;
  const CombinationCheck* worst = nullptr;
  std::size_t worst_row = 0;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (!checks[i].verificado) ++failing;
    if (checks[i].utilizacao && (!worst || *checks[i].utilizacao > *worst->utilizacao)) {
      worst = &checks[i];
      worst_row = i;
    }
  }
  std::string text = std::to_string(checks.size()) + " combinações, " + std::to_string(failing) +
                     (failing == 1 ? " não verificada" : " não verificadas");
  if (worst)
    text += "; maior utilização η = " + FormatGeneral(*worst->utilizacao, 5, sep) + " (" +
            (rows[worst_row].nome.empty() ? "linha " + std::to_string(worst_row + 1)
                                          : rows[worst_row].nome) +
            ")";
  return text;
}

bool DesignCheckTabRun::all_pass() const {
  for (const CombinationCheck& check : checks)
    if (!check.verificado) return false;
  return true;
}

DesignCheckTabRun ButVerificarClick(SectionModel& m, MainForm& form, const Repaint& repaint) {
  DesignCheckTabRun run;
  run.refused = true;
  std::string& label = form.LabelStatusVerif;
  const char sep = form.DecimalSeparator;
  PreparaSecao(m, form, label);
  if (!m.DadosCompletos) return run;
  ComputeAxialLimits(m, m.EpsSu);
  form.EdtNmax = FormatGeneral(m.Nmax, 8, sep);
  form.EdtNmin = FormatGeneral(m.Nmin, 8, sep);

  DesignCheckSettings settings;
  settings.mode =
      form.ModoExcentricidade ? UltimateMode::ConstantEccentricity : UltimateMode::ConstantN;
  settings.wk_lim = ParseNumber(form.EdtWkLim, sep);
  settings.require_ELS_F = form.CheckExigirELSF;
  settings.require_ELS_D = form.CheckExigirELSD;
  settings.decimal_separator = sep;
  const char* refusal = nullptr;
  if (!(settings.wk_lim >= 0)) refusal = kWkLimInvalid;
  if (form.Combinacoes.empty()) refusal = kNoCombinations;
  if (refusal) {
    label = refusal;
    m.DadosCompletos = false;
    return run;
  }
  run.refused = false;

  WhileBusy(label, repaint, [&] {
    form.ResultadosVerificacao.clear();
    form.LabelPiorUtilizacao.clear();
    form.ProgressBarVerif = 0;
    const std::size_t total = form.Combinacoes.size();
    run.checks = CheckCombinations(m, form.Combinacoes, settings, [&](std::size_t done) {
      form.ProgressBarVerif = static_cast<int>(done * 100 / total);
      if (repaint) repaint();
    });
    for (const CombinationCheck& check : run.checks)
      form.ResultadosVerificacao.push_back(ResultCells(check, sep));
    form.LabelPiorUtilizacao = WorstUtilisationText(form.Combinacoes, run.checks, sep);
    label = kStatusIdle;
    if (repaint) repaint();
  });
  run.reported = true;
  return run;
}

}  // namespace flexiscan
