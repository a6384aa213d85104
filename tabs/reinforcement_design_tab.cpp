/*
 * Turns the table of combinations and a list of bars into a reinforcement design and the memo that
 * reports it. The click handler checks the section, the settings and the bar list, each able to
 * refuse with a reason, packs them in one request and runs DesignReinforcement under the busy
 * status. The outcome decides what follows: a refusal or a cancellation writes only the status,
 * and the others go through ReinforcementDesignLines, whose last line doubles as the status when
 * there is no design. Writing the designed areas back to the bar table is a separate call, which
 * the click does not make.
 */
#include "tabs/reinforcement_design_tab.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/number_text.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/design_check_tab.h"
#include "tabs/status_texts.h"

namespace flexiscan {

namespace {

// Design checks of the table in a usual run (a bracket, about 14 bisections, the step below),
// for the progress bar, which stops short of the end until the run is done.
constexpr int kUsualChecks = 20;

// Bars typed with the same area text share one diameter.
std::vector<int> TypedAreaGroups(const SectionForm& section, std::size_t bars) {
  // Maps each trimmed text to the index of the first bar that has it; emplace keeps an entry
  // already there, so later bars get that first index. Areas typed as 2, 3 and 2 give the groups
  // 0, 1 and 0. Texts are compared, not numbers, so 2 and 2.0 are two groups.
  std::map<std::string, int, std::less<>> first_of;
  std::vector<int> groups;
  for (std::size_t i = 0; i < bars; ++i) {
    const std::string_view text =
        TrimBlanks(section.PlanArmPas.Cell(BarColumn::As, static_cast<int>(i) + kFirstDataRow));
    groups.push_back(first_of.emplace(std::string(text), static_cast<int>(i)).first->second);
  }
  return groups;
}

// Five significant digits, for reading only; areas meant to be read back get 17 in
// WriteDesignedAreas.
std::string Num(double value, char sep) { return FormatGeneral(value, 5, sep); }

std::string ListOfBars(const ReinforcementDesign& d) {
  std::string list;
  for (const DesignedBar& bar : d.bars)
    list += (list.empty() ? "" : ", ") + std::to_string(bar.numero);
  return list;
}

// Reasons go from the general to the particular: one for the whole run, then the governing
// combination with its η, then that row's own reason. An η that is not finite is left out of the
// line.
std::string ImpossibleLine(const Combinations& rows, const ReinforcementDesign& d, char sep) {
  if (!d.motivo.empty()) return "Impossível: " + d.motivo;
  std::string line = "Impossível: com As,max (k = " + Num(d.k, sep) + ", As = " + Num(d.As, sep) +
                     " cm² nas barras que variam) ";
  if (!d.governing) return line + "a tabela não é verificada";
  line += "a combinação " + CombinationName(rows, *d.governing) + " não é verificada";
  // checks is indexed like rows, so one index serves both; it is read only once the test above has
  // shown that there is a governing row.
  const CombinationCheck& check = d.checks[*d.governing];
  if (d.eta && std::isfinite(*d.eta)) return line + " (η = " + Num(*d.eta, sep) + ")";
  return check.motivo.empty() ? line : line + ": " + check.motivo;
}

std::string GoverningLine(const Combinations& rows, const ReinforcementDesign& d, char sep) {
  // Where the minimum decides k no combination governs: the one nearest its limit is named.
  const std::string title =
      d.raised_to_minimum ? "Combinação mais solicitada: " : "Combinação governante: ";
  if (!d.governing) return title + "nenhuma";
  std::string line = title + CombinationName(rows, *d.governing);
  // An ELS row is named without η, even when one is set.
  if (rows[*d.governing].tipo == CombinationType::ELS) return line + " (ELS)";
  if (d.eta && std::isfinite(*d.eta)) line += " (η = " + Num(*d.eta, sep) + " com k)";
  return line;
}

std::string BarLine(const DesignedBar& bar, char sep) {
  const std::string head = "Barra " + std::to_string(bar.numero) + ": ";
  // Without a diameter the area shown is the calculated one; with one, As belongs to the bar
  // chosen and As_nec is what the calculation asked for.
  if (!bar.phi) return head + "As = " + Num(bar.As, sep) + " cm²";
  return head + "φ " + Num(*bar.phi, sep) + " mm, As = " + Num(bar.As, sep) + " cm² (necessária " +
         Num(bar.As_nec, sep) + " cm²)";
}

std::string LimitLine(const DesignLimit& limit, char sep) {
  const std::string unit = limit.unidade.empty() ? "" : " " + limit.unidade;
  // minimo only picks the sign shown. The verdict comes from atende and is not worked out again
  // from the rounded figures: 4.00001 against a maximum of 4 prints as 4 ≤ 4 and may still read
  // "não atende".
  return limit.nome + " (" + limit.item + "): " + Num(limit.valor, sep) + unit +
         (limit.minimo ? " ≥ " : " ≤ ") + Num(limit.limite, sep) + unit + ", " +
         (limit.atende ? "atende" : "não atende") + " — " + limit.regra;
}

// What the run found, before the limits: k, the governing row, the notes, the bars and totals.
void AddDesignLines(const Combinations& rows, const ReinforcementDesign& d, char sep,
                    std::vector<std::string>& lines) {
  lines.push_back("Barras que variam: " + ListOfBars(d));
  lines.push_back("k = " + Num(d.k, sep) + " (multiplica as áreas digitadas; precisão relativa " +
                  FormatGeneral(kDesignAccuracy, 5, sep) + ")");
  lines.push_back(GoverningLine(rows, d, sep));
  if (d.raised_to_minimum)
    lines.push_back("Armadura elevada ao mínimo da NBR 6118: a tabela pede menos que As,min");
  if (!d.monotone)
    lines.push_back(
        "Aviso: a maior utilização não decresce com k em toda a faixa; k é o menor "
        "de uma varredura de " +
        std::to_string(d.scan_points) + " pontos, refinado");
  for (const DesignedBar& bar : d.bars) lines.push_back(BarLine(bar, sep));
  // rho is a fraction and is printed in percent: 0.015 shows as 1.5 %.
  lines.push_back("As das barras que variam = " + Num(d.As, sep) +
                  " cm²; As total = " + Num(d.As_all, sep) + " cm²; Ac = " + Num(d.Ac, sep) +
                  " cm²; ρ = As/Ac = " + Num(100 * d.rho, sep) + " %");
}

}  // namespace

std::optional<std::vector<bool>> ParseBarList(std::string_view text, int bars,
                                              std::string& refusal) {
  // A negative count is taken as zero, since the cast to an unsigned size would make it huge.
  std::vector<bool> changes(static_cast<std::size_t>(std::max(bars, 0)), false);
  if (TrimBlanks(text).empty()) {
    changes.assign(changes.size(), true);
    return changes;
  }
  // Turns the exception for a bad number into an empty result, so that one test below refuses
  // either end of a range.
  auto number = [&](std::string_view item) -> std::optional<long long> {
    try {
      return ParseInteger(TrimBlanks(item));
    } catch (const ConversionError&) {
      return std::nullopt;
    }
  };
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    const std::optional<long long> first = number(item.substr(0, dash));
    // An item without a dash is a range of one bar: 5 runs from 5 to 5.
    const std::optional<long long> last =
        dash == std::string_view::npos ? first : number(item.substr(dash + 1));
    // This test and the next bound the loop after them: first is at least 1, last is not below
    // first and not above bars, so i - 1 stays inside changes. With 8 bars, "1,2,5-8" marks the
    // indices 0, 1 and 4 to 7; "8-5" is refused here and "5-9" by the next test, which names bar
    // 9.
    if (!first || !last || *first < 1 || *last < *first) {
      refusal = kBarListInvalid;
      return std::nullopt;
    }
    if (*last > bars) {
      refusal = "Barras: a barra " + std::to_string(*last) + " não existe (a tabela tem " +
                std::to_string(bars) + ")";
      return std::nullopt;
    }
    for (long long i = *first; i <= *last; ++i) changes[static_cast<std::size_t>(i - 1)] = true;
    if (comma == std::string_view::npos) return changes;
    text.remove_prefix(comma + 1);
  }
}

