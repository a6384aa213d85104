/*
 * Asks for the shape, measures and bars of a standard section and previews it while the user
 * types. The table kFields ties each edit to a member of input_ and to the shapes that read it;
 * building, showing and reading the edits all follow that table. Each change runs Remake, which
 * reads the shown fields, makes the section and either draws it or shows a refusal with OK
 * disabled. Rows() hands out the section last made.
 */
#include "app/standard_section_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "analysis/section_drawing.h"
#include "app/form_style.h"
#include "app/section_view.h"
#include "model/bar_diameters.h"
#include "model/number_text.h"

namespace flexiscan::app {

namespace {

// One bit for each shape, so a set of shapes is an OR of bits: value 0 gives 1, value 1 gives 2,
// and both together are 3.
constexpr unsigned Of(StandardShape shape) { return 1u << static_cast<unsigned>(shape); }
constexpr unsigned kRectangle = Of(StandardShape::Rectangle), kCircle = Of(StandardShape::Circle),
                   kHollow = Of(StandardShape::HollowCircle), kBox = Of(StandardShape::Box),
                   kT = Of(StandardShape::T), kL = Of(StandardShape::L), kI = Of(StandardShape::I);
// 0x7f has seven bits set, one for each name in kShapeNames; another shape needs another bit.
constexpr unsigned kFlanged = kT | kL | kI, kEveryShape = 0x7f;

// In the order of StandardShape.
const char* const kShapeNames[] = {"Retângulo", "Circular", "Circular vazada", "Caixão",
                                   "T",         "L",        "I / duplo T"};

}  // namespace

// A field of the dialog: its caption, the input it sets (a length or a count) and the shapes
// that read it.
struct StandardSectionField {
  const char* name;  // of its edit
  const char* caption;
  // Exactly one of length and count is set in each row; a null length sends the value to count.
  double StandardSectionInput::*length;
  int StandardSectionInput::*count;
  unsigned shapes;
};

namespace {

using Input = StandardSectionInput;

// The order of the rows is the order on screen. The bar area is listed for every shape, but
// ShowFieldsOfShape shows it only when the bars are given by area.
const StandardSectionField kFields[] = {
    {"EdtB", "b (cm)", &Input::b, nullptr, kRectangle | kBox | kL},
    {"EdtH", "h (cm)", &Input::h, nullptr, kRectangle | kBox | kFlanged},
    {"EdtD", "D (cm)", &Input::d, nullptr, kCircle | kHollow},
    {"EdtDi", "Di (cm)", &Input::di, nullptr, kHollow},
    {"EdtLados", "Lados do polígono", nullptr, &Input::sides, kCircle | kHollow},
    {"EdtBf", "bf (cm)", &Input::bf, nullptr, kT | kI},
    {"EdtHf", "hf (cm)", &Input::hf, nullptr, kT | kI},
    {"EdtBw", "bw (cm)", &Input::bw, nullptr, kT | kI},
    {"EdtBfi", "bf inferior (cm)", &Input::bfi, nullptr, kI},
    {"EdtHfi", "hf inferior (cm)", &Input::hfi, nullptr, kI},
    {"EdtEspessuraB", "Espessura ao longo de b (cm)", &Input::wall_b, nullptr, kBox | kL},
    {"EdtEspessuraH", "Espessura ao longo de h (cm)", &Input::wall_h, nullptr, kBox | kL},
    {"EdtBarrasB", "Barras por face ao longo de b", nullptr, &Input::bars_b, kRectangle | kBox},
    {"EdtBarrasH", "Barras por face ao longo de h", nullptr, &Input::bars_h, kRectangle | kBox},
    {"EdtBarras", "Número de barras", nullptr, &Input::bars, kCircle | kHollow},
    {"EdtCamadaInferior", "Barras na camada inferior", nullptr, &Input::bottom_layer, kFlanged},
    {"EdtCamadaSuperior", "Barras na camada superior", nullptr, &Input::top_layer, kFlanged},
    {"EdtBarrasLaterais", "Barras por face lateral", nullptr, &Input::side_bars, kFlanged},
    {"EdtAreaBarra", "Área de cada barra (cm²)", &Input::bar_area, nullptr, kEveryShape},
    {"EdtCobrimento", "Cobrimento c (cm)", &Input::cover, nullptr, kEveryShape},
    {"EdtEstribo", "Estribo φt (mm)", &Input::stirrup, nullptr, kEveryShape},
};

}  // namespace

StandardSectionDialog::StandardSectionDialog(const SectionModel& model, const SectionForm& form,
                                             QWidget* parent)
    : QDialog(parent), model_(model), form_(form), separator_(form.DecimalSeparator) {
  setObjectName("FrmSecaoPadrao");
  setWindowTitle("Nova seção padrão");
  setModal(true);
  setFont(FormFont());
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* rows = new QFormLayout;
  left->addLayout(rows);
  BuildFields(rows);
  notes_ = new QLabel(this);
  notes_->setObjectName("LabelNotas");
  notes_->setWordWrap(true);
  notes_->setMinimumWidth(320);
  left->addWidget(notes_);
  left->addStretch();
  auto* right = new QVBoxLayout;
  layout->addLayout(right, 1);
  drawing_ = new SectionView(this);
  drawing_->setMinimumSize(360, 360);
  right->addWidget(drawing_, 1);
  const DialogButtons buttons = AddOkCancelRow(this, right, "ButSecaoOk", "ButSecaoCancel");
  ok_ = buttons.ok;
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Signals report only later changes, so the first state is set by hand, once the label, drawing
  // and OK button used by Remake exist. The fields go first, because Remake skips hidden edits.
  ShowFieldsOfShape();
  Remake();
}

void StandardSectionDialog::BuildFields(QFormLayout* rows) {
  shape_ = new QComboBox(this);
  shape_->setObjectName("ComboForma");
  for (const char* name : kShapeNames) shape_->addItem(QString::fromUtf8(name));
  rows->addRow("Forma", shape_);
  // Connected after the names are added: the first addItem already changes the index, and the
  // handlers use widgets that do not exist yet.
  connect(shape_, &QComboBox::currentIndexChanged, this, [this] {
    ShowFieldsOfShape();
    Remake();
  });

  diameter_ = new QComboBox(this);
  diameter_->setObjectName("ComboBitola");
  // Editable, so a diameter outside the list can be typed; it is parsed in Remake like the other
  // numbers.
  diameter_->setEditable(true);
  for (double phi : kUsualBarDiameters)
    diameter_->addItem(QString::fromStdString(FloatToText(phi, separator_)));
  diameter_->setCurrentText(QString::fromStdString(FloatToText(input_.bar_diameter, separator_)));
  diameter_->setToolTip("Diâmetro das barras; os da série usual da NBR 7480 estão na lista");
  rows->addRow("Bitola φ (mm)", diameter_);
  connect(diameter_, &QComboBox::currentTextChanged, this, [this] { Remake(); });
  by_area_ = new QCheckBox("Dar a área de cada barra em vez da bitola", this);
  by_area_->setObjectName("CheckPorArea");
  rows->addRow(by_area_);
  connect(by_area_, &QCheckBox::toggled, this, [this] {
    ShowFieldsOfShape();
    Remake();
  });

  for (const StandardSectionField& field : kFields) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field.name);
    edit->setFixedWidth(90);
    const double value = field.length ? input_.*field.length : input_.*field.count;
    edit->setText(QString::fromStdString(FloatToText(value, separator_)));
    auto* label = new QLabel(QString::fromUtf8(field.caption), this);
    rows->addRow(label, edit);
    // edits_ and labels_ grow together, so the same index gives an edit and its caption. The
    // pointers stay valid because kFields is static.
    edits_.emplace_back(&field, edit);
    labels_.emplace_back(&field, label);
    connect(edit, &QLineEdit::textEdited, this, [this] { Remake(); });
  }
}

