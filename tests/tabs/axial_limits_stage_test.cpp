#include "tabs/axial_limits_stage.h"

#include <gtest/gtest.h>

#include "support.h"

namespace flexiscan {
namespace {

TEST(AxialLimits, RefusesAnAxialForceOutside) {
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

}  // namespace
}  // namespace flexiscan
