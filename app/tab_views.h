// The analysis tabs of the main window that show one result each: "ELU", "Momento-Curvatura",
// "Verificar Solic. ELS" and "Calcular Solicitacoes". Each builds its controls, with the names
// the form knows them by, and asks the window to run its analysis.
#pragma once

#include <vector>

#include <QString>

#include "app/tab_view.h"

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QTableWidget;

namespace flexiscan {
struct NbrCrackCheck;
}

namespace flexiscan::app {

class EluView : public TabView {
 public:
  EluView(ResultTab tab, TabActions actions);
};

class MomentCurvatureView : public TabView {
 public:
  MomentCurvatureView(ResultTab tab, TabActions actions);
};

// The service search's memo and, under it, the NBR 6118 crack check of the same run:
// "Fissuração — NBR 6118" with its settings (remembered, shared with "Verificação") and the
// run's bars in a table, with the largest width against the limit and the cracking moment.
class ServiceView : public TabView {
 public:
  ServiceView(ResultTab tab, TabActions actions);

  // The block of the tab's last run; nullptr empties it.
  void ShowCracks(const NbrCrackCheck* check, char decimal_separator);
  // The block is shown: the report prints it too.
  bool CracksShown() const;

 protected:
  // The block goes with the memo: greyed with it when the input changes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildCrackBlock();
  void AddCrackSettings(QWidget* block, QBoxLayout* layout);
  void RestoreCrackSettings();
  void SaveCrackSettings() const;
  void CrackSettingChanged();
  void PullCrackSettings(MainForm& form) const;
  void ShowVerdict();
  void ShowCrackTable();

  QPlainTextEdit* memo_ = nullptr;
  QGroupBox* GrupoFissuracaoNBR = nullptr;
  QComboBox *ComboCAA = nullptr, *ComboProtensao = nullptr, *ComboForma = nullptr;
  QLineEdit *EdtAlfaE = nullptr, *EdtEta1 = nullptr;
  QTableWidget* TabelaFissuracaoNBR = nullptr;
  QLabel* LabelFissuracaoNBR = nullptr;
  QString verdict_, greyed_verdict_;  // the verdict's lines, in colour and plain
};

// The service tab among the window's views.
ServiceView* FindServiceView(const std::vector<TabView*>& views);

class StrainStateView : public TabView {
 public:
  StrainStateView(ResultTab tab, TabActions actions);
};

}  // namespace flexiscan::app
