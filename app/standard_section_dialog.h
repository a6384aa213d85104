// "Arquivo > Nova seção padrão...": a standard shape with bars by count and diameter, drawn as
// the fields change; "Ok" hands the window the rows of its polygon and passive-bar tables.
#pragma once

#include <QDialog>
#include <utility>
#include <vector>

#include "model/section_form.h"
#include "model/section_model.h"
#include "model/standard_section.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace flexiscan::app {

class SectionView;
struct StandardSectionField;  // a dimension or count of the dialog

class StandardSectionDialog : public QDialog {
 public:
  // The window's section lends the drawing its materials and number format.
  StandardSectionDialog(const SectionModel& model, const SectionForm& form, QWidget* parent);

  // The tables' rows of the section shown; refused sections never get past "Ok".
  SectionTableRows Rows() const;

 private:
  void BuildFields(class QFormLayout* rows);
  // Reads the fields, makes the section, shows it and what to know about it.
  void Remake();
  void ShowFieldsOfShape();

  SectionModel model_;
  SectionForm form_;
  char separator_;
  StandardSectionInput input_;
  StandardSection section_;

  QComboBox* shape_ = nullptr;
  QCheckBox* by_area_ = nullptr;
  QComboBox* diameter_ = nullptr;
  std::vector<std::pair<const StandardSectionField*, QLineEdit*>> edits_;
  std::vector<std::pair<const StandardSectionField*, QWidget*>> labels_;
  SectionView* drawing_ = nullptr;
  QLabel* notes_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace flexiscan::app
