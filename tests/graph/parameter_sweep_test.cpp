// The parameter graphs' computation: registers set through their parts, the parts of a
// result, the logarithmic axes and the sweep over the parameter values.
#include "graph/parameter_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/expression_check.h"
#include "backends/headless/headless.h"
#include "console/number_text.h"

namespace tarnex::graph {
namespace {

TEST(ParameterPartsTest, ARegisterSetThroughEachPart) {
  struct Case {
    char part;
    float value;
    float want_re, want_im;
  };
  const Case cases[] = {
      {'R', 10, 10, 4},
      {'I', 10, 3, 10},
      {'M', 10, 6, 8},              // 10 along the direction of 3 + 4j
      {'A', 90, -3.2e-6f, 5},       // the graphs' degree is a little more than pi / 180
      {'A', 180, -5, -6.4e-6f},
      {'M', -5, -3, -4},
  };
  for (const Case& c : cases) {
    FaultTrap trap;
    RegisterDirection d;
    float re = 3, im = 4;
    TakeDirection(trap, re, im, d);
    SetThroughPart(trap, re, im, c.part, c.value, d);
    EXPECT_NEAR(re, c.want_re, 2e-7f + 1e-6f * std::fabs(c.want_re)) << c.part << c.value;
    EXPECT_NEAR(im, c.want_im, 2e-7f + 1e-6f * std::fabs(c.want_im)) << c.part << c.value;
    EXPECT_EQ(trap.code(), kNoFailure);
  }
}

TEST(ParameterPartsTest, AngleFromTheFactorNotFromPi) {
  FaultTrap trap;
  RegisterDirection d;
  float re = 3, im = 4;
  TakeDirection(trap, re, im, d);
  SetThroughPart(trap, re, im, 'A', 90, d);
  // cos(90 x 0.0174533) x 5 in single precision, not the exact 0 of a true right angle.
  EXPECT_LT(re, -3.0e-6f);
  EXPECT_GT(re, -3.4e-6f);
}

TEST(ParameterPartsTest, AZeroRegisterKeepsTheDirectionTakenBefore) {
  FaultTrap trap;
  RegisterDirection d;
  TakeDirection(trap, 0, -2, d);
  EXPECT_FLOAT_EQ(d.uy, -1);
  TakeDirection(trap, 0, 0, d);
  EXPECT_EQ(d.magnitude, 0);
  float re = 0, im = 0;
  SetThroughPart(trap, re, im, 'M', 7, d);
  EXPECT_EQ(re, 0);
  EXPECT_FLOAT_EQ(im, -7);
  // At magnitude 0 an angle gives 0 whatever the angle.
  SetThroughPart(trap, re, im, 'A', 30, d);
  EXPECT_EQ(re, 0);
  EXPECT_EQ(im, 0);
  // A fresh direction is zero: M then sets 0.
  RegisterDirection fresh;
  TakeDirection(trap, 0, 0, fresh);
  SetThroughPart(trap, re, im, 'M', 7, fresh);
  EXPECT_EQ(re, 0);
  EXPECT_EQ(im, 0);
}

TEST(ParameterPartsTest, PartsOfAResult) {
  FaultTrap trap;
  float v = 0;
  TakePart(trap, 3, 4, 'R', v);
  EXPECT_EQ(v, 3);
  TakePart(trap, 3, 4, 'I', v);
  EXPECT_EQ(v, 4);
  TakePart(trap, 3, 4, 'M', v);
  EXPECT_FLOAT_EQ(v, 5);
  TakePart(trap, 3, 4, 'A', v);
  EXPECT_NEAR(v, 53.1301f, 1e-4f);
  TakePart(trap, -1, 0, 'A', v);
  EXPECT_FLOAT_EQ(v, 180);
  EXPECT_EQ(trap.code(), kNoFailure);
}

TEST(ParameterPartsTest, CommonLogarithmRefusesZeroAndBelow) {
  FaultTrap trap;
  float v = 1000;
  ToCommonLog(trap, v);
  EXPECT_NEAR(v, 3, 1e-6f);
  EXPECT_EQ(trap.code(), kNoFailure);
  for (float bad : {0.0f, -2.0f}) {
    FaultTrap t;
    float w = bad;
    ToCommonLog(t, w);
    EXPECT_EQ(t.code(), kIllegalFunctionCall);
    EXPECT_EQ(w, bad);
  }
}

class SweepTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
  Session session;
  PlotData data;
  RegisterDirection independent, parameter;
  calc::Complex result;
  int steps = 0;

