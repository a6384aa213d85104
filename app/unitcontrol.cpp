/*
 * Builds a modal dialog from the kSettingsEdits table and moves its values between the widgets and
 * the SectionModel. Fill has FillSettings write the model into a SettingsFields record, then
 * copies that record into the edits and radio buttons. The OK handler collects the widgets into a
 * fresh record and passes it to flexiscan::ButConfOkClick, whose refusal keeps the dialog open.
 * Both directions walk edits_, the pairs of edit and record member that the constructor collects.
 */
#include "app/unitcontrol.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace flexiscan::app {

namespace {

QLabel* RichLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::RichText);
  return label;
}

}  // namespace

// The object name matters beyond styling: the OK handler finds the edit to focus by the field name
// in a refusal, so the two have to agree.
QLineEdit* TFrmConfig::AddEdit(QGroupBox* box, const char* name,
                               std::string SettingsFields::*text) {
  auto* edit = new QLineEdit(box);
  edit->setObjectName(name);
  edit->setFixedWidth(110);
  edits_.emplace_back(edit, text);
  return edit;
}

TFrmConfig::TFrmConfig(SectionModel& model, MainForm& form, QWidget* parent)
    : QDialog(parent), model_(model), form_(form) {
  setObjectName("FrmConfig");
  setWindowTitle("Configurar");
  setModal(true);
  setFont(FormFont());
  auto* layout = new QVBoxLayout(this);

  // Each box: a description, the symbol and the edit per row; the descriptions take the
  // spare width.
  QGroupBox* box = nullptr;
  QGridLayout* rows = nullptr;
  int row = 0;
  for (const SettingsEdit& field : kSettingsEdits) {
    // A new box starts whenever the box name differs from the previous entry's, so entries of one
    // box must be neighbours in kSettingsEdits.
    if (!box || box->objectName() != QString::fromUtf8(field.box_name)) {
      box = new QGroupBox(QString::fromUtf8(field.box), this);
      box->setObjectName(field.box_name);
      rows = new QGridLayout(box);
      rows->setColumnStretch(0, 1);
      layout->addWidget(box);
      row = 0;
    }
    std::vector<QWidget*> shown;
    if (*field.description) shown.push_back(new QLabel(QString::fromUtf8(field.description), box));
    shown.push_back(RichLabel(field.symbol, box));
    shown.push_back(AddEdit(box, field.object_name, field.text));
    shown.push_back(new QLabel(QString::fromUtf8(field.unit), box));
    for (size_t i = 0; i < shown.size(); ++i) {
      shown[i]->setToolTip(QString::fromUtf8(field.tip));
      // Aligns the widgets to the right of four columns. With a description there are four and
      // they take columns 0 to 3; without one, i + 4 - 3 gives 1 to 3, so the symbols still line
      // up.
      const int column = static_cast<int>(i + 4 - shown.size());
      rows->addWidget(shown[i], row, column, column == 1 ? Qt::AlignRight : Qt::Alignment());
    }
    ++row;
  }

  RadioGrpRupturaTracao = new QGroupBox(QString::fromUtf8("Ruptura à tração"), this);
  RadioGrpRupturaTracao->setObjectName("RadioGrpRupturaTracao");
  auto* items = new QVBoxLayout(RadioGrpRupturaTracao);
  rupture_buttons_ = new QButtonGroup(this);
  const char* const item_texts[] = {"No concreto", "Na armadura passiva"};
  for (int index = 0; index < 2; ++index) {
    auto* item = new QRadioButton(QString::fromUtf8(item_texts[index]), RadioGrpRupturaTracao);
    rupture_buttons_->addButton(item, index);
    items->addWidget(item);
  }
  rupture_buttons_->button(1)->setChecked(true);
  RadioGrpRupturaTracao->setToolTip(
      "Onde a ruptura à tração limita o alongamento: no concreto, sem limite da armadura, ou na "
      "armadura passiva, com o alongamento último εsu (NBR 6118, 17.2.2)");
  layout->addWidget(RadioGrpRupturaTracao);

  const DialogButtons buttons = AddOkCancelRow(this, layout, "ButConfOk", "ButConfCancel");

  connect(buttons.ok, &QPushButton::clicked, this, &TFrmConfig::ButConfOkClick);
  connect(buttons.cancel, &QPushButton::clicked, this, &TFrmConfig::ButConfCancelClick);

  // Has to come last, because Fill uses the edits and the radio buttons made above.
  FormCreate();
}

void TFrmConfig::FormCreate() { Fill(); }

void TFrmConfig::FormShow() { Fill(); }

// Refilling at each show replaces text left behind by a cancelled visit.
void TFrmConfig::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFrmConfig::Fill() {
  SettingsFields fields;
  // Starts from the button now checked, so a choice that FillSettings leaves alone stays as it is.
  fields.RadioGrpRupturaTracao = rupture_buttons_->checkedId();
  FillSettings(model_, fields, form_.DecimalSeparator);
  for (auto& [edit, text] : edits_) edit->setText(QString::fromStdString(fields.*text));
  if (auto* item = rupture_buttons_->button(fields.RadioGrpRupturaTracao)) item->setChecked(true);
  RadioGrpRupturaTracao->setEnabled(fields.RadioGrpEnabled);
}

void TFrmConfig::ButConfOkClick() {
  SettingsFields fields;
  for (const auto& [edit, text] : edits_) fields.*text = edit->text().toStdString();
  fields.RadioGrpRupturaTracao = rupture_buttons_->checkedId();
  const auto refusal = flexiscan::ButConfOkClick(model_, fields, form_.DecimalSeparator);
  if (refusal) {
    // The edit is selected before the message opens, so the user returns straight to it; an
    // unmatched name just gives the message.
    if (auto* edit = findChild<QLineEdit*>(QString::fromStdString(refusal->field))) {
      edit->setFocus();
      edit->selectAll();
    }
    report_error_(this, QString::fromStdString(refusal->message));
    return;
  }
  accept();
}

void TFrmConfig::ButConfCancelClick() { reject(); }

}  // namespace flexiscan::app
