/*
 * Checks a table of load combinations and keeps the results attached to their rows while the table
 * is edited or sorted. A run fills the form's cells row by row through a callback and returns the
 * checks. The editing functions work on three parallel lists, Combinacoes, ResultadosVerificacao
 * and the kept checks, where one index means one row, so a change of order or length has to reach
 * all three. After an edit the summary line is rebuilt from the checks that survive. The table can
 * also be exported as CSV, and one row charted against its envelope.
 */
#include "tabs/design_check_tab.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>
#include <variant>

#include "analysis/ultimate_envelope.h"
#include "io/combinations_csv.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/nbr_cracks.h"
#include "tabs/status_texts.h"

namespace flexiscan {

namespace {

// A number without a value is no number: the cell stays empty, as for a column that does
// not apply.
std::string Number(const std::optional<double>& value, char sep) {
  return value && std::isfinite(*value) ? FormatGeneral(*value, 8, sep) : std::string();
}

// An empty text means that no verdict was made, which is different from "nao".
std::string Verdict(const std::optional<bool>& holds) {
  if (!holds) return {};
  return *holds ? "sim" : "nao";
}

// What the verdict of a row depends on: its name does not count.
bool SameCheckInput(const Combination& a, const Combination& b) {
  // The numbers are compared exactly, so the smallest change of a force drops the row's result.
  return a.tipo == b.tipo && a.N == b.N && a.Mxx == b.Mxx && a.Myy == b.Myy;
}

// The result cells and the kept checks, one per row.
void Align(DesignCheckForm& form, KeptChecks& kept) {
  // Growing adds empty results and shrinking cuts them from the end, so this fits the lengths
  // only; it cannot tell which row was removed.
  form.ResultadosVerificacao.resize(form.Combinacoes.size());
  kept.resize(form.Combinacoes.size());
}

// The summary line of the rows that still have a result, each named as the run named it.
void RewriteSummary(DesignCheckForm& form, const KeptChecks& kept, char sep) {
  Combinations rows;
  std::vector<CombinationCheck> checks;
  for (std::size_t i = 0; i < kept.size() && i < form.Combinacoes.size(); ++i) {
    if (!kept[i]) continue;
    rows.push_back(form.Combinacoes[i]);
    // The name is fixed before the rows close up: with results in rows 1 and 3 only, an unnamed
    // row 3 has index 1 here and would otherwise be reported as "linha 2".
    if (rows.back().nome.empty()) rows.back().nome = "linha " + std::to_string(i + 1);
    checks.push_back(*kept[i]);
  }
  form.LabelPiorUtilizacao =
      checks.empty() ? std::string() : WorstUtilisationText(rows, checks, sep);
}

}  // namespace

std::vector<std::string> CombinationCells(const Combination& row, char sep) {
  return {row.nome, TypeName(row.tipo), FormatGeneral(row.N, 8, sep), FormatGeneral(row.Mxx, 8, sep),
          FormatGeneral(row.Myy, 8, sep)};
}

// These cells follow the five of CombinationCells, as columns 5 to 16 counted from 0. SortKeyOf
// relies on the same order, so a change here has to be made there too.
std::vector<std::string> ResultCells(const CombinationCheck& c, char sep) {
  return {Verdict(c.verificado), c.motivo,          Number(c.utilizacao, sep), Number(c.NR, sep),
          Number(c.MRxx, sep),   Number(c.MRyy, sep), Number(c.Angulo, sep),   Number(c.Eps1, sep),
          Number(c.Eps2, sep),   Number(c.wk_max, sep), Verdict(c.ELS_F),      Verdict(c.ELS_D)};
}

std::vector<std::string> NbrCrackCells(const CombinationCheck& c, char sep) {
  return {Number(c.wk_nbr, sep), Number(c.wk_lim, sep)};
}

// `checks[i]` belongs to `rows[i]`; there may be fewer checks than rows, as after a stopped run,
// but not more.
std::string WorstUtilisationText(const Combinations& rows,
                                 const std::vector<CombinationCheck>& checks, char sep) {
  int failing = 0;
  const CombinationCheck* worst = nullptr;
  std::size_t worst_row = 0;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (!checks[i].verificado) ++failing;
    // Rows without a utilisation still count in the totals but cannot be the worst. The comparison
    // is strict, so of two equal rows the first is named.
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

DesignCheckSettings ReadDesignCheckSettings(const DesignCheckForm& form, char sep,
                                            std::string& refusal) {
  DesignCheckSettings settings;
  settings.mode =
      form.ModoExcentricidade ? UltimateMode::ConstantEccentricity : UltimateMode::ConstantN;
  settings.wk_lim = ParseNumber(form.EdtWkLim, sep);
  settings.require_ELS_F = form.CheckExigirELSF;
  settings.require_ELS_D = form.CheckExigirELSD;
  settings.decimal_separator = sep;
  if (form.check_cracks_nbr_on) {
    settings.cracks_nbr = ReadNbrCrackSettings(form.check_cracks_nbr, sep, refusal);
    settings.wk_lim_overrides_class = form.wk_lim_overrides_class;
  }
  // Written as a negation so that NaN is refused as well as a negative limit; zero is accepted.
  if (!(settings.wk_lim >= 0)) refusal = kWkLimInvalid;
  // Tested last, so an empty table replaces any earlier reason.
  if (form.Combinacoes.empty()) refusal = kNoCombinations;
  return settings;
}

// Also true when there are no checks, as after a refused run, so `refused` has to be looked at
// separately.
bool DesignCheckTabRun::all_pass() const {
  for (const CombinationCheck& check : checks)
    if (!check.verificado) return false;
  return true;
}

DesignCheckTabRun ButVerificarClick(SectionModel& m, const SectionForm& section,
                                    DesignCheckForm& form, AxialLimitsForm& limits,
                                    const Repaint& repaint, std::stop_token stop,
                                    const RowDone& row_taken) {
  DesignCheckTabRun run;
  // Set before the tests so that each early return reports a refusal; it is cleared once section
  // and settings are both accepted.
  run.refused = true;
  std::string& label = form.LabelStatusVerif;
  const char sep = section.DecimalSeparator;
  // The limits are written to the form before the settings are read, so they are up to date even
  // when the settings are refused.
  if (RefuseSectionOrLimits(m, section, limits, label)) return run;

  std::string refusal;
  const DesignCheckSettings settings = ReadDesignCheckSettings(form, sep, refusal);
  if (!refusal.empty()) {
    label = refusal;
    m.DadosCompletos = false;
    return run;
  }
  run.refused = false;

  WhileBusy(label, repaint, [&] {
    // The old results are cleared only here, after the refusals, so a refused click leaves the
    // previous table in place.
    form.ResultadosVerificacao.clear();
    form.LabelPiorUtilizacao.clear();
    form.ProgressBarVerif = 0;
    const std::size_t total = form.Combinacoes.size();
    form.ResultadosVerificacao.reserve(total);
    // Each row's cells are written as the row is taken: the other threads go on checking rows
    // meanwhile.
    run.checks = CheckCombinations(
        m, form.Combinacoes, settings,
        [&](std::size_t done, const CombinationCheck& check) {
          std::vector<std::string> cells = ResultCells(check, sep);
          if (form.check_cracks_nbr_on) {
            const std::vector<std::string> nbr = NbrCrackCells(check, sep);
            cells.insert(cells.end(), nbr.begin(), nbr.end());
          }
          // The cells are appended, not stored by index, so the callback has to come one row at a
          // time and in table order.
          form.ResultadosVerificacao.push_back(std::move(cells));
          // Integer percentage, rounded down: 1 row of 3 gives 33. `total` is not zero, because an
          // empty table was refused above.
          form.ProgressBarVerif = static_cast<int>(done * 100 / total);
          if (repaint) repaint();
          if (row_taken) row_taken(done, check);
        },
        stop);
    // Rows left unchecked by a stop keep empty results.
    form.ResultadosVerificacao.resize(total);
    form.LabelPiorUtilizacao = WorstUtilisationText(form.Combinacoes, run.checks, sep);
    // Fewer checks than rows is how a stopped run is recognised.
    label = run.checks.size() < total ? kStatusCancelled : kStatusIdle;
    if (repaint) repaint();
  });
  run.reported = true;
  return run;
}

std::string CombinationCellText(const Combination& row, std::size_t column, char sep) {
  switch (column) {
    case 0:
      return row.nome;
    case 1:
      return TypeName(row.tipo);
    case 2:
      return FloatToText(row.N, sep);
    case 3:
      return FloatToText(row.Mxx, sep);
    case 4:
      return FloatToText(row.Myy, sep);
    default:
      return {};
  }
}

// Returns an empty text on success, otherwise the reason, and then the row is unchanged.
std::string SetCombinationCell(Combination& row, std::size_t column, std::string_view text,
                               char sep) {
  if (column == 0) {
    row.nome = std::string(text);
    return {};
  }
  if (column == 1) {
    const std::optional<CombinationType> type = TypeFromText(text);
    if (!type) return "tipo deve ser ELU ou ELS, não '" + std::string(text) + "'";
    row.tipo = *type;
    return {};
  }
  if (column >= kInputColumns) return "coluna de resultado, não editável";
  // Parsed into a local first, so a text that is no number leaves the old force in the row.
  double value = 0;
  try {
    value = ParseNumber(text, sep);
  } catch (const ConversionError& error) {
    return error.what();
  }
  (column == 2 ? row.N : column == 3 ? row.Mxx : row.Myy) = value;
  return {};
}

// All or nothing: the block is written to a copy, and `rows` is replaced only when every cell was
// accepted.
std::string PasteCombinations(Combinations& rows, std::size_t row, std::size_t column,
                              const std::vector<std::vector<std::string>>& block, char sep) {
  auto refuse = [&](std::size_t r, std::size_t c, const std::string& why) {
    return "linha " + std::to_string(r + 1) + ", coluna " + kCheckColumns[c] + ": " + why;
  };
  if (column >= kInputColumns) return refuse(row, column, "coluna de resultado, não editável");
  Combinations pasted = rows;
  // The table grows to hold the block: 3 lines pasted at row index 4 of a 5-row table make 7 rows.
  if (pasted.size() < row + block.size()) pasted.resize(row + block.size());
  for (std::size_t r = 0; r < block.size(); ++r) {
    // Cells that would land past the input columns are dropped without a message, and a short line
    // leaves the rest of its row as it was.
    for (std::size_t c = 0; c < block[r].size() && column + c < kInputColumns; ++c) {
      const std::string why = SetCombinationCell(pasted[row + r], column + c, block[r][c], sep);
      if (!why.empty()) return refuse(row + r, column + c, why);
    }
  }
  rows = std::move(pasted);
  return {};
}

// Rows are compared by position, not by name. A row inserted in the middle shifts those after it,
// and each one that differs from the row formerly in its place loses its result.
void UpdateCombinations(const SectionForm& section, DesignCheckForm& form, KeptChecks& kept,
                        Combinations rows) {
  // The lists are fitted before the loop so that index i exists in each, and again after the move
  // so that added rows get empty results.
  Align(form, kept);
  const std::size_t kept_rows = std::min(rows.size(), form.Combinacoes.size());
  for (std::size_t i = 0; i < kept_rows; ++i) {
    if (SameCheckInput(form.Combinacoes[i], rows[i])) continue;
    form.ResultadosVerificacao[i].clear();
    kept[i].reset();
  }
  form.Combinacoes = std::move(rows);
  Align(form, kept);
  RewriteSummary(form, kept, section.DecimalSeparator);
}

void RemoveCombinations(const SectionForm& section, DesignCheckForm& form, KeptChecks& kept,
                        std::size_t first, std::size_t count) {
  Align(form, kept);
  // A start past the end removes nothing, and the count is clipped: first 3, count 5 in a table of
  // 6 removes the last three rows.
  if (first >= form.Combinacoes.size()) return;
  const auto offset = static_cast<std::ptrdiff_t>(first);
  const auto end = static_cast<std::ptrdiff_t>(std::min(form.Combinacoes.size(), first + count));
  form.Combinacoes.erase(form.Combinacoes.begin() + offset, form.Combinacoes.begin() + end);
  form.ResultadosVerificacao.erase(form.ResultadosVerificacao.begin() + offset,
                                   form.ResultadosVerificacao.begin() + end);
  kept.erase(kept.begin() + offset, kept.begin() + end);
  // Unnamed rows are called by position, so the summary has to follow the rows that moved up.
  RewriteSummary(form, kept, section.DecimalSeparator);
}

// Unlike UpdateCombinations, this compares nothing: even identical rows lose their results.
void ReplaceCombinations(DesignCheckForm& form, KeptChecks& kept, Combinations rows) {
  form.Combinacoes = std::move(rows);
  form.ResultadosVerificacao.assign(form.Combinacoes.size(), {});
  kept.assign(form.Combinacoes.size(), std::nullopt);
  // No row has a result: no summary.
  form.LabelPiorUtilizacao.clear();
}

std::string CheckResultsCsv(const SectionForm& section, const DesignCheckForm& form) {
  const char decimal = section.DecimalSeparator;
  // With a decimal comma the fields are split by semicolons, so that 12,5 stays one field.
  const char sep = decimal == ',' ? ';' : ',';
  std::string text;
  // The texts typed or chosen (names, reasons) cannot become spreadsheet formulas.
  auto is_text_column = [](std::size_t c) {
    // Later columns are the crack ones, which lie outside kCheckColumns and hold numbers.
    if (c >= kCheckColumns.size()) return false;
    const std::string_view name = kCheckColumns[c];
    return name == "nome" || name == "motivo";
  };
  auto add_line = [&](const std::vector<std::string>& cells, bool header) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) text += sep;
      text += !header && is_text_column(c) ? CsvTextField(cells[c], sep) : CsvField(cells[c], sep);
    }
    text += '\n';
  };
  std::vector<std::string> header(kCheckColumns.begin(), kCheckColumns.end());
  if (form.check_cracks_nbr_on)
    header.insert(header.end(), kNbrCrackColumns.begin(), kNbrCrackColumns.end());
  add_line(header, true);
  for (std::size_t i = 0; i < form.Combinacoes.size(); ++i) {
    std::vector<std::string> cells = CombinationCells(form.Combinacoes[i], decimal);
    if (i < form.ResultadosVerificacao.size())
      cells.insert(cells.end(), form.ResultadosVerificacao[i].begin(),
                   form.ResultadosVerificacao[i].end());
    // Pads a row without results to the header's width, and cuts the crack cells kept from a run
    // made before that check was turned off.
    cells.resize(header.size());
    add_line(cells, false);
  }
  return text;
}

