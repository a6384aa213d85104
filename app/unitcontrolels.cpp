/*
 * Lays out a modal dialog of four captioned edits, each starting at "0", above two buttons whose
 * handlers both just close it.
 */
#include "app/unitcontrolels.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/form_style.h"

namespace flexiscan::app {

TFrmConfigELS::TFrmConfigELS(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmConfigELS");
  setWindowTitle("Configurar - ELS");
  setModal(true);
  setFont(FormFont());
  auto* layout = new QGridLayout(this);
  // Each entry pairs an object name with a caption; the captions carry sub tags, which is why
  // their labels are set to rich text.
  const struct {
    const char* name;
    const char* caption;
  } edits[] = {{"EdtELSEps1inic", "ε<sub>1</sub> (inicial)"},
               {"EdtELSEps2final", "ε<sub>2</sub> (final)"},
               {"EdtELSDeltaEpsV", "Δε<sub>v</sub>"},
               {"EdtELSDeltaEpsC", "Δε<sub>c</sub>"}};
  int row = 0;
  for (const auto& field : edits) {
    auto* label = new QLabel(QString::fromUtf8(field.caption), this);
    label->setTextFormat(Qt::RichText);
    auto* edit = new QLineEdit("0", this);
    edit->setObjectName(field.name);
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row, 1);
    ++row;
  }
  auto* ok = new QPushButton("ButELSOk", this);
  ok->setObjectName("ButELSOk");
  auto* cancel = new QPushButton("ButELSCancel", this);
  cancel->setObjectName("ButELSCancel");
  // After the four edits row is 4, which puts both buttons on the line below them.
  layout->addWidget(ok, row, 0);
  layout->addWidget(cancel, row, 1);
  connect(ok, &QPushButton::clicked, this, &TFrmConfigELS::ButELSOkClick);
  connect(cancel, &QPushButton::clicked, this, &TFrmConfigELS::ButELSCancelClick);
  // The body is empty, so the edits keep the "0" they were built with.
  FormCreate();
}

}  // namespace flexiscan::app
