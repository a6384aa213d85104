#include "tabs/result_planes.h"

#include <gtest/gtest.h>

#include "model/main_form.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/service_tab.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan {
namespace {

void ExpectPlane(const std::optional<StrainPlaneInput>& plane, double angle, double eps1,
                 double eps2) {
  ASSERT_TRUE(plane.has_value());
  EXPECT_DOUBLE_EQ(plane->Angulo, angle);
  EXPECT_DOUBLE_EQ(plane->Eps1, eps1);
  EXPECT_DOUBLE_EQ(plane->Eps2, eps2);
}

// The lines as the tabs write them, read back.
TEST(ResultPlanes, MemoLinesOfEveryTabGiveTheirPlane) {
  EnvelopePoint point;
  point.Angulo = 33;
  point.Eps1 = 2.6162;
  point.Eps2 = -11.299;
  point.RelativeDepth = 0.2;
  ExpectPlane(PlaneOfMemoLine(EnvelopeMemoLine(point, '.'), '.'), 33, 2.6162, -11.299);
  ExpectPlane(PlaneOfMemoLine(EnvelopeMemoLine(point, ','), ','), 33, 2.6162, -11.299);

  ServiceSearch service;
  service.Eps1 = 0.41;
  service.Eps2 = -1.25;
  service.Angulo = 210;
  ExpectPlane(PlaneOfMemoLine(ServicePlaneLines(service, '.')[0], '.'), 210, 0.41, -1.25);

  MomentCurvaturePoint curve_point;
  curve_point.Eps1 = 1.5;
  curve_point.Eps2 = -4.25;
  std::vector<std::string> memo;
  AppendMomCurvLines(curve_point, '.', memo);
  ExpectPlane(PlaneOfMemoLine(memo.back(), '.', 45.0), 45, 1.5, -4.25);
  // Without its angle the line names no plane.
  EXPECT_FALSE(PlaneOfMemoLine(memo.back(), '.').has_value());
}

TEST(ResultPlanes, LinesWithoutAPlaneGiveNone) {
  for (const char* line : {"", kMomCurvResidualLine, "Numero de iteracoes = 12",
                           "Eps1=abc; Eps2=-1; Angulo=0", "XEps1=1; Eps2=-1; Angulo=0"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(PlaneOfMemoLine(line, '.').has_value());
  }
}

TEST(ResultPlanes, EachTabGivesThePlaneOfItsResult) {
  MainForm form;
  form.MemoELU = {"Angulo=0; Eps1=1; Eps2=-10; x/h=0.1; força=0; Mxx = 1; Myy = 0",
                  "Angulo=3; Eps1=1.5; Eps2=-10.5; x/h=0.1; força=0; Mxx = 1; Myy = 0"};
  form.MemoELS = {"Eps1=0.5; Eps2=-0.5; força=0; Curv.=1; Mxx = 1; Myy = 0"};
  form.EdtAlfaELS = "90";
  form.MemoProcurar2 = {"Eps1 = 0.2; Eps2 = -0.3; Angulo = 15; Curv 1/r (1/m) = 0.001",
                        "Numero de iteracoes = 4"};
  form.EdtProcEps1 = "3.5";
  form.EdtProcEps2 = "-10";
  form.EdtProcAlfa = "30";
  form.EdtProcResult = "Força=148.495; Mxx = 5328.82; Myy = 942.993";

  ExpectPlane(PlaneOfResult(form, form, form, form, form, ResultTab::Ultimate, 1), 3, 1.5, -10.5);
  EXPECT_FALSE(PlaneOfResult(form, form, form, form, form, ResultTab::Ultimate, 2).has_value());
  ExpectPlane(PlaneOfResult(form, form, form, form, form, ResultTab::MomentCurvature, 0), 90, 0.5,
              -0.5);
  ExpectPlane(PlaneOfResult(form, form, form, form, form, ResultTab::Service, 1), 15, 0.2, -0.3);
  ExpectPlane(PlaneOfResult(form, form, form, form, form, ResultTab::StrainState, 0), 30, 3.5, -10);
  form.EdtProcResult.clear();  // typed, not computed
  EXPECT_FALSE(PlaneOfResult(form, form, form, form, form, ResultTab::StrainState, 0).has_value());
}

}  // namespace
}  // namespace flexiscan
