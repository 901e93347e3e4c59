/*
 * Checks that FaultTrap::Store writes a Checked result, a value with a fault code, only when it is
 * finite and fits a float, and otherwise records a code. The primitives' plain values are then
 * checked without a trap.
 */
#include "console/faults.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(FaultTrap, FailingStepKeepsTheTargetAndRecordsTheCode) {
  struct Case {
    Checked step;
    int code;
  };
  // Checked{1e39, 0} and Checked{-1e300, 0} carry no code of their own: both fit a double but pass
  // float's limit of about 3.4e38, so their code 6 must come from Store.
  const Case cases[] = {
      {Divide(0, 0), 5},          {Divide(1, 0), 11},         {Divide(-2, 0), 11},
      {SquareRoot(-1), 5},        {NaturalLog(0), 5},         {NaturalLog(-3), 5},
      {Power(0, -1), 5},          {Power(-8, 0.5), 5},        {Checked{1e39, 0}, 6},
      {Checked{-1e300, 0}, 6},    {Divide(1, 4), 0},
  };
  for (const auto& c : cases) {
    FaultTrap trap;
    float target = 42;
    bool stored = trap.Store(target, c.step);
    if (c.code == 0) {
      EXPECT_TRUE(stored);
      continue;
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(target, 42);
    EXPECT_EQ(trap.code(), c.code);
  }
}

TEST(FaultTrap, NonFiniteValuesAreNeverStored) {
  FaultTrap trap;
  float target = 1;
  EXPECT_FALSE(trap.Store(target, 1.0 / 0.0 * 1e308 * 1e308));
  EXPECT_EQ(trap.code(), 6);
  trap.Clear();
  EXPECT_FALSE(trap.Store(target, Checked{__builtin_nan(""), 0}));
  EXPECT_EQ(trap.code(), 5);
  EXPECT_EQ(target, 1);
}

TEST(CheckedPrimitives, GiveTheRealRules) {
  EXPECT_EQ(Power(5, 0).value, 1);
  EXPECT_EQ(Power(0, 0).value, 1);
  EXPECT_EQ(Power(0, 2).value, 0);
  EXPECT_EQ(Power(-2, 3).value, -8);
  EXPECT_EQ(Power(2, 18).value, 262144);
  EXPECT_DOUBLE_EQ(Divide(1, 4).value, 0.25);
  EXPECT_DOUBLE_EQ(SquareRoot(9).value, 3);
}

}  // namespace
}  // namespace tarnex
