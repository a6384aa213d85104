/*
 * Checks the two decisions of a bracketed root search: whether a proposed point may be used as the
 * next one, and whether two forces differ by more than rounding. Both must also give a usable
 * answer for NaN and infinite input.
 */
#include "analysis/root_bracket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace flexiscan {
namespace {

TEST(SecantOrMiddle, TakesTheProposalOnlyWithinItsLimits) {
  const double middle = -4;  // of the bracket [-10, 2]
  struct Case {
    const char* name;
    std::optional<double> proposal;
    double next;
    bool secant;
  } cases[] = {
      {"inside", 1.5, 1.5, true},
      {"on the lower limit", -10, -10, true},
      {"on the upper limit", 2, 2, true},
      {"beyond the upper limit", 2.5, middle, false},
      {"below the lower limit", -11, middle, false},
      {"no slope", std::nullopt, middle, false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), middle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SafeguardedStep step = SecantOrMiddle(c.proposal, -10, 2, middle);
    // Compared exactly, since the step hands back either the proposal or the caller's middle, with
    // no arithmetic on it.
    EXPECT_EQ(step.next, c.next);
    EXPECT_EQ(step.secant, c.secant);
  }
  // Limits at the largest doubles admit every finite proposal and nothing else.
  constexpr double kLowest = std::numeric_limits<double>::lowest();
  constexpr double kHighest = std::numeric_limits<double>::max();
  EXPECT_EQ(SecantOrMiddle(-1e300, kLowest, kHighest, middle).next, -1e300);
  // Infinity lies beyond even the largest double, so the range test alone turns it away.
  EXPECT_EQ(SecantOrMiddle(std::numeric_limits<double>::infinity(), kLowest, kHighest, middle).next,
            middle);
  EXPECT_EQ(
      SecantOrMiddle(-std::numeric_limits<double>::infinity(), kLowest, kHighest, middle).next,
      middle);
}

TEST(DifferBeyondRounding, NeedsMoreThanTheRoundingOfTheLargerForce) {
  // The factor 1e-10 scales the larger magnitude; the second number is the least magnitude it is
  // applied to.
  const RoundingGuard relative{1e-10, 0}, with_floor{1e-10, 1};
  EXPECT_TRUE(DifferBeyondRounding(1000, 1000.001, relative));
  EXPECT_FALSE(DifferBeyondRounding(1000, 1000, relative));
  // 1e-8 kN apart: rounding at 1000 kN (1e-7), not at 10 kN (1e-9).
  EXPECT_FALSE(DifferBeyondRounding(-1000, -1000 + 1e-8, relative));
  EXPECT_TRUE(DifferBeyondRounding(10, 10 + 1e-8, relative));
  // Forces near zero are compared at the floor's size.
  EXPECT_TRUE(DifferBeyondRounding(1e-12, 0, relative));
  // With the floor of 1 the tolerance is 1e-10: 1e-12 stays below it, 1e-9 on the next line
  // exceeds it.
  EXPECT_FALSE(DifferBeyondRounding(1e-12, 0, with_floor));
  EXPECT_TRUE(DifferBeyondRounding(1e-9, 0, with_floor));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN on either side counts as no difference.
  EXPECT_FALSE(DifferBeyondRounding(nan, 5, relative));
  EXPECT_FALSE(DifferBeyondRounding(5, nan, with_floor));
  // Difference and relative tolerance are both infinite here, so neither exceeds the other.
  EXPECT_FALSE(DifferBeyondRounding(std::numeric_limits<double>::infinity(), 5, relative));
}

}  // namespace
}  // namespace flexiscan
