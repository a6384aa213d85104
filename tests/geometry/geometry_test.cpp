/*
 * Checks the arithmetic on point lists: signed area and centroid of a closed polygon, moving,
 * turning, and the range of ordinates. Simple shapes tie the basic functions to values that can be
 * worked out by hand. The functions that turn and measure in one pass are then compared with the
 * separate steps by exact equality, not within a tolerance. A change to the order of operations in
 * one of them can therefore fail here even when the result is just as accurate.
 */
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flexiscan {
namespace {

// Repeats the first vertex at the end with the next free index: four vertices numbered 0 to 3 get
// a fifth point with index 4. The list must not be empty, because front() is read first.
std::vector<Tcoord> Closed(std::vector<Tcoord> points) {
  Tcoord last = points.front();
  last.index = static_cast<int>(points.size());
  points.push_back(last);
  return points;
}

TEST(AreaCentroide, SignFollowsTheOrientation) {
  // The rectangle measures 20 by 40, hence 800, and listing it clockwise turns the sign. The
  // triangle has area 6 · 3 / 2 = 9 and its centroid at the mean of its vertices, (6/3, 3/3) = (2,
  // 1).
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
  // The offsets are subtracted: (3, 4) moved by (1, 1) becomes (2, 3). Passing a centroid thus
  // brings it to the origin.
  Transladar({{0, 1, 2}, {7, 3, 4}}, 1, 1, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].index, 7);
  EXPECT_EQ(out[1].x, 2);
  EXPECT_EQ(out[1].y, 3);
}

TEST(Girar, TurnsCounterClockwise) {
  std::vector<Tcoord> out;
  Girar(90, {{0, 1, 0}, {1, 0, 1}}, out);
  // A tolerance is needed because the cosine of 90° does not come out as exactly zero in doubles.
  EXPECT_NEAR(out[0].x, 0, 1e-15);
  EXPECT_NEAR(out[0].y, 1, 1e-15);
  EXPECT_NEAR(out[1].x, -1, 1e-15);
  EXPECT_NEAR(out[1].y, 0, 1e-15);

  const std::vector<Tcoord> points = {{0, 3, -2}, {1, -5, 7}};
  Girar(0, points, out);
  EXPECT_EQ(out[0].x, 3);
  EXPECT_EQ(out[1].y, 7);

  std::vector<Tcoord> in_place = points;
  // Input and output are the same vector here, so both old coordinates of a point must be read
  // before either is overwritten.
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
  // The abscissas, 100 and -100, lie outside the range of the ordinates, so mixing up the two
  // would show.
  const YRange r = ExtremosY({{0, 100, 4}, {1, -100, -3}, {2, 0, 9}});
  EXPECT_EQ(r.max, 9);
  EXPECT_EQ(r.min, -3);
}

TEST(GirarExtremosY, TurnsAsGirarAndMeasuresAsExtremosY) {
  // A triangle whose top and bottom come from different vertices at different angles.
  const std::vector<Tcoord> points = {{4, 3, -2}, {5, -5, 7}, {6, 1, 1}};
  for (double angle : {0.0, 30.0, 90.0, 200.0, -75.5}) {
    SCOPED_TRACE(angle);
    std::vector<Tcoord> girar, pass, in_place = points;
    Girar(angle, points, girar);
    const YRange r = GirarExtremosY(angle, points, pass);
    const YRange expected = ExtremosY(girar);
    // Exact equality is intended: the single pass must do the same operations in the same order as
    // Girar followed by ExtremosY.
    EXPECT_EQ(r.max, expected.max);
    EXPECT_EQ(r.min, expected.min);
    const YRange in_place_range = GirarExtremosY(angle, in_place, in_place);
    EXPECT_EQ(in_place_range.max, expected.max);
    EXPECT_EQ(in_place_range.min, expected.min);
    ASSERT_EQ(pass.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(pass[i].index, points[i].index);
      EXPECT_EQ(pass[i].x, girar[i].x);
      EXPECT_EQ(pass[i].y, girar[i].y);
      EXPECT_EQ(in_place[i].x, girar[i].x);
      EXPECT_EQ(in_place[i].y, girar[i].y);
    }
  }
  // At 90° the point (−5, 7) turns to (−7, −5) and (1, 1) to (−1, 1).
  std::vector<Tcoord> out;
  // The maximum comes from the remaining point: (3, -2) turns to (2, 3).
  const YRange at90 = GirarExtremosY(90, points, out);
  EXPECT_NEAR(at90.max, 3, 1e-14);
  EXPECT_NEAR(at90.min, -5, 1e-14);
}

// The value written out in full and the double used in its place are one number.
static_assert(kFullPi == 3.14159265358979323846);

TEST(TurnedExtremosY, AreThoseOfTheMovedAndTurnedCopy) {
  // A square of side 2 about (5, -3), which its centre moves to the origin: at 45° its corners
  // stand √2 above and below, at 90° its edges 1 above and below.
  const std::vector<Tcoord> square = Closed({{0, 4, -4}, {1, 6, -4}, {2, 6, -2}, {3, 4, -2}});
  const YRange at45 = TurnedExtremosY(45, square, 5, -3);
  EXPECT_NEAR(at45.max, std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(at45.min, -std::sqrt(2.0), 1e-14);
  const YRange at90 = TurnedExtremosY(90, square, 5, -3);
  EXPECT_NEAR(at90.max, 1, 1e-14);
  EXPECT_NEAR(at90.min, -1, 1e-14);

  // The same bits as Transladar then Girar, which the mechanics turn the section with.
  std::vector<Tcoord> moved, turned;
  Transladar(square, 5, -3, moved);
  for (double angle : {0.0, 17.3, 123.0, 271.5, -40.0}) {
    SCOPED_TRACE(angle);
    Girar(angle, moved, turned);
    const YRange copy = ExtremosY(turned), pass = TurnedExtremosY(angle, square, 5, -3);
    EXPECT_EQ(pass.max, copy.max);
    EXPECT_EQ(pass.min, copy.min);
  }
}

}  // namespace
}  // namespace flexiscan
