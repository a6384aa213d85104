/*
 * Brings a new model and form to their start-up state; the defaults go into the model before the
 * status bar is written from it.
 */
#include "model/main_form.h"

#include "model/materials.h"
#include "model/number_text.h"

namespace flexiscan {

void FormCreate(SectionModel& model, MainForm& form) {
  CheckBoxArmadAtivChange(model, form);
  CheckBoxArmadPasivChange(model, form);
  SetStartupDefaults(model);
  form.LabelStatusELU = "Status: Ocioso";
  form.EdtWkLim = FormatGeneral(0.3, 15, form.DecimalSeparator);
  for (NbrCrackForm* cracks : {&form.service_cracks_nbr, &form.check_cracks_nbr})
    cracks->EdtEta1 = FormatGeneral(2.25, 15, form.DecimalSeparator);
  WriteStatusBar(model, form);
}

}  // namespace flexiscan