namespace {

// The value a row sorts by: a number, a text, or nothing (sorted last).
using SortKey = std::variant<std::monostate, double, std::string>;

SortKey Key(std::optional<double> value) {
  return value ? SortKey(*value) : SortKey(std::monostate{});
}

// True sorts as 0 and false as 1, so ascending order puts the rows that hold first.
SortKey Key(std::optional<bool> value) {
  return value ? SortKey(*value ? 0.0 : 1.0) : SortKey(std::monostate{});
}

// The first five columns sort by the row itself and need no check; in the others a row without a
// check is blank. An empty name is still a text, so it sorts first in ascending order, while an
// empty reason counts as blank.
SortKey SortKeyOf(const Combination& row, const std::optional<CombinationCheck>& check,
                  std::size_t column) {
  switch (column) {
    case 0: return row.nome;
    case 1: return row.tipo == CombinationType::ELU ? 0.0 : 1.0;
    case 2: return row.N;
    case 3: return row.Mxx;
    case 4: return row.Myy;
    default: break;
  }
  if (!check) return std::monostate{};
  const CombinationCheck& c = *check;
  switch (column) {
    case 5: return c.verificado ? 0.0 : 1.0;
    case 6: return c.motivo.empty() ? SortKey(std::monostate{}) : SortKey(c.motivo);
    case 7: return Key(c.utilizacao);
    case 8: return Key(c.NR);
    case 9: return Key(c.MRxx);
    case 10: return Key(c.MRyy);
    case 11: return Key(c.Angulo);
    case 12: return Key(c.Eps1);
    case 13: return Key(c.Eps2);
    case 14: return Key(c.wk_max);
    case 15: return Key(c.ELS_F);
    case 16: return Key(c.ELS_D);
    // The two crack columns come right after kCheckColumns, in the order NbrCrackCells writes
    // them.
    case kCheckColumns.size(): return Key(c.wk_nbr);
    case kCheckColumns.size() + 1: return Key(c.wk_lim);
    default: return std::monostate{};
  }
}

}  // namespace

