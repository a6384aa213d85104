// The "Verificação" tab: every load combination of the form's table checked in one run, the
// ELU rows against the ultimate envelope, the ELS rows by the service check.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_check.h"
#include "model/chart_form.h"
#include "model/design_check_form.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/ultimate_form.h"
#include "tabs/tab_run.h"

namespace flexiscan {

inline constexpr const char* kNoCombinations = "Nenhuma combinação para verificar";
inline constexpr const char* kWkLimInvalid = "wk,lim deve ser um número não negativo (mm)";

// The columns of the check's table: the combination, then the result.
inline constexpr std::array<const char*, 17> kCheckColumns = {
    "nome",  "tipo", "N",    "Mxx",  "Myy",    "verificado", "motivo", "utilizacao", "NR",
    "MRxx", "MRyy", "Angulo", "Eps1", "Eps2", "wk_max",     "ELS-F",  "ELS-D"};
inline constexpr std::size_t kFirstResultColumn = 5;

// The columns the NBR crack check adds after ELS-D when it judges the ELS rows, and their
// cells (empty where a row has no value).
inline constexpr std::array<const char*, 2> kNbrCrackColumns = {"wk_nbr", "wk_lim"};
std::vector<std::string> NbrCrackCells(const CombinationCheck& check, char decimal_separator);

// The cells of one combination (nome to Myy) and of its result (verificado to ELS-D): numbers
// with 8 significant digits, "sim"/"nao" for the verdicts, empty where a column does not apply.
std::vector<std::string> CombinationCells(const Combination& row, char decimal_separator);
std::vector<std::string> ResultCells(const CombinationCheck& check, char decimal_separator);

// "Maior utilização: ..." with the worst η and its row, and the count of failing rows.
std::string WorstUtilisationText(const Combinations& rows,
                                 const std::vector<CombinationCheck>& checks, char decimal_separator);

// The check's settings from the tab's controls. Throws ConversionError for a wk,lim that is
// not a number; `refusal` gets the reason the controls cannot be used (a wk,lim below zero,
// NBR crack settings that are not positive, an empty table), the last one winning.
DesignCheckSettings ReadDesignCheckSettings(const DesignCheckForm& form, char decimal_separator,
                                            std::string& refusal);

struct DesignCheckTabRun : TabRun {
  std::vector<CombinationCheck> checks;
  bool all_pass() const;
};

// The click of "Verificar": refuses bad input (the reason in LabelStatusVerif), otherwise
// checks every row with the busy status and the progress bar advanced per row, and writes the
// result cells, the worst utilisation and the final status. Nmax and Nmin are shown as the
// "ELU" tab shows them.
// A requested `stop` ends it before the next row with "Status: Cancelado"; the rows checked
// keep their results. `row_taken` (may be empty) is called as each row's result cells are
// written, on the calling thread while the others go on checking rows.
DesignCheckTabRun ButVerificarClick(SectionModel& model, const SectionForm& section,
                                    DesignCheckForm& form, AxialLimitsForm& limits,
                                    const Repaint& repaint, std::stop_token stop = {},
                                    const RowDone& row_taken = {});

// ---- The window's table of combinations ----------------------------------------------------

inline constexpr std::size_t kInputColumns = kFirstResultColumn;  // nome, tipo, N, Mxx, Myy

// The checks of the last run, kept by the window beside its table to draw a row: one per row,
// empty for a row added, pasted, imported or changed since (which has no result cells either).
using KeptChecks = std::vector<std::optional<CombinationCheck>>;

// The text of an input cell as the table shows it and takes it back: the forces with 15
// significant digits, so that what was typed is shown as typed.
std::string CombinationCellText(const Combination& row, std::size_t column, char decimal_separator);

// Writes `text` into input column `column` of `row`: tipo ELU or ELS in any case, the forces
// in the form's decimal form. Returns why the text is refused (the row left as it was), or "".
std::string SetCombinationCell(Combination& row, std::size_t column, std::string_view text,
                               char decimal_separator);

// Pastes a block of cells (rows of texts, as a spreadsheet copies them) with its first cell at
// (row, column) of the input columns; rows are added as needed and cells right of Myy are
// ignored. All or nothing: on a refusal `rows` is unchanged and "linha R, coluna C: ..." is
// returned, R the table's row from 1 and C the column's title; "" otherwise.
std::string PasteCombinations(Combinations& rows, std::size_t row, std::size_t column,
                              const std::vector<std::vector<std::string>>& block,
                              char decimal_separator);

// The table takes `rows`: a row keeps its result where it was there before with the same tipo
// and forces (a new name does not change a verdict); the others lose theirs. The summary line
// is rewritten from the rows that keep one.
void UpdateCombinations(const SectionForm& section, DesignCheckForm& form, KeptChecks& kept,
                        Combinations rows);
// Removes `count` rows from `first` on, the others keeping their results.
void RemoveCombinations(const SectionForm& section, DesignCheckForm& form, KeptChecks& kept,
                        std::size_t first, std::size_t count);
// Sorts the rows, each with its result and kept check, by column `column` of kCheckColumns
// followed by kNbrCrackColumns:
// names and verdicts as text, tipo ELU before ELS, numbers by value, yes before no. Rows
// without a value in that column come last either way; equal rows keep their order.
void SortCombinations(DesignCheckForm& form, KeptChecks& kept, std::size_t column,
                      bool descending);
// A new table (imported, or cleared by "Novo"): no row has a result.
void ReplaceCombinations(DesignCheckForm& form, KeptChecks& kept, Combinations rows);

// The results as CSV: the header kCheckColumns (and kNbrCrackColumns when the NBR crack check
// judges the ELS rows), then per row CombinationCells and its result
// cells (empty where the row has none), each through CsvField (names and reasons through
// CsvTextField, so that none becomes a spreadsheet formula). The separator is ';' when the
// form's decimal separator is ',', else ','.
std::string CheckResultsCsv(const SectionForm& section, const DesignCheckForm& form);

// Draws one checked ELU row on the chart: Serie1 the envelope, closed, at the axial force of
// the resisting point (the row's Nd at constant N), SeriePonto the design point (PontoFora
// when the row fails), SerieResistente the resisting point, SerieRaio the ray from the origin
// through both; the captions as the "ELU" tab's. The sweep runs on a copy of `m` (the section as checked, same Alfa): the model, the
// memo and the "ELU" tab are left as they are.
void ChartCombination(const SectionModel& m, ChartForm& chart, const Combination& row,
                      const CombinationCheck& check);

}  // namespace flexiscan
