#include "geometry/geometry.h"

#include <gtest/gtest.h>

namespace flexiscan {
namespace {

std::vector<Tcoord> Closed(std::vector<Tcoord> points) {
  Tcoord last = points.front();
  last.index = static_cast<int>(points.size());
  points.push_back(last);
  return points;
}

TEST(AreaCentroide, SignFollowsTheOrientation) {
  struct Case {
    const char* name;
    std::vector<Tcoord> polygon;
    double area, x, y;
  } cases[] = {
      {"rectangle", Closed({{0, -10, -20}, {1, 10, -20}, {2, 10, 20}, {3, -10, 20}}), 800, 0, 0},
      {"clockwise", Closed({{0, -10, -20}, {1, -10, 20}, {2, 10, 20}, {3, 10, -20}}), -800, 0, 0},
      {"triangle", Closed({{0, 0, 0}, {1, 6, 0}, {2, 0, 3}}), 9, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AreaAndCentroid r = AreaCentroide(c.polygon);
    EXPECT_DOUBLE_EQ(r.area, c.area);
    EXPECT_NEAR(r.x, c.x, 1e-12);
    EXPECT_NEAR(r.y, c.y, 1e-12);
  }
}

TEST(Transladar, MovesEveryPointAndKeepsIndices) {
  std::vector<Tcoord> out;
  Transladar({{0, 1, 2}, {7, 3, 4}}, 1, 1, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].index, 7);
  EXPECT_EQ(out[1].x, 2);
  EXPECT_EQ(out[1].y, 3);
}

TEST(Girar, TurnsCounterClockwise) {
  std::vector<Tcoord> out;
  Girar(90, {{0, 1, 0}, {1, 0, 1}}, out);
  EXPECT_NEAR(out[0].x, 0, 1e-15);
  EXPECT_NEAR(out[0].y, 1, 1e-15);
  EXPECT_NEAR(out[1].x, -1, 1e-15);
  EXPECT_NEAR(out[1].y, 0, 1e-15);

  const std::vector<Tcoord> points = {{0, 3, -2}, {1, -5, 7}};
  Girar(0, points, out);
  EXPECT_EQ(out[0].x, 3);
  EXPECT_EQ(out[1].y, 7);

  std::vector<Tcoord> in_place = points;
  Girar(37, in_place, in_place);
  Girar(37, points, out);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(in_place[i].x, out[i].x);
    EXPECT_EQ(in_place[i].y, out[i].y);
  }
}

TEST(ExtremosY, ReadsOnlyOrdinates) {
  const YRange one = ExtremosY({{0, 100, 4}});
  EXPECT_EQ(one.max, 4);
  EXPECT_EQ(one.min, 4);
  const YRange r = ExtremosY({{0, 100, 4}, {1, -100, -3}, {2, 0, 9}});
  EXPECT_EQ(r.max, 9);
  EXPECT_EQ(r.min, -3);
}

}  // namespace
}  // namespace flexiscan
