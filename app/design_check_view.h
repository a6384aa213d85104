// The "Verificação" tab: the table of combinations with the results of their last check, how
// the rows are judged, the CSV files of combinations and results, and the envelope of a
// checked row on the chart.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "analysis/section_drawing.h"
#include "app/tab_view.h"
#include "model/section_model.h"
#include "tabs/design_check_tab.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;

namespace flexiscan::app {

class CombinationTableModel;
class CombinationView;

struct DesignCheckActions {
  std::function<void()> run;                          // "Verificar"
  std::function<void()> changed;                      // a setting of the check changed
  std::function<void(const QString&)> report_error;
  std::function<void()> rows_changed;                 // a row edited, added or removed
  std::function<void()> chart_changed;                // a row's envelope on the form's chart
  std::function<void()> selection_changed;            // another row selected
  std::function<void()> design;                       // "Dimensionar"
  std::function<void()> apply_design;                 // "Aplicar à seção"
};

class DesignCheckView : public TabView {
 public:
  DesignCheckView(MainForm& form, ResultTab tab, DesignCheckActions actions);

  // The checks of the last run, one per row: a row changed since has none.
  const KeptChecks& Checks() const { return kept_checks_; }
  // The resisting plane of the selected row.
  std::optional<StrainPlaneInput> SelectedPlane() const;
  // After "Verificar": the checks of a run that reported, made on `model`.
  void TakeRun(const DesignCheckTabRun& run, const SectionModel& model);
  // A project opened or "Novo": the rows stay, their results go.
  void ClearResults();
  void DiscardRows();
  // Another tab's run took the form's chart over: selecting a row draws it again.
  void ChartTakenOver() { charted_row_ = -1; }
  void RestoreSettings();
  // The form's settings and rows into the widgets.
  void Push();
  // "Aplicar à seção" offered for a design that can be written into the bar table.
  void OfferDesign(bool applicable);

 private:
  void BuildSettings(QBoxLayout* layout);
  // The reminder, the progress bar, the status and the worst utilisation.
  void BuildStatus(QBoxLayout* layout);
  // The settings into the form as they change, and remembered.
  void ConnectSettings();
  void BuildRowButtons(QBoxLayout* layout);
  void BuildTable(QBoxLayout* layout);
  // "Dimensionar" with its settings, status and memo, under the table.
  void BuildDesign(QBoxLayout* layout);
  QPushButton* AddButton(const char* name, const QString& text, void (DesignCheckView::*click)());
  // Title widths at least; after a run, the result columns as wide as their cells.
  void FitColumns(bool to_contents);
  void SaveSettings();
  // The file chosen in a CSV dialog, "" when cancelled; its folder is remembered, and the
  // name of a combination table.
  QString AskCsvFile(QFileDialog* dialog);
  // Writes a file the user asked for; a refusal says that nothing was saved.
  void SaveCsv(const QString& path, const std::string& contents);
  void SyncKeptChecks();
  // Draws a checked ELU row on the chart; a service row or a row without a result clears it.
  void ShowRowChart(int row);

  void ButAdicionarLinhaClick();
  void ButRemoverLinhasClick();
  void ButImportarCsvClick();
  void ButExportarCsvClick();
  void ButSalvarVerifClick();

  MainForm& form_;
  DesignCheckActions actions_;
  QComboBox* ComboModoVerif = nullptr;
  QLineEdit* EdtWkLim = nullptr;
  QCheckBox *CheckExigirELSF = nullptr, *CheckExigirELSD = nullptr;
  // The service rows judged on the NBR 6118 crack check, with the service tab's settings. The
  // view keeps it: "Novo" leaves it as it is.
  QCheckBox* CheckFissuracaoNBR = nullptr;
  QComboBox* ComboElemento = nullptr;
  QCheckBox* CheckBitolas = nullptr;
  QPushButton* ButAplicarDimensionamento = nullptr;
  void CrackCheckToggled(bool on);
  void ShowCrackCheck(bool on);
  CombinationTableModel* combination_model_ = nullptr;
  CombinationView* PlanCombinacoes = nullptr;
  QFileDialog *DlgCsvOpen = nullptr, *DlgCsvSave = nullptr, *DlgResultsSave = nullptr;
  // The checks of the last run and the section they were made on: selecting a row draws its
  // envelope on that section, whatever has been typed or run since.
  KeptChecks kept_checks_;
  SectionModel checked_model_;
  int charted_row_ = -1;  // the row the chart shows, -1 when it shows something else
};

}  // namespace flexiscan::app
