/*
 * Builds a page that takes two strains in ‰ and an angle in degrees and shows the answer in one
 * read-only line. The constructor does all the work: it places the fields from a small table, then
 * the button, result and status line, and the base class keeps the bindings to the form.
 */
#include <QLabel>
#include <QLineEdit>

#include "app/form_style.h"
#include "app/tab_views.h"

namespace flexiscan::app {

StrainStateView::StrainStateView(ResultTab tab, TabActions actions)
    : TabView(tab, "MainSheetProcurar", std::move(actions)) {
  PlacedControls* c = Controls();
  // Greek letters with their indices set apart, as engineers write them.
  const struct {
    const char* letter;
    const char* index;
    const char* unit;
    const char* edit;
    TextField text;
    int x;
  } fields[] = {{"ε", "1", "(‰)", "EdtProcEps1", &MainForm::EdtProcEps1, 16},
                {"ε", "2", "(‰)", "EdtProcEps2", &MainForm::EdtProcEps2, 140},
                {"α", nullptr, "(°)", "EdtProcAlfa", &MainForm::EdtProcAlfa, 264}};
  for (const auto& field : fields) {
    QLabel* letter = PlaceLabel(c, field.letter, field.x, 10);
    letter->setFont(FormFont(14));
    // The index, the unit and the vertical alignment below read this label's size, so it must
    // first fit the larger font.
    letter->adjustSize();
    QLabel* last = letter;
    if (field.index) {
      last = PlaceLabel(c, field.index, field.x + letter->width() + 1, 18);
      last->setFont(FormFont(9));
      last->adjustSize();
    }
    QLabel* unit = PlaceUnit(last, field.unit);
    unit->move(unit->x(), letter->geometry().bottom() - unit->height());  // on the letter's line
    AddEdit(c, field.edit, field.text, field.x, 30);
  }
  AddRunButton("ButCalcular", 408, 28);
  QLineEdit* result = AddEdit(c, "EdtProcResult", &MainForm::EdtProcResult, 16, 70, 520);
  // Being read-only also keeps Enter in this field from starting a run.
  result->setReadOnly(true);
  c->Stretch(result);
  c->Stretch(AddStatusLabel(c, "LabelAvisoProcurar", &MainForm::LabelAvisoProcurar, 16, 100));
  c->FitHeight();
  AddFill(nullptr);
}

}  // namespace flexiscan::app
