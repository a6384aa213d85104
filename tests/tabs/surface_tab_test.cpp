#include "tabs/surface_tab.h"

#include <gtest/gtest.h>

#include <string>

#include "model/number_text.h"
#include "support.h"

namespace flexiscan {
namespace {

// The window, the command line and the Python module take one rule for the levels: an integer
// from 3 (the caps and a ring between them) to 2001. Another number is refused in the
// surface's own status label; text that is no number throws, naming the field.
TEST(SurfaceTab, OneRuleForTheLevels) {
  struct Case {
    const char* levels;
    bool refused;
  } cases[] = {{"2", true},    {"3", false},  {"2001", false},
               {"2002", true}, {"3.5", true}, {"0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    test::Program p;
    p.model.Alfa = 90;  // four angles: the size check, not the sweep, is under test
    p.form.EdtNiveis = c.levels;
    const SurfaceTabRun run = ButSuperficieClick(p.model, p.form, p.form, p.form, {});
    EXPECT_EQ(run.refused, c.refused);
    EXPECT_EQ(run.reported, !c.refused);
    if (c.refused) {
      EXPECT_EQ(p.form.LabelStatusSuperficie,
                std::string("Níveis de N: '") + c.levels + "' deve ser um inteiro de 3 a 2001.");
      EXPECT_EQ(p.form.LabelStatusELU, "Status: Ocioso");  // the "ELU" tab's is not the surface's
    } else {
      EXPECT_EQ(run.surface.levels.size(), std::stoul(c.levels));
      EXPECT_FALSE(run.mesh.triangles.empty());
    }
  }
  test::Program p;
  p.form.EdtNiveis = "três";
  EXPECT_THROW(ButSuperficieClick(p.model, p.form, p.form, p.form, {}), ConversionError);
}

// Without the mesh (the command line writes none without --obj) a closed surface is reported
// all the same, and its levels are those of the run with the mesh.
TEST(SurfaceTab, TheMeshIsAskedFor) {
  test::Program with, without;
  with.model.Alfa = without.model.Alfa = 30;
  const SurfaceTabRun a = ButSuperficieClick(with.model, with.form, with.form, with.form, {});
  const SurfaceTabRun b =
      ButSuperficieClick(without.model, without.form, without.form, without.form, {}, {}, false);
  ASSERT_TRUE(a.reported && b.reported);
  EXPECT_TRUE(b.mesh.triangles.empty());
  ASSERT_EQ(a.surface.levels.size(), b.surface.levels.size());
  for (std::size_t k = 0; k < a.surface.levels.size(); ++k)
    EXPECT_EQ(a.surface.levels[k].points.size(), b.surface.levels[k].points.size());
}

}  // namespace
}  // namespace flexiscan
