// The serviceability report of a strain plane found by the service search: a crack width
// for every passive bar and tendon, the crack-formation check and the decompression check.
// Everything is computed from the section as turned to the plane's angle and the plane's
// strains; the model gives the materials, areas and diameters and is not changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mechanics/section_views.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr const char* kFckNotPositive =
    "fck deve ser positivo para calcular a abertura de fissuras!";

// The mean tensile strength of the crack check, 0.03 × Fck^0.666667 in kN/cm² (Fck in MPa).
// Empty when Fck is not a positive finite number: the logarithm would have no value.
std::optional<double> FctmELS(double Fck);

// Diameter in mm of a round bar of `area` cm² (0 for an area that is not positive).
double BarDiameter(double area);

// The stress of one bar or tendon at the plane and its characteristic crack width.
struct CrackWidth {
  double stress = 0;  // kN/cm²; for a tendon, the change from the prestressed state
  double width = 0;   // mm; 0 in the compressed zone
};

// Crack widths of the passive bars in table order. The diameter is that of a round bar of
// the typed area (0 for an area that is not positive).
std::vector<CrackWidth> BarCrackWidths(const SectionModel& model, const TurnedView& turned,
                                       PlaneStrains plane, double fctm);

// Crack widths of the tendons in table order.
std::vector<CrackWidth> TendonCrackWidths(const SectionModel& model, const TurnedView& turned,
                                          PlaneStrains plane, double fctm);

struct CrackReport {
  std::vector<CrackWidth> bars;     // empty when the passive reinforcement is off
  std::vector<CrackWidth> tendons;  // empty when the active reinforcement is off
  bool formation_ok = false;        // ELS-F: Eps2 >= -EpsilonELSF
  bool decompression_ok = false;    // ELS-D: Eps2 >= 0
  double Eps2 = 0;                  // per mille, the smallest strain of the section
};

CrackReport CheckCracks(const SectionModel& model, const TurnedView& turned, PlaneStrains plane,
                        double fctm);

// The report's lines, from the empty line under the search lines to the closing empty line.
std::vector<std::string> CrackReportLines(const SectionModel& model, const CrackReport& report,
                                          char decimal_separator);

}  // namespace flexiscan
