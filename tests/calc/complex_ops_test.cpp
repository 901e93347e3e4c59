/*
 * Checks the calculator's complex arithmetic: conversion to polar form, the reciprocal, and the
 * operators picked by a symbol byte. The calls take a FaultTrap, whose code is read afterwards: 0
 * for no fault, 5 for an illegal call, 6 for overflow and 11 for division by zero. A failing step
 * must leave its output alone, so outputs start at recognisable values that show whether they were
 * written. The operator tables go through RunCases, which compares the printed form of both result
 * parts as well as the code.
 */
#include "calc/complex_ops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/number_text.h"

namespace tarnex::calc {
namespace {

TEST(ToPolar, GivesMagnitudeAndAngleInDegrees) {
  struct Case {
    float x, y;
    // Expected texts are in NumberText form: a value that is not negative has a leading blank
    // where the minus sign would stand, as in " 5" against "-90".
    const char* magnitude;
    const char* angle;
  };
  const Case cases[] = {
      {0, 0, " 0", " 0"},
      {-1, 0, " 1", " 180"},
      {0, -2, " 2", "-90"},
      {0, 3, " 3", " 90"},
      {-1, -1, " 1.414214", "-135"},
      {-1, 1, " 1.414214", " 135"},
      {1, 1, " 1.414214", " 45"},
      {3, 4, " 5", " 53.1301"},
      {5, 0, " 5", " 0"},
      // Below the 1E-36 threshold but not exactly zero: the angle is -90.
      {1e-37f, 0, " 1E-37", "-90"},
  };
  for (const Case& c : cases) {
    // A new trap for each case keeps a fault code from carrying over into the next one.
    FaultTrap trap;
    // Neither output is -1 in the table, so a value that ToPolar fails to write cannot pass as a
    // result, not even for 0 + j0.
    float magnitude = -1, angle = -1;
    ToPolar(trap, c.x, c.y, magnitude, angle);
    EXPECT_EQ(NumberText(magnitude), c.magnitude) << c.x << "," << c.y;
    EXPECT_EQ(NumberText(angle), c.angle) << c.x << "," << c.y;
    EXPECT_EQ(trap.code(), 0);
  }
}

TEST(ToPolar, MagnitudeBeyondSingleRangeKeepsItsValue) {
  FaultTrap trap;
  float magnitude = 7, angle = 0;
  // The magnitude would be 3E38 * √2, about 4.24E38, above the single limit of about 3.4E38. It
  // keeps its 7, yet the angle is still worked out as 45 degrees.
  ToPolar(trap, 3e38f, 3e38f, magnitude, angle);
  EXPECT_EQ(trap.code(), 6);
  EXPECT_EQ(magnitude, 7);
  EXPECT_EQ(NumberText(angle), " 45");
}

TEST(Reciprocal, InvertsAndRefusesZero) {
  FaultTrap trap;
  float re = 9, im = 9;
  Reciprocal(trap, 0, 2, re, im);
  EXPECT_EQ(re, 0);
  EXPECT_EQ(im, -0.5f);
  // 1/(3 + j4) is (3 - j4)/25, which gives .12 and -.16.
  Reciprocal(trap, 3, 4, re, im);
  EXPECT_FLOAT_EQ(re, 0.12f);
  EXPECT_FLOAT_EQ(im, -0.16f);
  EXPECT_EQ(trap.code(), 0);
  // The outputs still hold 1/(3 + j4) from the call before, so finding the same numbers afterwards
  // shows that the refused call wrote neither part.
  Reciprocal(trap, 0, 0, re, im);
  EXPECT_EQ(trap.code(), 5);  // 0/0
  EXPECT_FLOAT_EQ(re, 0.12f);
  EXPECT_FLOAT_EQ(im, -0.16f);
}

// A result that starts at this value shows which parts a failing step left alone.
constexpr Complex kBefore{42, -7};

// One table row: the operator symbol, its operands and the expected outcome. Prefix operators work
// on a, and their rows mostly leave b as {}.
struct OperatorCase {
  uint8_t symbol;
  Complex a, b;
  const char* re;  // NumberText of the result parts
  const char* im;
  int code;
};

void RunCases(const OperatorCase* begin, const OperatorCase* end) {
  for (const OperatorCase* c = begin; c != end; ++c) {
    FaultTrap trap;
    // Starting from kBefore gives the tables their meaning: an expected " 42" or "-7" beside a
    // fault code marks a part that the operator did not write.
    Complex result = kBefore;
    ApplyOperator(trap, c->symbol, c->a, c->b, result);
    // The symbol is printed as its byte value, so a failing '+' row shows up as "symbol 43".
    std::string where = "symbol " + std::to_string(c->symbol) + " a=" + std::to_string(c->a.re) +
                        "," + std::to_string(c->a.im);
    EXPECT_EQ(NumberText(result.re), c->re) << where;
    EXPECT_EQ(NumberText(result.im), c->im) << where;
    EXPECT_EQ(trap.code(), c->code) << where;
  }
}

TEST(ApplyOperator, TwoOperandArithmetic) {
  // Worked values: (1 + j2)(3 + j4) is (3 - 8) + j(4 + 6) = -5 + j10, and (1 + j2)/(3 + j4) is (11
  // + j2)/25 = .44 + j.08. Division by 0 + j0 leaves both parts alone, whereas an overflow in one
  // part still lets the other be stored.
  const OperatorCase cases[] = {
      {'+', {1, 2}, {3, 4}, " 4", " 6", 0},
      {'-', {1, 2}, {3, 4}, "-2", "-2", 0},
      {'*', {1, 2}, {3, 4}, "-5", " 10", 0},
      {'/', {1, 2}, {3, 4}, " .44", " .08", 0},
      {'/', {8, 0}, {4, 0}, " 2", " 0", 0},
      // A non-zero dividend over 0 + j0 is a division by zero; 0/0 an illegal call.
      {'/', {1, 2}, {0, 0}, " 42", "-7", 11},
      {'/', {0, 3}, {0, 0}, " 42", "-7", 11},
      {'/', {0, 0}, {0, 0}, " 42", "-7", 5},
      {'=', {1, 2}, {3, 4}, " 3", " 4", 0},
      {'+', {3e38f, 0}, {3e38f, 1}, " 42", " 1", 6},  // only the overflowing part fails
      {'*', {2e20f, 0}, {2e20f, 0}, " 42", " 0", 6},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ApplyOperator, PrefixOperatorsOnComplexValues) {
  // The reciprocal of j2 is -j.5, and that of zero keeps both old parts. The conjugate row passes
  // 5 + j5 as b to show that the second operand plays no part.
  const OperatorCase cases[] = {
      {'R', {0, 2}, {}, " 0", "-.5", 0},
      {'R', {10, 0}, {}, " .1", " 0", 0},
      {'R', {0, 0}, {}, " 42", "-7", 5},
      {token::kConjugate, {1, 2}, {5, 5}, " 1", "-2", 0},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ApplyOperator, RealFunctionsUseOnlyTheRealPart) {
  // On a fault the real part keeps its 42 but the imaginary part is still set to 0, unlike a
  // refused division, which leaves both alone. Zero to the power -1 reports code 5 here, not the
  // 11 of a division by zero.
  const OperatorCase cases[] = {
      // Powers ignore both imaginary parts.
      {'^', {2, 3}, {2, 5}, " 4", " 0", 0},
      {'^', {-2, 0}, {3, 0}, "-8", " 0", 0},
      {'^', {0, 0}, {0, 0}, " 1", " 0", 0},
      {'^', {0, 1}, {-1, 0}, " 42", " 0", 5},
      {'^', {-8, 0}, {0.5f, 0}, " 42", " 0", 5},
      {'^', {10, 0}, {39, 0}, " 42", " 0", 6},
      {token::kSquareRoot, {9, 5}, {}, " 3", " 0", 0},
      {token::kSquareRoot, {-1, 0}, {}, " 42", " 0", 5},
      {'E', {1, 9}, {}, " 2.718282", " 0", 0},
      {'E', {100, 0}, {}, " 42", " 0", 6},
      {'L', {1, 0}, {}, " 0", " 0", 0},
      {'L', {10, 3}, {}, " 2.302585", " 0", 0},
      {'L', {0, 1}, {}, " 42", " 0", 5},
      {'L', {-1, 0}, {}, " 42", " 0", 5},
      {token::kLog10, {1000, 0}, {}, " 3", " 0", 0},
      {token::kLog10, {0, 0}, {}, " 42", " 0", 5},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ApplyOperator, TrigonometryInDegreesWithItsSnapping) {
  // Arc sine and arc cosine differ outside -1 to 1: arc sine of 2 gives 90 with no fault, while
  // arc cosine of 2 reports code 5 and leaves the real part.
  const OperatorCase cases[] = {
      {'S', {180, 0}, {}, " 0", " 0", 0},
      {'S', {30, 0}, {}, " .5", " 0", 0},
      {'S', {-90, 0}, {}, "-1", " 0", 0},
      {'T', {180, 0}, {}, " 0", " 0", 0},
      {'T', {-180, 0}, {}, " 0", " 0", 0},
      {'T', {45, 0}, {}, " 1", " 0", 0},
      {token::kArcSine, {1, 0}, {}, " 90", " 0", 0},
      {token::kArcSine, {-1, 0}, {}, "-90", " 0", 0},
      {token::kArcSine, {0.5f, 0}, {}, " 30", " 0", 0},
      {token::kArcSine, {0, 0}, {}, " 0", " 0", 0},
      {token::kArcSine, {2, 0}, {}, " 90", " 0", 0},  // beyond 1: no error
      {token::kArcSine, {-2, 0}, {}, "-90", " 0", 0},
      {token::kArcCosine, {0, 0}, {}, " 90", " 0", 0},
      {token::kArcCosine, {-1, 0}, {}, " 180", " 0", 0},
      {token::kArcCosine, {1, 0}, {}, " 0", " 0", 0},
      {token::kArcCosine, {0.5f, 0}, {}, " 60", " 0", 0},
      {token::kArcCosine, {-0.5f, 0}, {}, " 120", " 0", 0},
      {token::kArcCosine, {2, 0}, {}, " 42", " 0", 5},
      {token::kArcTangent, {1, 0}, {}, " 45", " 0", 0},
      {token::kArcTangent, {-1, 0}, {}, "-45", " 0", 0},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST(ApplyOperator, CosineIsNotSnappedAndSineSnapsOnlyTinyValues) {
  FaultTrap trap;
  Complex c = kBefore;
  ApplyOperator(trap, 'C', {90, 0}, {}, c);
  EXPECT_NE(c.re, 0);
  // The expected remainder fits a π of 3.14159265, whose half falls about 1.79E-9 short of a true
  // right angle. A π with more digits would change the printed value.
  EXPECT_LT(std::fabs(c.re), 1e-8f);
  // The short π shows in the remainder.
  EXPECT_EQ(NumberText(c.re), " 1.794897E-09");

  Complex s = kBefore;
  ApplyOperator(trap, 'S', {5, 0}, {}, s);
  EXPECT_NEAR(s.re, 0.0871557f, 1e-7f);
  Complex tiny = kBefore;
  ApplyOperator(trap, 'S', {1e-4f, 0}, {}, tiny);  // sin of 1E-4 degrees is above 1E-6
  // 1E-4 degrees is about 1.745E-6 radians, and the sine of so small an angle is nearly the angle
  // itself, so it lies just above the 1E-6 bound.
  EXPECT_GT(tiny.re, 1e-6f);
  EXPECT_EQ(trap.code(), 0);
}

TEST(ApplyOperator, UnknownSymbolLeavesTheResult) {
  // 'A' and '(' can occur in a tokenised expression without being operators, so they must pass
  // through here without a result or a fault.
  for (uint8_t symbol : {uint8_t{'#'}, uint8_t{'A'}, uint8_t{'('}, uint8_t{0}, uint8_t{200}}) {
    FaultTrap trap;
    Complex result = kBefore;
    ApplyOperator(trap, symbol, {1, 1}, {2, 2}, result);
    EXPECT_EQ(result, kBefore);
    EXPECT_EQ(trap.code(), 0);
  }
}

TEST(ApplyOperator, NonFiniteOperandsNeverReachTheResult) {
  const float nan = std::nanf("");
  for (uint8_t symbol :
       {uint8_t{'+'}, uint8_t{'*'}, uint8_t{'/'}, uint8_t{'S'}, token::kArcSine, uint8_t{'R'}}) {
    FaultTrap trap;
    Complex result = kBefore;
    ApplyOperator(trap, symbol, {nan, 1}, {1, 1}, result);
    // Finite is the right test rather than equality with kBefore: for '+', the imaginary parts 1
    // and 1 are valid and may be stored although the real part fails.
    EXPECT_TRUE(std::isfinite(result.re) && std::isfinite(result.im)) << int{symbol};
    EXPECT_EQ(trap.code(), 5) << int{symbol};
  }
}

}  // namespace
}  // namespace tarnex::calc
