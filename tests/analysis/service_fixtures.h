// The service tab's click on the start-up program, shared by the tests of the equilibrium
// search and of its tab.
#pragma once

#include <string>
#include <vector>

#include "io/project_file.h"
#include "model/main_form.h"
#include "support.h"
#include "tabs/service_tab.h"

namespace flexiscan::test {

inline const std::vector<std::string> kPreviousMemo = {"previous report"};

// The start-up program with the three force fields filled and an earlier report in the memo.
struct ServiceTab : test::Program {
  ServiceTab(const std::string& n, const std::string& mxx, const std::string& myy) {
    form.EdtELSNd = n;
    form.EdtELSMxx = mxx;
    form.EdtELSMyy = myy;
    form.MemoProcurar2 = kPreviousMemo;
  }
  ServiceTabRun Click() { return ButCalc2Click(model, form, form, {}); }
  void Open(const std::string& example) {
    OpenProject(model, form, std::string(FLEXISCAN_TEST_DATA) + "/../../docs/examples/" + example);
  }
  // A project of docs/examples with the forces given, typed after it is opened (opening one
  // brings its own force fields).
  void OpenWithForces(const std::string& example, const std::string& n, const std::string& mxx,
                      const std::string& myy) {
    Open(example);
    form.EdtELSNd = n;
    form.EdtELSMxx = mxx;
    form.EdtELSMyy = myy;
  }
  void DisablePassiveBars() {
    form.CheckBoxArmadPasiv = false;
    CheckBoxArmadPasivChange(model, form);
  }
};

}  // namespace flexiscan::test