std::vector<std::string> ReinforcementDesignLines(const Combinations& rows,
                                                  const ReinforcementDesign& d, MemberType member,
                                                  char sep) {
  std::vector<std::string> lines = {std::string("Dimensionamento da armadura passiva: ") +
                                    (member == MemberType::Column ? "pilar" : "viga") + ", " +
                                    std::to_string(rows.size()) +
                                    (rows.size() == 1 ? " combinação" : " combinações")};
  // Impossible stops at its reason, while NoRealBars shows the design first and the reason after
  // it. The click takes the last line as its status, so nothing may be added after the reason in
  // these two cases.
  switch (d.outcome) {
    case DesignOutcome::Impossible:
      lines.push_back(ImpossibleLine(rows, d, sep));
      return lines;
    case DesignOutcome::NoRealBars:
      AddDesignLines(rows, d, sep, lines);
      lines.push_back("Impossível com barras reais: " + d.motivo);
      return lines;
    case DesignOutcome::Designed:
      break;
    case DesignOutcome::Refused:
    case DesignOutcome::Cancelled:
      return {};
  }
  AddDesignLines(rows, d, sep, lines);
  if (d.eta_real_bars)
    lines.push_back("Com as barras escolhidas todas as combinações são verificadas; maior η = " +
                    Num(*d.eta_real_bars, sep));
  lines.push_back("Limites da NBR 6118:");
  for (const DesignLimit& limit : d.limits) lines.push_back(LimitLine(limit, sep));
  lines.push_back("Verificações da tabela: " + std::to_string(d.exact_checks));
  return lines;
}

