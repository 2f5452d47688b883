// Fixed-point trigonometry: the exact values of the tables and the
// interpolation, every angle against double precision, and angles out of
// the 0..3600 range.
#include <gtest/gtest.h>

#include <cmath>

#include "ui16/fixmath.h"

namespace {

// Angles are in tenths of a degree and results are scaled by 10000: 300 is 30 degrees, with sine
// 5000. At 895 the true value is about 9999.6, yet 9999 is expected.
TEST(FixMathTest, ExactValues) {
  struct Case {
    int angle;
    LONG sine;
  } cases[] = {{0, 0}, {15, 262}, {900, 10000}, {1800, 0}, {2700, -10000}, {3600, 0},
               {300, 5000}, {2100, -5000}, {895, 9999}, {905, 9999}};
  for (const Case& c : cases) EXPECT_EQ(Sine(SHORT(c.angle)), c.sine) << c.angle;
  EXPECT_EQ(Cosine(2700), 0);
  // Cosine is sine a quarter turn on: 2701 + 900 = 3601, which is 1 after a full turn.
  EXPECT_EQ(Cosine(2701), Sine(1));
  EXPECT_EQ(Cosine(0), 10000);
  EXPECT_EQ(Cosine(1800), -10000);
}

TEST(FixMathTest, EveryAngleIsCloseToTheTrueValue) {
  for (int a = 0; a <= 3600; ++a) {
    const double rad = a * M_PI / 1800.0;
    EXPECT_NEAR(Sine(SHORT(a)), 10000 * std::sin(rad), 2.0) << a;
    EXPECT_NEAR(Cosine(SHORT(a)), 10000 * std::cos(rad), 2.0) << a;
  }
}

TEST(FixMathTest, AnglesOutsideOneTurnAreBroughtIntoIt) {
  for (int a : {-1, -900, -3600, -3601, 3601, 3700, 7200, 32767, -32768}) {
    // In C++ the remainder keeps the sign of a, hence the added turn: -1 becomes 3599 and -32768
    // becomes -368, then 3232.
    const int n = ((a % 3600) + 3600) % 3600;
    EXPECT_EQ(Sine(SHORT(a)), Sine(SHORT(n))) << a;
    EXPECT_EQ(Cosine(SHORT(a)), Cosine(SHORT(n))) << a;
  }
}

TEST(FixMathTest, VectorAngles) {
  struct Case {
    LONG x, y;
    int angle;
  } cases[] = {{1, 0, 0},     {0, 1, 900},   {-1, 0, 1800},   {0, -1, 2700}, {1, 1, 450},
               {0, 0, 0},     {-1, 1, 1350}, {-1, -1, 2250},  {1, -1, 3150}, {10000, 1, 0},
               {100000, -1, 3600}, {2000000, 2000000, 450}};
  // The null vector answers 0. A vector just below the positive x axis rounds up to 3600, not 0,
  // so callers can meet both ends of the range.
  for (const Case& c : cases) EXPECT_EQ(Vector2Angle(c.x, c.y), c.angle) << c.x << "," << c.y;
}

TEST(FixMathTest, VectorAngleRoundTripsThroughSineAndCosine) {
  for (int a = 0; a < 3600; a += 7) {
    const LONG x = Cosine(SHORT(a)), y = Sine(SHORT(a));
    const int back = Vector2Angle(x, y);
    int diff = std::abs(back - a);
    // Measures across the zero point: 3599 against 0 is 1 apart, not 3599.
    if (diff > 1800) diff = 3600 - diff;
    EXPECT_LE(diff, 1) << a << " -> " << back;
  }
}

}  // namespace
