// The "ELU" click, shared by the tests of the envelope and of its tab.
#pragma once

#include <vector>

#include "analysis/ultimate_envelope.h"
#include "model/main_form.h"
#include "support.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::test {

// The "ELU" click on a program, keeping every point it finds and counting the repaints.
struct EluRun : test::Program {
  std::vector<EnvelopePoint> points;
  int repaints = 0;

  void SetPassive(bool enabled) {
    form.CheckBoxArmadPasiv = enabled;
    CheckBoxArmadPasivChange(model, form);
  }
  void SetActive(bool enabled) {
    form.CheckBoxArmadAtiv = enabled;
    CheckBoxArmadAtivChange(model, form);
  }
  void Click() {
    points.clear();
    points = ButGoELU(model, form, form, form, [this] { ++repaints; }).points;
  }
};

}  // namespace flexiscan::test
