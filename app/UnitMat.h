// The materials dialog: eleven edits over the model's materials, stored on "Ok".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "app/form_style.h"
#include "model/main_form.h"
#include "model/materials_dialog.h"
#include "model/section_model.h"

// Declares a dialog that copies text from the model into its edits on creation and on each show,
// and passes it back through ButMatOkClick. It keeps references to the model and form, so both
// must outlive it. SetErrorReporter replaces the way refusals are shown.
class QLineEdit;

namespace flexiscan::app {

class TMateriais : public QDialog {
  Q_OBJECT

 public:
  TMateriais(SectionModel& model, MainForm& form, QWidget* parent = nullptr);

  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

  void FormCreate();
  void FormShow();
  void EdtFckChange();
  void ButMatOkClick();
  void ButMatCanc1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  MaterialsFields Fields() const;

  SectionModel& model_;
  MainForm& form_;
  // Non-owning: each edit belongs to its Qt parent.
  std::vector<std::pair<QLineEdit*, std::string MaterialsFields::*>> edits_;
  QLineEdit* EdtFck = nullptr;
  ErrorReporter report_error_ = MessageBoxReporter();
};

}  // namespace flexiscan::app
