/*
 * Builds the modal About dialog in its constructor, stacking pictures, texts, addresses and the
 * close button in one vertical layout. Each widget gets the dialog as parent, so Qt deletes them
 * with it. The window's size is fixed, and the envelope picture, the one item with a stretch
 * factor, takes the height the others leave.
 */
#include "app/UnitAjuda.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form_style.h"
#include "app/about_pictures.h"

namespace flexiscan::app {

TFrmSobre::TFrmSobre(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmSobre");
  setWindowTitle("Sobre");
  setModal(true);
  setFont(FormFont(12));
  setFixedSize(560, 632);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  auto* section = new SectionPicture(this);
  section->setObjectName("ImageSection");
  section->setFixedHeight(220);
  layout->addWidget(section);

  auto* credit = new QLabel(
      "Flexiscan: seções de concreto armado e protendido sob flexão oblíqua composta.", this);
  credit->setWordWrap(true);
  credit->setFont(FormFont(13));
  layout->addWidget(credit);
  auto* laws = new QLabel("Diagramas de cálculo dos materiais segundo a ABNT NBR 6118.", this);
  layout->addWidget(laws);
  // Adjacent literals are joined at compile time, so FLEXISCAN_VERSION must expand to a string
  // literal.
  auto* version = new QLabel("Versão " FLEXISCAN_VERSION, this);
  version->setObjectName("LabelVersao");
  layout->addWidget(version);

  layout->addSpacing(8);
  layout->addWidget(new QLabel("Endereço do grupo de pesquisa:", this));
  // The guide installed with the program, and the publisher of the standard it follows.
  for (const char* address : {"file://" FLEXISCAN_GUIDE, "https://www.abnt.org.br"}) {
    auto* field = new QLineEdit(address, this);
    // Read-only rather than disabled, so the address can still be selected and copied.
    field->setReadOnly(true);
    layout->addWidget(field);
  }

  layout->addSpacing(8);
  auto* envelope = new EnvelopePicture(this);
  envelope->setObjectName("ImageEnvelope");
  layout->addWidget(envelope, 1);

  auto* close_button = new QPushButton("Fechar", this);
  close_button->setObjectName("ButSobreFechar");
  close_button->setDefault(true);
  close_button->setFocus();
  // The alignment keeps the button at its natural width; without it the layout would stretch it
  // across the dialog.
  layout->addWidget(close_button, 0, Qt::AlignHCenter);
  connect(close_button, &QPushButton::clicked, this, &TFrmSobre::ButSobreFecharClick);
}

}  // namespace flexiscan::app