void StandardSectionDialog::ShowFieldsOfShape() {
  const unsigned shape = Of(static_cast<StandardShape>(shape_->currentIndex()));
  for (size_t i = 0; i < edits_.size(); ++i) {
    const StandardSectionField& field = *edits_[i].first;
    // With T chosen, "h" is shown because kFlanged contains the bit of T, while "b" is hidden. A
    // hidden edit keeps its text for when its shape is chosen again.
    bool shown = (field.shapes & shape) != 0;
    if (field.length == &Input::bar_area) shown = by_area_->isChecked();
    edits_[i].second->setVisible(shown);
    labels_[i].second->setVisible(shown);
  }
  diameter_->setEnabled(!by_area_->isChecked());
}

void StandardSectionDialog::Remake() {
  input_.shape = static_cast<StandardShape>(shape_->currentIndex());
  input_.bar_by_area = by_area_->isChecked();
  QString refusal;
  auto read = [&](const QString& text, const char* caption) {
    try {
      return ParseNumber(text.trimmed().toStdString(), separator_);
    } catch (const ConversionError&) {
      // Only the first refusal is kept. The 0.0 returned lets the loop go on, and no section is
      // made from it, since a refusal skips MakeStandardSection.
      if (refusal.isEmpty())
        refusal = QString::fromUtf8(caption) + ": \"" + text + "\" não é um número.";
      return 0.0;
    }
  };
  // Not read when the bars are given by area, so a bad text in the disabled combo refuses nothing.
  if (!input_.bar_by_area) input_.bar_diameter = read(diameter_->currentText(), "Bitola φ (mm)");
  for (const auto& [field, edit] : edits_) {
    // isVisibleTo, not isVisible: the constructor calls this before the dialog is shown, when
    // isVisible would be false for every edit.
    if (!edit->isVisibleTo(this)) continue;
    const double value = read(edit->text(), field->caption);
    if (field->length) {
      input_.*field->length = value;
    } else if (value == std::floor(value) && std::abs(value) < 1e6) {
      // The limit keeps the cast within int: 8 passes, 8.5 and 1000000 are refused. A negative
      // whole number passes here and goes on to MakeStandardSection.
      input_.*field->count = static_cast<int>(value);
    } else if (refusal.isEmpty()) {
      refusal = QString::fromUtf8(field->caption) + ": dê um número inteiro.";
    }
  }
  // While a field cannot be read, section_ keeps its former value; OK is disabled for that time.
  if (refusal.isEmpty()) {
    section_ = MakeStandardSection(input_, separator_);
    if (section_.refusal) refusal = QString::fromStdString(section_.refusal->text);
  }
  ok_->setEnabled(refusal.isEmpty());
  if (!refusal.isEmpty()) {
    notes_->setText("<span style='color:#b00020'>" + refusal.toHtmlEscaped() + "</span>");
    // A null section leaves the drawing blank, so no earlier picture stands beside the refusal.
    drawing_->SetSection(nullptr);
    return;
  }
  QString notes = QString::fromStdString(section_.approximation).toHtmlEscaped();
  for (const SectionNotice& warning : section_.warnings) {
    if (!notes.isEmpty()) notes += "<br>";
    notes += "<span style='color:#8a5a00'>Aviso: " +
             QString::fromStdString(warning.text).toHtmlEscaped() + "</span>";
  }
  notes_->setText(notes);
  // The tables are filled in copies, so each preview starts from the same model and form and
  // leaves both unchanged.
  SectionModel model = model_;
  SectionForm form = form_;
  FillSectionTables(TableRows(section_, separator_), model, form);
  drawing_->SetSection(std::make_shared<DrawableSection>(ReadDrawableSection(model, form)));
}

SectionTableRows StandardSectionDialog::Rows() const { return TableRows(section_, separator_); }

}  // namespace flexiscan::app