  ParameterSweep Sweep(const std::string& expression, int count) {
    ParameterSweep s;
    s.tokens = calc::TokeniseExpression(expression);
    s.count = count;
    return s;
  }
  bool Run(const ParameterSweep& s, int step) {
    data.point_step = step;
    try {
      return SweepParameters(console, session, s, independent, parameter, result, data, steps);
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

TEST_F(SweepTest, OneCurvePerParameterValueOverTheSweptRegister) {
  ParameterSweep s = Sweep("1*4", 2);  // Reg# 1 swept, Reg# 4 the parameter
  s.values = {1, 2, 0, 0};
  s.minimum = 1;
  s.maximum = 100;
  ASSERT_TRUE(Run(s, 4));
  EXPECT_FLOAT_EQ(data.sweep[4], 1.61875f);
  EXPECT_EQ(data.sweep[639], 100);
  for (int i : {0, 4, 320, 636, 639}) {
    EXPECT_EQ(data.X(1, i), data.sweep[i]) << i;
    EXPECT_FLOAT_EQ(data.Y(1, i), data.sweep[i]) << i;
    EXPECT_FLOAT_EQ(data.Y(2, i), 2 * data.sweep[i]) << i;
  }
  // The swept register keeps the last point, the parameter register the last value.
  EXPECT_EQ(session.registers.Value(1), (calc::Complex{100, 0}));
  EXPECT_EQ(session.registers.Value(4), (calc::Complex{2, 0}));
  EXPECT_EQ(steps, 1);
}

TEST_F(SweepTest, AnotherXRegisterPutsAPartOfTheResultOnTheXAxis) {
  // Reg# 1 swept in its imaginary part from a unit real value: the result 1 + jV, its
  // real part across and its magnitude up.
  session.registers.Set(1, {1, 0});
  ParameterSweep s = Sweep("1+2", 1);
  s.independent_part = 'I';
  s.x_register = 2;
  s.x_part = 'R';
  s.y_part = 'M';
  s.minimum = 0;
  s.maximum = 3;
  ASSERT_TRUE(Run(s, 1));
  for (int i : {0, 213, 639}) {
    EXPECT_FLOAT_EQ(data.X(1, i), 1) << i;
    EXPECT_FLOAT_EQ(data.Y(1, i), std::sqrt(1 + data.sweep[i] * data.sweep[i])) << i;
  }
}

TEST_F(SweepTest, LogarithmicAxesHoldCommonLogarithms) {
  ParameterSweep s = Sweep("1*1", 1);
  s.minimum = 10;
  s.maximum = 1000;
  s.log_x = s.log_y = true;
  ASSERT_TRUE(Run(s, 2));
  EXPECT_NEAR(data.X(1, 0), 1, 1e-6f);
  EXPECT_NEAR(data.Y(1, 0), 2, 1e-6f);
  EXPECT_NEAR(data.X(1, 639), 3, 1e-6f);
  EXPECT_NEAR(data.Y(1, 639), 6, 1e-5f);
}

TEST_F(SweepTest, ALogarithmOfZeroIsReportedAndStopsTheComputation) {
  ParameterSweep s = Sweep("1+2", 2);  // the real part starts at -1
  s.values = {1, 2, 0, 0};
  s.log_y = true;
  std::string row22, row25;
  backend.At([&] {
    for (int c = 30; c <= 51; ++c) row22 += static_cast<char>(console.CellCharacter(22, c));
    for (int c = 1; c <= 80; ++c) row25 += static_cast<char>(console.CellCharacter(25, c));
  });
  backend.Type("x");
  EXPECT_FALSE(Run(s, 4));
  EXPECT_EQ(row22, "Illegal function call/");
  EXPECT_NE(row25.find(" Press any key to continue... "), std::string::npos);
  EXPECT_EQ(session.faults.code(), kNoFailure);
  EXPECT_FALSE(backend.keys_pending());
  // Curve 2 was never started: the parameter register holds the first value.
  EXPECT_EQ(session.registers.Value(4), (calc::Complex{1, 0}));
}

TEST_F(SweepTest, AFailureAtTheLastPointOnlySkipsItsStep) {
  ParameterSweep s = Sweep("1+2", 1);
  s.minimum = 1;
  s.maximum = 0;  // only point 639 reaches 0
  s.log_y = true;
  EXPECT_TRUE(Run(s, 4));
  EXPECT_EQ(data.Y(1, 639), 0);  // the logarithm was skipped
  EXPECT_EQ(session.faults.code(), kIllegalFunctionCall);
  EXPECT_EQ(std::count(backend.log().begin(), backend.log().end(), "beep"), 2);
}

TEST_F(SweepTest, ProgressShowsTheCurveTheValueAndThePoint) {
  ParameterSweep s = Sweep("1*4", 1);
  s.values = {3, 0, 0, 0};
  ASSERT_TRUE(Run(s, 4));
  std::string row25;
  for (int c = 51; c <= 80; ++c) row25 += static_cast<char>(console.CellCharacter(25, c));
  // The last point shown is 636, not 639; its value starts at the print zone of column 57.
  std::string value = NumberText(data.Y(1, 636)) + " ";
  EXPECT_NEAR(data.Y(1, 636), 3 * 0.9875f, 1e-4f);
  EXPECT_EQ(row25.substr(0, 6), " 1    ");
  EXPECT_EQ(row25.substr(6, value.size()), value);
  EXPECT_EQ(row25.substr(6 + value.size(), 15 - value.size()), std::string(15 - value.size(), ' '));
  EXPECT_EQ(row25.substr(21, 5), " 636 ");
}

}  // namespace
}  // namespace tarnex::graph
