// The controls of the NBR 6118 crack check, shared by the service tab and the design check.
// They are not part of the project file, whose format is fixed: the window remembers them.
#pragma once

#include <string>

namespace flexiscan {

// Environmental aggressiveness class (CAA), NBR 6118 Table 6.1.
enum class ExposureClass { I, II, III, IV };

// The prestress level of NBR 6118 Table 13.4.
enum class PrestressLevel {
  None,      // reinforced concrete
  Partial,   // level 1
  Limited,   // level 2
  Complete,  // level 3
};

// The factor α of the cracking moment (NBR 6118 17.3.1).
enum class SectionShape {
  Automatic,    // 1.5 for a rectangle, 1.2 otherwise
  Rectangular,  // 1.5
  T,            // 1.2, T or double T
  I,            // 1.3, I or inverted T
};

struct NbrCrackForm {
  ExposureClass caa = ExposureClass::II;
  PrestressLevel protensao = PrestressLevel::None;
  SectionShape forma = SectionShape::Automatic;
  // Texts in the form's decimal separator; FormCreate writes them with it.
  std::string EdtAlfaE = "15";     // Es / Ec of the cracked section
  std::string EdtEta1 = "2.25";    // bond coefficient of the passive bars
};

}  // namespace flexiscan
