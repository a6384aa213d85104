/*
 * Converts between a project, held as model and form, and the plain number tables and value arrays
 * used on the Python side. Every project begins as the start-up one, which then takes either a
 * file's contents or the caller's tables and values. Input goes in as text through the form's
 * cells and the dialogs' fields, and the form's own change and Ok handlers process it. Tables come
 * back by parsing cells, while materials and settings are read from the model and converted to the
 * dialogs' units.
 */
#include "python/project.h"

#include <stdexcept>

#include "io/project_file.h"
#include "model/field_rules.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "model/section_form.h"

namespace flexiscan::python {

namespace {

// Whether the materials' and settings' rows follow the order of the names given to Python.
static_assert(kMaterialsEdits[0].text == &MaterialsFields::EdtFck &&
              kMaterialsEdits[10].text == &MaterialsFields::EdtEtaP1);
// Index alone ties a row here to its name in kSettingNames and its slot in Settings::values, so
// reorder all three together.
static_assert(kSettingsEdits[0].text == &SettingsFields::EdtAlfa &&
              kSettingsEdits[4].text == &SettingsFields::EdtEpsilonELSF);

// Walks the data cells row by row, leaving out the title row and anything before kFirstDataColumn.
// The first cell that fails to parse ends the read, so a caller gets a whole table or a Refusal.
template <typename Column>
NumberTable ReadTable(const Table<Column>& table, SectionTable which, const char* name) {
  // The width is set even when there are no data rows, so an empty table still reports its
  // columns.
  NumberTable numbers{static_cast<std::size_t>(kDataColumnCount<Column>), {}};
  for (int row = kFirstDataRow; row < table.RowCount(); ++row)
    for (int col = kFirstDataColumn; col < kColumnCount<Column>; ++col) {
      const std::string& text = table.Cell(col, row);
      try {
        numbers.values.push_back(ParseNumber(text, '.'));
      } catch (const ConversionError&) {
        const std::string& title = table.Cell(col, kTitleRow);
        Refusal refusal(CellError(which, row, col, text, title).what());
        refusal.table = name;
        refusal.row = row;
        refusal.column = title;
        throw refusal;
      }
    }
  return numbers;
}

// Sizes `table` to the rows of `numbers` (the spin edit's change) and types them in.
template <typename Column>
void WriteTable(Table<Column>& table, int& spin_edit, const NumberTable& numbers,
                void (*spin_edit_change)(SectionForm&), SectionForm& form) {
  // The count must be stored before the handler runs, and the handler must run before the loop,
  // which writes into cells of the resized table.
  spin_edit = static_cast<int>(numbers.rows());
  spin_edit_change(form);
  for (std::size_t i = 0; i < numbers.values.size(); ++i) {
    // With 3 columns, value 7 lands in the third data row (7 / 3 = 2) and the second data column
    // (7 % 3 = 1).
    const int row = kFirstDataRow + static_cast<int>(i / numbers.columns);
    const int col = kFirstDataColumn + static_cast<int>(i % numbers.columns);
    table.Cell(col, row) = NumberText(numbers.values[i]);
  }
}

void CheckShape(const NumberTable& table, std::size_t columns, int fewest, int most,
                const char* name) {
  const std::size_t rows = table.rows();
  // rows() rounds down, so the product exposes a partial row: 7 values in 2 columns give 3 rows,
  // and 6 is not 7.
  if (table.columns != columns || table.values.size() != rows * columns)
    throw std::invalid_argument(std::string(name) + ": expected " + std::to_string(columns) +
                                " columns a row");
  if (rows < static_cast<std::size_t>(fewest) || rows > static_cast<std::size_t>(most))
    throw std::invalid_argument(std::string(name) + ": from " + std::to_string(fewest) + " to " +
                                std::to_string(most) + " rows, not " + std::to_string(rows));
}

[[noreturn]] void Refuse(const DialogRefusal& refusal, const char* field) {
  Refusal error(refusal.message);
  error.field = field;
  throw error;
}

// Fills the dialog's fields as text and lets its Ok handler judge them. A refusal names an edit by
// its object name, which is matched to the Python name at the same index.
void ApplyMaterials(Project& project, const Materials& materials) {
  MaterialsFields fields;
  for (std::size_t i = 0; i < kMaterialsEdits.size(); ++i)
    fields.*kMaterialsEdits[i].text = NumberText(materials.values[i]);
  const std::optional<DialogRefusal> refusal = ButMatOkClick(project.model, project.form, fields);
  if (!refusal) return;
  for (std::size_t i = 0; i < kMaterialsEdits.size(); ++i)
    if (refusal->field == kMaterialsEdits[i].object_name) Refuse(*refusal, kMaterialNames[i]);
  // A refusal tied to none of these edits is still raised, with an empty field.
  Refuse(*refusal, "");
}

void ApplySettings(Project& project, const Settings& settings) {
  SettingsFields fields;
  // Comes before the loop, so the given values overwrite what it fills in and not the reverse.
  FillSettings(project.model, fields, '.');
  for (std::size_t i = 0; i < kSettingsEdits.size(); ++i)
    fields.*kSettingsEdits[i].text = NumberText(settings.values[i]);
  // Checked before the Ok handler runs, so a bad choice never reaches it.
  if (settings.ruptura_tracao != 0 && settings.ruptura_tracao != 1)
    throw std::invalid_argument("ruptura_tracao: 0 (concrete) or 1 (passive reinforcement)");
  fields.RadioGrpRupturaTracao = settings.ruptura_tracao;
  const std::optional<DialogRefusal> refusal = ButConfOkClick(project.model, fields, '.');
  if (!refusal) return;
  for (std::size_t i = 0; i < kSettingsEdits.size(); ++i)
    if (refusal->field == kSettingsEdits[i].object_name) Refuse(*refusal, kSettingNames[i]);
  Refuse(*refusal, "");
}

}  // namespace

// Needs '.' because ReadTable parses with it. At 17 digits, 0.1 is written as 0.10000000000000001.
std::string NumberText(double value) { return FormatGeneral(value, 17, '.'); }

Project StartupProject() {
  Project project;
  // Set before FormCreate so that the separator is already in place while the form is built.
  project.form.DecimalSeparator = '.';
  FormCreate(project.model, project.form);
  return project;
}

Project OpenProjectFile(const std::string& path) {
  Project project = StartupProject();
  if (OpenProject(project.model, project.form, path) == OpenResult::NotAProjectFile)
    throw Refusal(NotAProjectMessage(path));
  return project;
}

void SaveProjectFile(const Project& project, const std::string& path) {
  GravaProjeto(project.model, project.form, path);
}

NumberTable PolygonOf(const Project& project) {
  return ReadTable(project.form.PlanPolyg, SectionTable::Polygon, "polygon");
}

NumberTable BarsOf(const Project& project) {
  // With the box off the cells are not read at all, so text left in them can't cause a refusal.
  if (!project.form.CheckBoxArmadPasiv) return {kBarTableColumns, {}};
  return ReadTable(project.form.PlanArmPas, SectionTable::PassiveBars, "bars");
}

NumberTable TendonsOf(const Project& project) {
  if (!project.form.CheckBoxArmadAtiv) return {kTendonTableColumns, {}};
  return ReadTable(project.form.PlanArmAtiv, SectionTable::Tendons, "tendons");
}

Materials MaterialsOf(const Project& project) {
  Materials materials;
  for (std::size_t i = 0; i < kMaterialsEdits.size(); ++i) {
    const FieldRule& rule = kMaterialsEdits[i].rule;
    materials.values[i] = ToTypedUnit(rule, project.model.*rule.member);
  }
  return materials;
}

Settings SettingsOf(const Project& project) {
  Settings settings;
  for (std::size_t i = 0; i < kSettingsEdits.size(); ++i) {
    const FieldRule& rule = kSettingsEdits[i].rule;
    settings.values[i] = ToTypedUnit(rule, project.model.*rule.member);
  }
  // Copied as it is, since this choice has no row in kSettingsEdits and no unit to convert.
  settings.ruptura_tracao = project.model.RupturaTracao;
  return settings;
}

Project ProjectOf(const NumberTable& polygon, const NumberTable& bars, const NumberTable& tendons,
                  const std::optional<Materials>& materials,
                  const std::optional<Settings>& settings) {
  CheckShape(polygon, kPolygonTableColumns, kMinVertices, kMaxVertices, "polygon");
  // No rows means no reinforcement, so the lower limit applies only once there is at least one
  // row.
  if (bars.rows()) CheckShape(bars, kBarTableColumns, kMinBars, kMaxBars, "bars");
  if (tendons.rows()) CheckShape(tendons, kTendonTableColumns, kMinBars, kMaxBars, "tendons");
  Project project = StartupProject();
  SectionForm& form = project.form;
  WriteTable(form.PlanPolyg, form.SpnPolyg, polygon, SpnPolygChange, form);
  // The box is set first because its handler takes the form, and the table is typed in only after
  // that handler has run.
  form.CheckBoxArmadPasiv = bars.rows() > 0;
  CheckBoxArmadPasivChange(project.model, form);
  if (bars.rows()) WriteTable(form.PlanArmPas, form.SpnEdtArmPas, bars, SpnEdtArmPasChange, form);
  form.CheckBoxArmadAtiv = tendons.rows() > 0;
  CheckBoxArmadAtivChange(project.model, form);
  if (tendons.rows())
    WriteTable(form.PlanArmAtiv, form.SpnEdtArmAtiv, tendons, SpnEdtArmAtivChange, form);
  // Without a value, the start-up materials or settings stay in force.
  if (materials) ApplyMaterials(project, *materials);
  if (settings) ApplySettings(project, *settings);
  WriteStatusBar(project.model, form);
  return project;
}

}  // namespace flexiscan::python
