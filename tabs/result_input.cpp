/*
 * Builds one text key out of a tab's inputs, and copies one tab's outputs between forms.
 * ResultInput writes the tab, then the section that all tabs share, then the tab's own fields,
 * with every value passing through Add. Keys are meant to be compared, not parsed, so the order of
 * the parts matters only in being the same each time. The two switches go together: a field that a
 * run reads belongs in ResultInput, one that it writes in CopyResults.
 */
#include "tabs/result_input.h"

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "io/project_file.h"
#include "tabs/result_tab.h"

namespace flexiscan {

namespace {

// Fields are joined with a separator no cell can hold from the keyboard, so that "1" "23"
// and "12" "3" differ.
constexpr char kSeparator = '\x1f';

void Add(std::string& key, const std::string& text) {
  key += text;
  key += kSeparator;
}

// Callers cast ints, bools and enums to long long: a plain int or bool would be ambiguous between
// this overload and the one for double, and a scoped enum converts to neither.
void Add(std::string& key, long long value) { Add(key, std::to_string(value)); }

// Numbers by their bits: -0 and 0, or two values printed alike, are different inputs.
void Add(std::string& key, double value) {
  // The cast to signed keeps the 64 bits one to one, so different bits still give different texts.
  Add(key, static_cast<long long>(std::bit_cast<std::uint64_t>(value)));
}

// The row count goes first, so that adding an empty row changes the key. Cells below that count
// are left out: text remaining there does not make a result look out of date.
void AddTable(std::string& key, const Grid& table, int rows) {
  Add(key, static_cast<long long>(rows));
  for (int row = kFirstDataRow; row <= rows && row < table.RowCount(); ++row)
    for (int col = kFirstDataColumn; col < table.ColCount(); ++col) Add(key, table.Cell(col, row));
}

void AddFields(std::string& key, std::initializer_list<const std::string*> fields) {
  for (const std::string* field : fields) Add(key, *field);
}

void AddSection(std::string& key, const SectionModel& model, const SectionForm& form) {
  Add(key, std::string(1, form.DecimalSeparator));
  // These numbers come from the model and not from the form's texts, so the model must already
  // hold what is on screen when the key is built.
  for (double SectionModel::*member : kProjectNumberMembers) Add(key, model.*member);
  Add(key, static_cast<long long>(model.RupturaTracao));
  Add(key, static_cast<long long>(model.RupturaArmPas));
  AddTable(key, form.PlanPolyg, form.SpnPolyg);
  Add(key, static_cast<long long>(form.CheckBoxArmadPasiv));
  // The table counts only while its box is checked, so editing it unchecked leaves the key as it
  // was; the box itself is always written, which keeps on and off apart.
  if (form.CheckBoxArmadPasiv) AddTable(key, form.PlanArmPas, form.SpnEdtArmPas);
  Add(key, static_cast<long long>(form.CheckBoxArmadAtiv));
  if (form.CheckBoxArmadAtiv) AddTable(key, form.PlanArmAtiv, form.SpnEdtArmAtiv);
}

void AddCrackSettings(std::string& key, const NbrCrackForm& form) {
  for (int choice : {static_cast<int>(form.caa), static_cast<int>(form.protensao),
                     static_cast<int>(form.forma)})
    Add(key, static_cast<long long>(choice));
  // Taken as typed: 15 and 15.0 give different keys although the number is the same.
  AddFields(key, {&form.EdtAlfaE, &form.EdtEta1});
}

void AddCombinations(std::string& key, const DesignCheckForm& form) {
  for (const Combination& row : form.Combinacoes) {
    Add(key, row.nome);
    Add(key, static_cast<long long>(row.tipo));
    Add(key, row.N);
    Add(key, row.Mxx);
    Add(key, row.Myy);
  }
  Add(key, static_cast<long long>(form.ModoExcentricidade));
  Add(key, form.EdtWkLim);
  Add(key, static_cast<long long>(form.CheckExigirELSF));
  Add(key, static_cast<long long>(form.CheckExigirELSD));
  Add(key, static_cast<long long>(form.check_cracks_nbr_on));
  Add(key, static_cast<long long>(form.wk_lim_overrides_class));
  // Written even when the check is off, so a change to these settings changes the key in either
  // case.
  AddCrackSettings(key, form.check_cracks_nbr);
}

}  // namespace

std::string ResultInput(const SectionModel& model, const MainForm& form, ResultTab tab) {
  std::string key;
  Add(key, static_cast<long long>(tab));
  AddSection(key, model, form);
  // A tab without a case here would be keyed by the section alone, and changes to its own fields
  // would go unnoticed.
  switch (tab) {
    case ResultTab::Ultimate:
      AddFields(key, {&form.EdtELUNd, &form.EdtELUMxx, &form.EdtELUMyy});
      break;
    case ResultTab::MomentCurvature:
      AddFields(key, {&form.EdtMomCurvNd, &form.EdtAlfaELS});
      break;
    case ResultTab::Service:
      AddFields(key, {&form.EdtELSNd, &form.EdtELSMxx, &form.EdtELSMyy});
      AddCrackSettings(key, form.service_cracks_nbr);
      break;
    case ResultTab::StrainState:
      AddFields(key, {&form.EdtProcEps1, &form.EdtProcEps2, &form.EdtProcAlfa});
      break;
    case ResultTab::DesignCheck:
      AddCombinations(key, form);
      break;
    case ResultTab::Surface:
      AddFields(key, {&form.EdtNiveis});
      break;
  }
  return key;
}

void CopyResults(ResultTab tab, const MainForm& from, MainForm& to) {
  switch (tab) {
    case ResultTab::Ultimate:
      // The cast limits the assignment to the axial limits' part of the form; without it the whole
      // form would be copied, the other tabs' fields included.
      static_cast<AxialLimitsForm&>(to) = from;
      to.LabelStatusELU = from.LabelStatusELU;
      to.ProgressBarELU = from.ProgressBarELU;
      to.MemoELU = from.MemoELU;
      to.LabelPontoCalculo = from.LabelPontoCalculo;
      to.PontoCalculoDentro = from.PontoCalculoDentro;
      break;
    case ResultTab::MomentCurvature:
      static_cast<AxialLimitsForm&>(to) = from;
      to.LabelStatusELS = from.LabelStatusELS;
      to.ProgressBarELS = from.ProgressBarELS;
      to.MemoELS = from.MemoELS;
      break;
    case ResultTab::Service:
      to.LabelStatusProcurar2 = from.LabelStatusProcurar2;
      to.MemoProcurar2 = from.MemoProcurar2;
      break;
    case ResultTab::StrainState:
      // A plane typed with the more compressed fibre at the bottom is rewritten by the run.
      static_cast<StrainStateForm&>(to) = from;
      // The same label is copied for the Ultimate tab, so the tab copied last decides its text.
      to.LabelStatusELU = from.LabelStatusELU;
      break;
    case ResultTab::DesignCheck:
      to.ResultadosVerificacao = from.ResultadosVerificacao;
      to.LabelStatusVerif = from.LabelStatusVerif;
      to.LabelPiorUtilizacao = from.LabelPiorUtilizacao;
      to.ProgressBarVerif = from.ProgressBarVerif;
      break;
    case ResultTab::Surface:
      to.LabelStatusSuperficie = from.LabelStatusSuperficie;
      break;
  }
}

}  // namespace flexiscan
