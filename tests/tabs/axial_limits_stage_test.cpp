/*
 * Runs the axial-force check on the start-up section, first as the whole stage fed from the typed
 * Nd, then alone with forces set just around the limits. Both tests read the answer in two places
 * that must agree: DadosCompletos in the model, and the label naming the limit that was passed.
 */
#include "tabs/axial_limits_stage.h"

#include <gtest/gtest.h>

#include "support.h"

namespace flexiscan {
namespace {

TEST(AxialLimits, RefusesAnAxialForceOutside) {
  // The refused forces lie less than 1 kN past the limits: 1626 against 1625.1429, and -174
  // against -173.91304.
  struct Case {
    const char* nd;
    bool accepted;
    const char* message;
  } cases[] = {
      {"1625.1428", true, "Status: Ocioso"},
      {"1626", false, "Ruptura por compressão atingida. Força de compressão máxima=1625.1429"},
      {"-173.91304347826087", true, "Status: Ocioso"},
      {"-174", false, "Ruptura por tração atingida. Força de tração máxima=-173.91304"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nd);
    test::Program p;
    p.form.EdtELUNd = c.nd;
    RunAxialLimitsStage(p.model, p.form, p.form, p.form.EdtELUNd, p.form.LabelStatusELU);
    EXPECT_EQ(p.model.DadosCompletos, c.accepted);
    EXPECT_EQ(p.form.LabelStatusELU, c.message);
  }
}

// The service check refuses only what lies beyond a limit by more than its own tolerance,
// 1e-4 Nmax = 0.1625 kN for the start-up section.
TEST(AxialLimits, ServiceRefusalBeyondTheSearchTolerance) {
  test::Program p;
  RunAxialLimitsStage(p.model, p.form, p.form, p.form.EdtELUNd, p.form.LabelStatusELU);
  const double Nmax = p.model.Nmax, Nmin = p.model.Nmin, margin = 1e-4 * Nmax;
  struct Case {
    double n;
    const char* message;
  } cases[] = {{Nmax + 0.99 * margin, ""},
               {Nmin - 0.99 * margin, ""},
               {Nmax + 1.01 * margin, "1625.1429"},
               {Nmin - 1.01 * margin, "-173.91304"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // A refusal leaves DadosCompletos false, so it is set again before each force; otherwise a
    // case could inherit the answer of the one before.
    p.model.DadosCompletos = true;
    std::string label;
    CheckAxialForce(p.model, c.n, AxialMargin::ServiceTolerance, '.', label);
    EXPECT_EQ(p.model.DadosCompletos, *c.message == 0);
    if (*c.message) {
      EXPECT_EQ(label, std::string(c.n > 0 ? kCompressionRupture : kTensionRupture) + c.message);
    }
  }
}

}  // namespace
}  // namespace flexiscan
