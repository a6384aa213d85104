// A start-up model carrying a given strain plane, shared by the tests of the crack checks and
// of the service tab's crack report.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/crack_checks.h"
#include "mechanics/resultantes.h"
#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan::test {

// The start-up model, turned to a section 40 cm high (YMax 20, YMin -20) carrying a uniform
// strain `eps`, with reinforcement added by the test at the ordinate it gives.
struct UniformPlane {
  SectionModel m;
  double fctm = 0;

  explicit UniformPlane(double eps) {
    MainForm form;
    FormCreate(m, form);
    SetPlane(eps, eps);
    m.UsaArmPas = m.UsaArmAtiv = false;
    fctm = *FctmELS(m.Fck);
  }
  void SetPlane(double eps1, double eps2) {
    m.YMax = 20;
    m.YMin = -20;
    m.Altura = 40;
    strains = {eps1, eps2};
  }
  std::vector<CrackWidth> Bars() const { return BarCrackWidths(m, TurnedOf(m), strains, fctm); }
  std::vector<CrackWidth> Tendons() const {
    return TendonCrackWidths(m, TurnedOf(m), strains, fctm);
  }
  CrackReport Check() const { return CheckCracks(m, TurnedOf(m), strains, fctm); }

  PlaneStrains strains;
  void AddBar(double y, double area) {
    m.UsaArmPas = true;
    m.ArmPas.push_back({static_cast<std::int32_t>(m.ArmPas.size()), 0, y});
    m.AsPas.push_back(area);
  }
  void AddTendon(double y, double prestrain, double diameter) {
    m.UsaArmAtiv = true;
    m.ArmAtiv.push_back({static_cast<std::int32_t>(m.ArmAtiv.size()), 0, y});
    m.ApAtiv.push_back(1);
    m.EpsPAtiv.push_back(-prestrain);
    m.PhiAtiv.push_back(diameter);
  }
};

}  // namespace flexiscan::test
