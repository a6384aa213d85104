// The NBR 6118 crack check as the tabs and the command line show it: its settings read from
// the form, the names of its choices, and the block of text printed under the service memo.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/nbr_crack_control.h"
#include "model/design_check_form.h"
#include "model/nbr_crack_form.h"

namespace flexiscan {

// The choices as the command line writes them, in the order of their enums.
inline constexpr std::array<const char*, 4> kExposureClassNames = {"I", "II", "III", "IV"};
inline constexpr std::array<const char*, 4> kPrestressLevelNames = {"nenhuma", "parcial",
                                                                    "limitada", "completa"};
// SectionShape::Automatic has no name: it is the absence of a choice.
inline constexpr std::array<const char*, 3> kSectionShapeNames = {"retangular", "t", "i"};

// The choice named `name` (one of the names above, exactly); empty for another text.
std::optional<ExposureClass> ExposureClassNamed(std::string_view name);
std::optional<PrestressLevel> PrestressLevelNamed(std::string_view name);
std::optional<SectionShape> SectionShapeNamed(std::string_view name);

// The crack check's settings by name, as the command line and the Python module take them;
// each one not given keeps the control's text or choice. The names must be those above.
struct NbrCrackOptions {
  std::optional<std::string> caa = {}, protensao = {}, alfa_e = {}, eta1 = {}, forma = {};
};

// Why `options` cannot be applied (a name that is not one of the choices), or "".
std::string UnknownNbrCrackName(const NbrCrackOptions& options);

// Writes the options given into the controls; the others keep their texts and choices.
void ApplyNbrCrackOptions(NbrCrackForm& form, const NbrCrackOptions& options);

// Judges the design check's ELS rows on the NBR crack check with these options, against the
// class's limit unless a wk,lim of the check's own was given (`wk_lim_given`).
void JudgeDesignCheckOnNbrCracks(DesignCheckForm& form, const NbrCrackOptions& options,
                                 bool wk_lim_given);

// The settings of the form's controls. Throws ConversionError for αe or η1 that is not a
// number; the reason in `refusal` for one that is not positive, else "".
NbrCrackSettings ReadNbrCrackSettings(const NbrCrackForm& form, char decimal_separator,
                                      std::string& refusal);

// "Fissuração — NBR 6118" and its lines: the settings, the stage-II plane, one line per bar
// and tendon, the largest width against the limit and the verdict, the cracking moment.
std::vector<std::string> NbrCrackLines(const NbrCrackCheck& check, char decimal_separator);

// The pieces of that block, which the report prints around a table of its own: the settings
// ("CAA II; concreto armado; αe = 15; η1 = 2.25"); fctm and fctk,inf with the stage-II plane,
// or why there is none; the largest width against the limit (or ELS-F and ELS-D at levels 2
// and 3), the verdict and the level's warning; the cracking moment.
std::string NbrCrackSettingsLine(const NbrCrackSettings& settings, char decimal_separator);
std::vector<std::string> NbrStageTwoLines(const NbrCrackCheck& check, char decimal_separator);
std::vector<std::string> NbrCrackVerdictLines(const NbrCrackCheck& check, char decimal_separator);
std::string NbrCrackingMomentLine(const NbrCrackCheck& check, char decimal_separator);

// The table of the window's block: one row per bar, then per tendon (Δσp in the σ column), in
// these columns.
inline constexpr std::array<const char*, 10> kNbrCrackTableColumns = {
    "barra",     "φ (mm)",    "σs, Δσp (kN/cm²)", "Acr (cm²)",   "ρr",
    "wk,1 (mm)", "wk,2 (mm)", "wk (mm)",          "wk,lim (mm)", "verificação"};
// The cells of those rows: "1" for bar 1, "cabo 1" for tendon 1; a bar without a width shows
// why in the last column, one whose width meets the limit "atende", else "não atende". Empty
// when there is no stage-II plane.
std::vector<std::vector<std::string>> NbrCrackTableRows(const NbrCrackCheck& check,
                                                        char decimal_separator);

}  // namespace flexiscan
