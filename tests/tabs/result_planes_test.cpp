/*
 * Checks which strain plane, if any, PlaneOfResult gives for a tab's stored record and a selected
 * line. The tests fill a TabRecords by hand, so no analysis runs, and compare the angle and both
 * strains through ExpectPlane. For the moment-curvature tab the expected mapping comes from the
 * lines AppendMomCurvLines writes, so the lookup is held to the memo layout it must follow.
 */
#include "tabs/result_planes.h"
#include "tabs/result_tab.h"

#include <gtest/gtest.h>

namespace flexiscan {
namespace {

// ASSERT_TRUE returns from this helper alone: an empty plane is not dereferenced, but the calling
// test goes on to its next check.
void ExpectPlane(const std::optional<StrainPlaneInput>& plane, double angle, double eps1,
                 double eps2) {
  ASSERT_TRUE(plane.has_value());
  EXPECT_DOUBLE_EQ(plane->Angulo, angle);
  EXPECT_DOUBLE_EQ(plane->Eps1, eps1);
  EXPECT_DOUBLE_EQ(plane->Eps2, eps2);
}

MomentCurvaturePoint CurvePoint(double eps1, double eps2, bool residual) {
  MomentCurvaturePoint p;
  p.Eps1 = eps1;
  p.Eps2 = eps2;
  p.residual = residual;
  return p;
}

TEST(ResultPlanes, EachTabGivesThePlaneOfItsRecord) {
  TabRecords records;
  for (ResultTab tab : {ResultTab::Ultimate, ResultTab::MomentCurvature, ResultTab::Service,
                        ResultTab::StrainState, ResultTab::DesignCheck})
    EXPECT_FALSE(PlaneOfResult(records, tab, 0).has_value());

  records.ultimate.emplace();
  records.ultimate->points = {{.Angulo = 0, .Eps1 = 1, .Eps2 = -10},
                              {.Angulo = 3, .Eps1 = 1.5, .Eps2 = -10.5}};
  ExpectPlane(PlaneOfResult(records, ResultTab::Ultimate, 1), 3, 1.5, -10.5);
  EXPECT_FALSE(PlaneOfResult(records, ResultTab::Ultimate, 2).has_value());
  EXPECT_FALSE(PlaneOfResult(records, ResultTab::Ultimate, -1).has_value());

  records.service.emplace();
  records.service->search.Angulo = 15;
  records.service->search.Eps1 = 0.2;
  records.service->search.Eps2 = -0.3;
  EXPECT_FALSE(PlaneOfResult(records, ResultTab::Service, 0).has_value());  // found no plane
  records.service->reported = true;
  ExpectPlane(PlaneOfResult(records, ResultTab::Service, 5), 15, 0.2, -0.3);

  records.strain_state.emplace();
  records.strain_state->Angulo = 30;
  records.strain_state->Eps1 = 3.5;
  records.strain_state->Eps2 = -10;
  EXPECT_FALSE(PlaneOfResult(records, ResultTab::StrainState, 0).has_value());  // refused
  records.strain_state->reported = true;
  ExpectPlane(PlaneOfResult(records, ResultTab::StrainState, 0), 30, 3.5, -10);
}

// A point with a residual moment takes two memo lines, the warning first: every data line the
// memo shows gives its own point's plane, at the angle of the diagram, and a warning none.
TEST(ResultPlanes, MomentCurvatureLinesFollowTheMemo) {
  TabRecords records;
  records.moment_curvature.emplace();
  MomentCurvatureTabRun& run = *records.moment_curvature;
  run.angle = 90;
  run.curve.points = {CurvePoint(0.5, -0.5, false), CurvePoint(1, -2, true),
                      CurvePoint(1.5, -3, true), CurvePoint(2, -4, false)};
  std::vector<std::string> memo;
  for (const MomentCurvaturePoint& p : run.curve.points) AppendMomCurvLines(p, '.', memo);
  ASSERT_EQ(memo.size(), 6u);
  std::size_t next_point = 0;
  for (int line = 0; line < 7; ++line) {
    SCOPED_TRACE(line);
    const auto plane = PlaneOfResult(records, ResultTab::MomentCurvature, line);
    // The comparison with 6 comes first so that memo is not indexed out of range.
    if (line == 6 || memo[static_cast<std::size_t>(line)] == kMomCurvResidualLine) {
      EXPECT_FALSE(plane.has_value());
      continue;
    }
    const MomentCurvaturePoint& p = run.curve.points[next_point++];
    ExpectPlane(plane, 90, p.Eps1, p.Eps2);
  }
  EXPECT_EQ(next_point, run.curve.points.size());
}

}  // namespace
}  // namespace flexiscan