ReinforcementDesignTabRun ButDimensionarClick(SectionModel& m, const SectionForm& section,
                                              const DesignCheckForm& check,
                                              ReinforcementDesignForm& form,
                                              AxialLimitsForm& limits, const Repaint& repaint,
                                              std::stop_token stop) {
  ReinforcementDesignTabRun run;
  // Stands until all the input has passed, so that each early return reports a refusal.
  run.refused = true;
  std::string& label = form.LabelStatusDimensionar;
  const char sep = section.DecimalSeparator;
  if (RefuseSectionOrLimits(m, section, limits, label)) return run;

  ReinforcementDesignRequest request;
  std::string refusal;
  request.settings = ReadDesignCheckSettings(check, sep, refusal);
  request.rows = check.Combinacoes;
  request.member = form.ElementoViga ? MemberType::Beam : MemberType::Column;
  request.real_bars = form.CheckBitolas;
  // A lack of bars replaces a reason the settings may have given; the bar list is parsed only
  // while refusal is empty, so it cannot overwrite an earlier reason.
  if (!m.UsaArmPas || m.AsPas.empty()) {
    refusal = kNoPassiveBars;
  } else if (refusal.empty()) {
    const std::optional<std::vector<bool>> changes =
        ParseBarList(form.EdtBarras, static_cast<int>(m.AsPas.size()), refusal);
    if (changes) request.changes = *changes;
    // Needs row i of the form's table to be bar i of AsPas.
    request.groups = TypedAreaGroups(section, m.AsPas.size());
  }
  if (!refusal.empty()) {
    label = refusal;
    m.DadosCompletos = false;
    return run;
  }
  run.refused = false;

  WhileBusy(label, repaint, [&] {
    // Cleared before the run, so that a design refused or cancelled from here on does not leave
    // the former memo on screen.
    form.MemoDimensionamento.clear();
    form.ProgressBarDimensionar = 0;
    const DesignProgress progress = [&](int done) {
      // 5 checks of the usual 20 show 25; the 20th would give 100 and is held at 99, as is every
      // later one.
      form.ProgressBarDimensionar = std::min(99, done * 100 / kUsualChecks);
      if (repaint) repaint();
    };
    run.design = DesignReinforcement(m, request, progress, stop);
    switch (run.design.outcome) {
      case DesignOutcome::Refused:
        run.refused = true;
        label = run.design.motivo;
        m.DadosCompletos = false;
        break;
      case DesignOutcome::Cancelled:
        label = kStatusCancelled;
        break;
      // Designed, Impossible and NoRealBars come here, and for these the memo has at least its
      // heading, so back() has a line to read. The bar goes to 100 without a design too, because
      // the run is done.
      default:
        form.MemoDimensionamento =
            ReinforcementDesignLines(request.rows, run.design, request.member, sep);
        form.ProgressBarDimensionar = 100;
        label = run.designed() ? kStatusIdle : form.MemoDimensionamento.back();
        run.reported = true;
        break;
    }
    if (repaint) repaint();
  });
  return run;
}

// numero counts from 1, so bar 3 goes to row 2 + kFirstDataRow, the same mapping TypedAreaGroups
// reads by. Bars outside the design keep their typed text.
void WriteDesignedAreas(SectionForm& section, const ReinforcementDesign& design) {
  for (const DesignedBar& bar : design.bars)
    section.PlanArmPas.Cell(BarColumn::As, bar.numero - 1 + kFirstDataRow) =
        FormatGeneral(bar.As, 17, section.DecimalSeparator);
}

}  // namespace flexiscan