// Sorts a list of row indexes by keys taken beforehand, then applies that one order to the three
// lists, so that results stay with their rows.
void SortCombinations(DesignCheckForm& form, KeptChecks& kept, std::size_t column,
                      bool descending) {
  const std::size_t rows = form.Combinacoes.size();
  form.ResultadosVerificacao.resize(rows);
  kept.resize(rows);
  std::vector<std::size_t> order(rows);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<SortKey> keys(rows);
  for (std::size_t i = 0; i < rows; ++i) keys[i] = SortKeyOf(form.Combinacoes[i], kept[i], column);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool a_blank = keys[a].index() == 0, b_blank = keys[b].index() == 0;
    // Decided before the direction is looked at, so blanks come last in descending order too; two
    // blanks compare equal and keep their order.
    if (a_blank || b_blank) return !a_blank && b_blank;
    // Descending swaps the operands instead of reversing the list, so equal rows keep their order
    // both ways. Keys of one column that are not blank hold the same type, so their values are
    // compared.
    return descending ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  auto reorder = [&order](auto& list) {
    // `order[i]` is the old index of the row that goes to place i: {2, 0, 1} brings the third row
    // to the top. Reading from `list` while writing to a copy keeps the sources intact until they
    // are moved.
    auto sorted = list;
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = std::move(list[order[i]]);
    list = std::move(sorted);
  };
  reorder(form.Combinacoes);
  reorder(form.ResultadosVerificacao);
  reorder(kept);
}

