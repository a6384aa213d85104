// The settings dialog: angular increment, stop criteria, crack-formation strain and the
// tension-rupture mode, stored on "Ok".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "app/form_style.h"
#include "model/main_form.h"
#include "model/section_model.h"
#include "model/settings_dialog.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

namespace flexiscan::app {

class TFrmConfig : public QDialog {
  Q_OBJECT

 public:
  TFrmConfig(SectionModel& model, MainForm& form, QWidget* parent = nullptr);

  // Replaces the message box used by default. The OK handler calls the reporter without testing
  // it, so it must be callable.
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

  void FormCreate();
  void FormShow();
  void ButConfOkClick();
  void ButConfCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  QLineEdit* AddEdit(QGroupBox* box, const char* name, std::string SettingsFields::*text);

  // Held by reference and used at each show and at OK, so both objects must outlive the dialog.
  SectionModel& model_;
  MainForm& form_;
  std::vector<std::pair<QLineEdit*, std::string SettingsFields::*>> edits_;
  QGroupBox* RadioGrpRupturaTracao = nullptr;
  // Its button ids, 0 for the concrete and 1 for the passive reinforcement, are the values
  // exchanged through SettingsFields.
  QButtonGroup* rupture_buttons_ = nullptr;
  ErrorReporter report_error_ = MessageBoxReporter();
};

}  // namespace flexiscan::app
