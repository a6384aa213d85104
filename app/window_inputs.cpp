// The three input tables (polygon, passive bars, tendons) with their counts and check boxes:
// built, laid out, kept in step with the form, their edits recorded for "Desfazer".
#include <cmath>
#include <numeric>
#include <set>
#include <tuple>

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QUndoStack>

#include "app/grid_table_model.h"
#include "app/grid_view.h"
#include "app/table_undo.h"
#include "app/unitprincipal.h"
#include "model/bar_diameters.h"
#include "model/number_text.h"

namespace flexiscan::app {

// "Definir bitola...": the area of the selected bars from a diameter, the usual ones offered and
// any other typed, as one edit that "Desfazer" takes back.
void TFrmMainFrm::AddBarDiameterAction() {
  auto* action = new QAction("Definir bitola...", PlanArmPas);
  action->setObjectName("ActionDefinirBitola");
  connect(action, &QAction::triggered, this, [this] {
    // A set, so a row counts once however many of its cells are selected: four cells selected in
    // row 2 give just {2}.
    std::set<int> rows;
    for (const QModelIndex& index : PlanArmPas->selectionModel()->selectedIndexes())
      rows.insert(index.row());
    // With nothing selected the row of the current cell stands in; with no current cell either,
    // the action does nothing.
    if (rows.empty() && PlanArmPas->currentIndex().isValid())
      rows.insert(PlanArmPas->currentIndex().row());
    if (rows.empty()) return;
    const char sep = form_.DecimalSeparator;
    QStringList diameters;
    for (double phi : kUsualBarDiameters) diameters << QString::fromStdString(FloatToText(phi, sep));
    bool chosen = false;
    // The 5 preselects the sixth diameter of the list and `true` lets the user type another.
    // `chosen` stays false when the dialog is cancelled.
    const QString text = QInputDialog::getItem(this, "Definir bitola", "Bitola φ (mm):", diameters,
                                               5, true, &chosen);
    if (!chosen) return;
    // Stays 0 when ParseNumber throws, so the single test below refuses unreadable text as well as
    // zero and negative numbers.
    double phi = 0;
    try {
      phi = ParseNumber(text.trimmed().toStdString(), sep);
    } catch (const ConversionError&) {
      // Not a number: refused below with the text typed.
    }
    // Written as !(phi > 0) because a NaN fails every comparison: `phi <= 0` would let it through.
    // The second test refuses infinity.
    if (!(phi > 0) || !std::isfinite(phi)) {
      report_error_(this, "Bitola inválida: \"" + text + "\". Dê o diâmetro da barra em mm.");
      return;
    }
    // BarColumn counts columns as the form's grid does, while the table model starts at the first
    // data column, hence the subtraction. Every chosen row gets the same area text, written with
    // the form's decimal separator.
    arm_pas_model_->SetColumnOfRows({rows.begin(), rows.end()},
                                    static_cast<int>(BarColumn::As) - kFirstDataColumn,
                                    FloatToText(BarArea(phi), sep));
  });
  PlanArmPas->addAction(action);
  // With this policy Qt builds the context menu from the actions added to the view, so no menu has
  // to be made here.
  PlanArmPas->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Creates the widgets, then lays them out, and connects them last, so that nothing set while
// building runs one of the handlers of ConnectInputBlocks.
QWidget* TFrmMainFrm::BuildInputBlocks() {
  auto* area = new QWidget;
  area->setObjectName("InputBlocks");
  ButOpenMat = new QPushButton("Materiais", area);
  ButOpenMat->setObjectName("ButOpenMat");
  ButOpenMat->setFixedSize(96, 26);
  connect(ButOpenMat, &QPushButton::clicked, this, &TFrmMainFrm::ButOpenMatClick);

  polyg_model_ = new GridTableModel(form_.PlanPolyg, this);
  // The callback reads SpnPolyg through `this` when it is called, not now: the spin box is created
  // further down and is still null here. Row counts go through the spin box so that its handler
  // updates the form too. The other two tables work the same way.
  PlanPolyg = new GridView(polyg_model_, [this](int rows) { SpnPolyg->setValue(rows); }, area);
  PlanPolyg->setObjectName("PlanPolyg");
  arm_pas_model_ = new GridTableModel(form_.PlanArmPas, this);
  PlanArmPas = new GridView(arm_pas_model_, [this](int rows) { SpnEdtArmPas->setValue(rows); }, area);
  PlanArmPas->setObjectName("PlanArmPas");
  // Needs PlanArmPas to exist already, since the action is made its child and added to it.
  AddBarDiameterAction();
  arm_ativ_model_ = new GridTableModel(form_.PlanArmAtiv, this);
  PlanArmAtiv = new GridView(arm_ativ_model_, [this](int rows) { SpnEdtArmAtiv->setValue(rows); }, area);
  PlanArmAtiv->setObjectName("PlanArmAtiv");

  // Polygon.
  auto* polyg_label = new QLabel("Número de pontos:", area);
  polyg_label->setObjectName("Label5");
  SpnPolyg = PlaceSpin(area, "SpnPolyg", kMinVertices, kMaxVertices, form_.SpnPolyg, 0, 0, 100);
  // Passive bars.
  CheckBoxArmadPasiv = new QCheckBox("Armadura Passiva", area);
  CheckBoxArmadPasiv->setObjectName("CheckBoxArmadPasiv");
  LabelArmPas = new QLabel("Número Barras", area);
  LabelArmPas->setObjectName("LabelArmPas");
  SpnEdtArmPas = PlaceSpin(area, "SpnEdtArmPas", kMinBars, kMaxBars, form_.SpnEdtArmPas, 0, 0, 60);
  // Tendons.
  CheckBoxArmadAtiv = new QCheckBox("Armadura Ativa", area);
  CheckBoxArmadAtiv->setObjectName("CheckBoxArmadAtiv");
  LabelArmAtiv = new QLabel("Número Barras", area);
  LabelArmAtiv->setObjectName("LabelArmAtiv");
  SpnEdtArmAtiv = PlaceSpin(area, "SpnEdtArmAtiv", kMinBars, kMaxBars, form_.SpnEdtArmAtiv, 0, 0, 60);

  LayOutInputBlocks(area, polyg_label);
  ConnectInputBlocks();
  return area;
}

// Grid rows from the top: 0 the materials button, 1 the label and check boxes, 2 the counts, 3 the
// tables.
void TFrmMainFrm::LayOutInputBlocks(QWidget* area, QLabel* polyg_label) {
  // Three columns, one per table, each as wide as its table's columns need; wider windows
  // widen the tables' columns in proportion.
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(8, 6, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  grid->addWidget(ButOpenMat, 0, 0, 1, 3, Qt::AlignLeft);
  grid->addWidget(polyg_label, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(CheckBoxArmadPasiv, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(CheckBoxArmadAtiv, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
  SpnPolyg->setFixedWidth(100);
  grid->addWidget(SpnPolyg, 2, 0, Qt::AlignLeft);
  // The bar counts have their label beside them, because row 1 of their columns is taken by the
  // check box; the polygon's label sits in row 1 itself.
  for (auto [label, spin, column] :
       {std::tuple{LabelArmPas, SpnEdtArmPas, 1}, std::tuple{LabelArmAtiv, SpnEdtArmAtiv, 2}}) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(label);
    spin->setFixedWidth(60);
    row->addWidget(spin);
    row->addStretch();
    grid->addLayout(row, 2, column);
  }
  // In `widths` the first number is for the row-number header and the rest are the least widths of
  // the data columns, in order, as FitColumns reads them.
  const struct {
    GridView* view;
    std::vector<int> widths;
    bool numbers_may_grow;
  } tables[] = {{PlanPolyg, {42, 42, 42}, true},
                {PlanArmPas, {33, 40, 39, 48}, false},
                {PlanArmAtiv, {33, 40, 39, 48, 51, 48}, false}};
  for (int column = 0; column < 3; ++column) {
    const auto& table = tables[column];
    const int width = FitColumns(table.view, table.widths, table.numbers_may_grow);
    // The column takes its share of the width by its table's width, whatever the controls
    // above want; a narrow window scrolls the table sideways.
    table.view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // A table that needs 210 pixels may shrink to 140 before the layout stops narrowing it.
    table.view->setMinimumWidth(width * 2 / 3);
    grid->addWidget(table.view, 3, column);
    // The needed widths serve as stretch factors: tables needing 150, 200 and 250 pixels share the
    // window's width as 3:4:5.
    grid->setColumnStretch(column, width);
  }
  // Only the table row stretches, so extra height goes to the tables and the controls keep theirs.
  grid->setRowStretch(3, 1);

}

// valueChanged and toggled also fire when the program sets a value, so a row count set by a table
// or by "Desfazer" reaches the form by this same path. PushBlocks blocks these signals when the
// form is the source.
void TFrmMainFrm::ConnectInputBlocks() {
  // The form takes each value before its handler runs.
  connect(SpnPolyg, &QSpinBox::valueChanged, this, [this](int value) {
    form_.SpnPolyg = value;
    SpnPolygChange();
  });
  connect(SpnEdtArmPas, &QSpinBox::valueChanged, this, [this](int value) {
    form_.SpnEdtArmPas = value;
    SpnEdtArmPasChange();
  });
  connect(SpnEdtArmAtiv, &QSpinBox::valueChanged, this, [this](int value) {
    form_.SpnEdtArmAtiv = value;
    SpnEdtArmAtivChange();
  });
  connect(CheckBoxArmadPasiv, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckBoxArmadPasiv = checked;
    CheckBoxArmadPasivChange();
  });
  connect(CheckBoxArmadAtiv, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckBoxArmadAtiv = checked;
    CheckBoxArmadAtivChange();
  });
}

int TFrmMainFrm::FitColumns(GridView* view, const std::vector<int>& widths, bool numbers_may_grow) {
  view->setFont(FormFont(10));
  QHeaderView* titles = view->horizontalHeader();
  titles->setFont(FormFont(10));
  titles->setStyleSheet("QHeaderView::section { padding: 0px 2px; }");
  // Measured with the header's own font, so the font has to be set before this line.
  const QFontMetrics metrics(titles->font());
  std::vector<int> fitted;
  // Starts at 1 because widths[0] belongs to the row-number header: widths[1] is for data column
  // 0.
  for (size_t c = 1; c < widths.size(); ++c) {
    const int column = static_cast<int>(c) - 1;
    const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
    // A column grows when its title needs more: a 45-pixel title in a 40-pixel column makes it 53.
    // The 8 pixels cover the 2 of padding on each side set above and leave some slack.
    fitted.push_back(std::max(widths[c], metrics.horizontalAdvance(title) + 8));
  }
  // Summed before `fitted` is moved into the view on the next line.
  const int total = std::accumulate(fitted.begin(), fitted.end(), 0);
  view->SetColumnWidths(std::move(fitted));
  // The polygon's numbers reach seven digits: its number column may grow with them.
  if (numbers_may_grow) {
    view->verticalHeader()->setMinimumWidth(widths[0]);
  } else {
    view->verticalHeader()->setFixedWidth(widths[0]);
  }
  const int scroll_bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
  // Room for the scroll bar is included so that its appearance does not hide part of the last
  // column. Widths {42, 42, 42} with short titles, a 15-pixel scroll bar and a 1-pixel frame give
  // 42 + 84 + 15 + 2 = 143.
  return widths[0] + total + scroll_bar + 2 * view->frameWidth();
}

// The three tables record into one undo stack, so "Desfazer" goes back through the edits in the
// order they were made, whichever table they belong to.
void TFrmMainFrm::RecordTableEdits() {
  const struct {
    GridTableModel* model;
    QSpinBox* spin;
  } tables[] = {{polyg_model_, SpnPolyg}, {arm_pas_model_, SpnEdtArmPas},
                {arm_ativ_model_, SpnEdtArmAtiv}};
  for (const auto& table : tables) {
    // Copied into locals so that the lambda holds the pointers themselves: `tables` is gone once
    // this method returns, while the recorder lives on.
    QSpinBox* spin = table.spin;
    GridTableModel* model = table.model;
    model->SetEditRecorder([this, model, spin](TableEdit edit) {
      // QUndoStack::push calls the command's redo() at once, so redo() runs while an edit is being
      // recorded and not only on "Refazer".
      undo_stack_->push(
          new TableEditCommand(model, [spin](int rows) { spin->setValue(rows); }, std::move(edit)));
    });
  }
}

void TFrmMainFrm::PushBlocks() {
  const struct {
    QSpinBox* spin;
    int value;
    QCheckBox* box;
    bool checked;
    bool enabled;
    QLabel* label;
    GridView* view;
    GridTableModel* model;
  } blocks[] = {
      {SpnPolyg, form_.SpnPolyg, nullptr, true, true, nullptr, PlanPolyg, polyg_model_},
      {SpnEdtArmPas, form_.SpnEdtArmPas, CheckBoxArmadPasiv, form_.CheckBoxArmadPasiv,
       form_.PassiveBlockEnabled, LabelArmPas, PlanArmPas, arm_pas_model_},
      {SpnEdtArmAtiv, form_.SpnEdtArmAtiv, CheckBoxArmadAtiv, form_.CheckBoxArmadAtiv,
       form_.ActiveBlockEnabled, LabelArmAtiv, PlanArmAtiv, arm_ativ_model_},
  };
  // The polygon has no check box or enabling flag of its own, hence the null tests and its
  // constant `true`.
  for (const auto& block : blocks) {
    // The form already holds the new state: setting the widgets must not run the handlers again.
    const QSignalBlocker spin_quiet(block.spin);
    block.spin->setValue(block.value);
    if (block.box) {
      const QSignalBlocker box_quiet(block.box);
      block.box->setChecked(block.checked);
    }
    // The blockers above silence only the spin box and the check box; whatever the table model
    // emits still reaches its view and the other listeners.
    block.model->Resync();
    block.model->SetGreyed(!block.enabled);
    block.spin->setEnabled(block.enabled);
    block.view->setEnabled(block.enabled);
    if (block.label) block.label->setEnabled(block.enabled);
  }
}

void TFrmMainFrm::SelectCell(const CellError& cell) {
  // Whatever is neither the polygon nor the passive bars falls to the tendons' table.
  GridView* view = cell.table == SectionTable::Polygon       ? PlanPolyg
                   : cell.table == SectionTable::PassiveBars ? PlanArmPas
                                                             : PlanArmAtiv;
  // The error gives the cell in the coordinates of the form's grid, titles included: the cell at
  // kFirstDataRow, kFirstDataColumn is index (0, 0) of the table.
  const QModelIndex index = view->model()->index(cell.row - kFirstDataRow,
                                                 cell.column - kFirstDataColumn);
  view->setCurrentIndex(index);
  view->scrollTo(index);
  view->setFocus();
}

void TFrmMainFrm::SpnPolygChange() {
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument. The free function works on the form, and the table is resynced afterwards because
  // its grid may have changed underneath.
  flexiscan::SpnPolygChange(form_);
  polyg_model_->Resync();
}

void TFrmMainFrm::SpnEdtArmPasChange() {
  flexiscan::SpnEdtArmPasChange(form_);
  arm_pas_model_->Resync();
}

void TFrmMainFrm::SpnEdtArmAtivChange() {
  flexiscan::SpnEdtArmAtivChange(form_);
  arm_ativ_model_->Resync();
}

void TFrmMainFrm::CheckBoxArmadPasivChange() {
  // This one also takes the section model. All blocks are refreshed afterwards, and the signal
  // blockers in PushBlocks keep setChecked from calling this handler again.
  flexiscan::CheckBoxArmadPasivChange(model_, form_);
  PushBlocks();
}

void TFrmMainFrm::CheckBoxArmadAtivChange() {
  flexiscan::CheckBoxArmadAtivChange(model_, form_);
  PushBlocks();
}

}  // namespace flexiscan::app