void ChartCombination(const SectionModel& m, ChartForm& chart, const Combination& row,
                      const CombinationCheck& check) {
  // The sweep runs on a copy, so the caller's Nd is not changed.
  SectionModel slice = m;
  // The envelope is cut at the resisting axial force when the check found one, so that it matches
  // the resisting point drawn below; otherwise at the row's own N.
  slice.Nd = check.NR.value_or(row.N);
  chart.Serie1.clear();
  chart.SeriePonto.clear();
  chart.SerieRaio.clear();
  chart.SerieResistente.clear();
  chart.PontoFora = !check.verificado;
  EnvelopeObserver observer;
  observer.point_found = [&chart](const EnvelopePoint& p) {
    chart.Serie1.push_back({p.Mxx, p.Myy});
  };
  SweepEnvelope(slice, observer);
  if (!chart.Serie1.empty()) {
    const ChartPoint first = chart.Serie1.front(), last = chart.Serie1.back();
    // Repeats the first point to close the outline, unless the sweep already ended on it.
    if (first.x != last.x || first.y != last.y) chart.Serie1.push_back(first);
  }
  const ChartPoint design{row.Mxx, row.Myy};
  chart.SeriePonto.push_back(design);
  if (check.MRxx && check.MRyy) {
    const ChartPoint resisting{*check.MRxx, *check.MRyy};
    chart.SerieResistente.push_back(resisting);
    // Origin, then the nearer of the two points, then the farther.
    const bool resisting_beyond =
        std::hypot(resisting.x, resisting.y) >= std::hypot(design.x, design.y);
    // A design point (300, 400) is 500 from the origin and a resisting point (360, 480) is 600, so
    // the ray goes through the design point and ends at the resisting one.
    chart.SerieRaio = {
        {0, 0}, resisting_beyond ? design : resisting, resisting_beyond ? resisting : design};
  }
  chart.LabelChartX = "Md,xx (kN cm)";
  chart.LabelChartYSup = "Md,yy";
  chart.LabelChartYInf = "(kN.cm)";
}

}  // namespace flexiscan
