/*
 * Shows the model's materials as text and hands the edited text back on "Ok". The constructor
 * makes one edit per entry of kMaterialsEdits and pairs it with a pointer to its MaterialsFields
 * member; Fill and Fields walk those pairs in opposite directions. Parsing and checking are left
 * to the free functions of the same names as the handlers.
 */
#include "app/UnitMat.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace flexiscan::app {

TMateriais::TMateriais(SectionModel& model, MainForm& form, QWidget* parent)
    : QDialog(parent), model_(model), form_(form) {
  setObjectName("Materiais");
  setWindowTitle("Materiais");
  setModal(true);
  setFont(FormFont());

  auto* layout = new QVBoxLayout(this);
  QGroupBox* box = nullptr;
  QFormLayout* rows = nullptr;
  for (const MaterialsEdit& field : kMaterialsEdits) {
    // A box is opened whenever the title differs from the previous entry's, so entries of one box
    // must be adjacent in the table; a split group would give two boxes with the same title.
    if (!box || box->title() != QString::fromUtf8(field.box)) {
      box = new QGroupBox(QString::fromUtf8(field.box), this);
      rows = new QFormLayout(box);
      rows->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
      layout->addWidget(box);
    }
    auto* edit = new QLineEdit(box);
    edit->setObjectName(field.object_name);
    edit->setFixedWidth(110);
    auto* label = new QLabel(QString::fromUtf8(field.label), box);
    label->setTextFormat(Qt::RichText);
    label->setBuddy(edit);
    for (QWidget* shown : {static_cast<QWidget*>(edit), static_cast<QWidget*>(label)})
      shown->setToolTip(QString::fromUtf8(field.tip));
    rows->addRow(label, edit);
    edits_.emplace_back(edit, field.text);
    // The connection after the loop uses this pointer, so the table must hold an entry for this
    // member.
    if (field.text == &MaterialsFields::EdtFck) EdtFck = edit;
  }

  const DialogButtons buttons = AddOkCancelRow(this, layout, "ButMatOk", "ButMatCanc1");

  connect(EdtFck, &QLineEdit::editingFinished, this, &TMateriais::EdtFckChange);
  connect(buttons.ok, &QPushButton::clicked, this, &TMateriais::ButMatOkClick);
  connect(buttons.cancel, &QPushButton::clicked, this, &TMateriais::ButMatCanc1Click);

  FormCreate();
}

void TMateriais::FormCreate() { Fill(); }

void TMateriais::FormShow() { Fill(); }

// Refilling on each show discards text left by a cancelled session.
void TMateriais::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TMateriais::Fill() {
  const MaterialsFields fields = FillMaterials(model_, form_.DecimalSeparator);
  for (auto& [edit, text] : edits_) edit->setText(QString::fromStdString(fields.*text));
}

MaterialsFields TMateriais::Fields() const {
  MaterialsFields fields;
  for (const auto& [edit, text] : edits_) fields.*text = edit->text().toStdString();
  return fields;
}

void TMateriais::EdtFckChange() {
  MaterialsFields fields = Fields();
  // Qualified because the member function hides the free one of the same name.
  flexiscan::EdtFckChange(fields, form_.DecimalSeparator);
  const QString clamped = QString::fromStdString(fields.EdtFck);
  // Setting equal text would still move the cursor and clear the undo history.
  if (clamped != EdtFck->text()) EdtFck->setText(clamped);
}

void TMateriais::ButMatOkClick() {
  EdtFckChange();  // "Ok" by the keyboard does not leave the field first
  const auto refusal = flexiscan::ButMatOkClick(model_, form_, Fields());
  if (refusal) {
    // The refusal names its field by object name; if no edit matches, the message is still
    // reported and the dialog stays open.
    if (auto* edit = findChild<QLineEdit*>(QString::fromStdString(refusal->field))) {
      edit->setFocus();
      edit->selectAll();
    }
    report_error_(this, QString::fromStdString(refusal->message));
    return;
  }
  accept();
}

void TMateriais::ButMatCanc1Click() { reject(); }

}  // namespace flexiscan::app
