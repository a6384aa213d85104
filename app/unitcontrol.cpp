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

// The stop criterion: the change of the iterated strain between two steps.
const char* const kStopFormula = "ε<sub>i</sub> − ε<sub>i-1</sub> ≤";

QLabel* RichLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::RichText);
  return label;
}

}  // namespace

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

  auto* elu = new QGroupBox(QString::fromUtf8("Critérios ELU"), this);
  elu->setObjectName("GroupBoxELU");
  auto* elu_rows = new QGridLayout(elu);
  elu_rows->addWidget(new QLabel("Incremento angular:", elu), 0, 0);
  elu_rows->addWidget(RichLabel("α", elu), 0, 1, Qt::AlignRight);
  elu_rows->addWidget(AddEdit(elu, "EdtAlfa", &SettingsFields::EdtAlfa), 0, 2);
  elu_rows->addWidget(new QLabel(QString::fromUtf8("Critério de parada:"), elu), 1, 0);
  elu_rows->addWidget(RichLabel(kStopFormula, elu), 1, 1, Qt::AlignRight);
  elu_rows->addWidget(AddEdit(elu, "EdtEpsErroELU", &SettingsFields::EdtEpsErroELU), 1, 2);
  layout->addWidget(elu);

  auto* momcurv = new QGroupBox(QString::fromUtf8("Critérios Momento-Curvatura"), this);
  momcurv->setObjectName("GroupBoxMomCurv");
  auto* momcurv_rows = new QGridLayout(momcurv);
  momcurv_rows->addWidget(new QLabel(QString::fromUtf8("Critério de parada:"), momcurv), 0, 0);
  momcurv_rows->addWidget(RichLabel(kStopFormula, momcurv), 0, 1, Qt::AlignRight);
  momcurv_rows->addWidget(
      AddEdit(momcurv, "EdtEpsErroMomCurv", &SettingsFields::EdtEpsErroMomCurv), 0, 2);
  layout->addWidget(momcurv);

  auto* els = new QGroupBox("Critérios ELS-W, ELS-F e ELS-D", this);
  els->setObjectName("GroupBoxELS1");
  auto* els_rows = new QGridLayout(els);
  els_rows->addWidget(new QLabel(QString::fromUtf8("Critério de parada:"), els), 0, 0);
  els_rows->addWidget(RichLabel(kStopFormula, els), 0, 1, Qt::AlignRight);
  els_rows->addWidget(AddEdit(els, "EdtEpsErroELS", &SettingsFields::EdtEpsErroELS), 0, 2);
  els_rows->addWidget(RichLabel("ε<sub>ELS-F</sub>", els), 1, 1, Qt::AlignRight);
  els_rows->addWidget(AddEdit(els, "EdtEpsilonELSF", &SettingsFields::EdtEpsilonELSF), 1, 2);
  els_rows->setColumnStretch(0, 1);
  elu_rows->setColumnStretch(0, 1);
  momcurv_rows->setColumnStretch(0, 1);
  layout->addWidget(els);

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
  layout->addWidget(RadioGrpRupturaTracao);

  const DialogButtons buttons = AddOkCancelRow(this, layout, "ButConfOk", "ButConfCancel");

  connect(buttons.ok, &QPushButton::clicked, this, &TFrmConfig::ButConfOkClick);
  connect(buttons.cancel, &QPushButton::clicked, this, &TFrmConfig::ButConfCancelClick);

  FormCreate();
}

void TFrmConfig::FormCreate() { Fill(); }

void TFrmConfig::FormShow() { Fill(); }

void TFrmConfig::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFrmConfig::Fill() {
  SettingsFields fields;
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
