// The Python module's project: the section's model and form, the materials and settings in the
// units the dialogs take, and the refusals the module raises. Plain C++ (no Python): the module
// (python/module.cpp) converts arrays and objects to and from these.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/main_form.h"
#include "model/materials_dialog.h"
#include "model/section_model.h"
#include "model/settings_dialog.h"

namespace flexiscan::python {

// A refused input: the program's own message and, where it has one, its place: a cell of an
// input table (`table` "polygon", "bars", "tendons" or "combinations", `row` from 1 as the
// window numbers it, `column` its title), or the materials' or settings' `field`.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& message) : std::runtime_error(message) {}
  std::string table, column, field;
  int row = 0;
};

// What one Section holds: the model and the form the window would show for it. Every analysis
// runs on a copy of both, so that no call writes into anything another call reads.
struct Project {
  SectionModel model;
  MainForm form;
};

// The start-up section, as the program starts with it ('.' as decimal separator).
Project StartupProject();

// "Abrir...": the project at `path`. Throws FileError (a file that cannot be read or is
// malformed) and Refusal (a file that is no project).
Project OpenProjectFile(const std::string& path);

// "Salvar": writes the project through the safe writer (a temporary file renamed over the
// target). Throws FileError.
void SaveProjectFile(const Project& project, const std::string& path);

// An input table as numbers, row after row: `columns` values a row.
struct NumberTable {
  std::size_t columns = 0;
  std::vector<double> values;
  std::size_t rows() const { return columns ? values.size() / columns : 0; }
};
inline constexpr std::size_t kPolygonTableColumns = 2, kBarTableColumns = 3,
                             kTendonTableColumns = 5;

// The materials in the units the materials dialog takes them, in the order of kMaterialsEdits.
struct Materials {
  std::array<double, kMaterialsEdits.size()> values{};
};
inline constexpr std::array<const char*, kMaterialsEdits.size()> kMaterialNames = {
    "fck", "gamma_c", "fyk", "gamma_s", "Es", "eps_su", "fpyd", "fptd", "Ep", "eps_pu", "eta_p1"};

// The settings in the units the settings dialog takes them, in the order of kSettingsEdits,
// and the tension limit (0 the concrete's, 1 the passive reinforcement's).
struct Settings {
  std::array<double, kSettingsEdits.size()> values{};
  int ruptura_tracao = 1;
};
inline constexpr std::array<const char*, kSettingsEdits.size()> kSettingNames = {
    "alfa", "eps_erro_elu", "eps_erro_momcurv", "eps_erro_els", "eps_els_f"};

// The tables, materials and settings of a project, as it holds them. A cell that is not a
// number throws Refusal with its place.
NumberTable PolygonOf(const Project& project);
NumberTable BarsOf(const Project& project);     // no rows without passive reinforcement
NumberTable TendonsOf(const Project& project);  // no rows without tendons
Materials MaterialsOf(const Project& project);
Settings SettingsOf(const Project& project);

// The start-up project with these tables (no bars or no tendons: that reinforcement off), and
// the materials and settings stored as their dialogs' "Ok" stores them, when given. Throws
// std::invalid_argument for a table of the wrong size and Refusal for values the dialogs
// refuse. A value that is not finite stays in its cell, which the analyses refuse.
Project ProjectOf(const NumberTable& polygon, const NumberTable& bars, const NumberTable& tendons,
                  const std::optional<Materials>& materials,
                  const std::optional<Settings>& settings);

// A number as an edit or a cell holds it: 17 significant digits, so that it reads back the same.
std::string NumberText(double value);

}  // namespace flexiscan::python
