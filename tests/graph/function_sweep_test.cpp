// The function graphs' computation: the table's settings, the swept values, the curves and
// the Nyquist and parametric post-processing.
#include "graph/function_sweep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/expression_check.h"
#include "console/cp437.h"
#include "console/number_text.h"

namespace tarnex::graph {
namespace {

// Sweeps `expression` (as typed) over register `variable` into curve f of `data`.
int Sweep(PlotData& data, int f, calc::RegisterFile& registers, int variable,
          const std::string& expression, FaultTrap& trap) {
  // Expressions are written here in UTF-8 and turned into CP437 for the checker, whose tokens the
  // sweep then runs.
  calc::ExpressionCheck check = calc::ExamineExpression(Cp437(expression.c_str()));
  EXPECT_TRUE(check.accepted) << expression;
  calc::Complex result;
  int steps = 0, points = 0;
  SweepCurve(data, f, registers, variable, check.tokens, result, steps, trap, [&](int) {
    ++points;
    // True means go on, even after a failure, so the count returned is the whole number of
    // computed points.
    return true;
  });
  return points;
}

TEST(FunctionSweep, SweepValuesReachTheMaximumAtTheLastPoint) {
  PlotData d;
  d.point_step = 4;
  FaultTrap trap;
  FillSweepValues(d, 1, 100, trap);
  // Point 4 is 1 + 4 x 99/640 = 1.61875; the text starts with a blank where a minus sign would
  // stand.
  EXPECT_EQ(NumberText(d.sweep[4]), " 1.61875");
  EXPECT_FLOAT_EQ(d.sweep[4], 1.61875f);
  EXPECT_EQ(d.sweep[0], 1);
  EXPECT_EQ(d.sweep[639], 100);
  // The last interval is twice the others: 638 steps of 99/640 come before it.
  EXPECT_NEAR(d.sweep[638], 1 + 638 * 99.0 / 640, 1e-3);
  EXPECT_EQ(trap.code(), 0);

  calc::RegisterFile registers;
  registers.re[2] = 3;
  EXPECT_EQ(Sweep(d, 1, registers, 1, "1*2", trap), 161);
  EXPECT_EQ(d.X(1, 4), d.sweep[4]);
  EXPECT_FLOAT_EQ(d.Y(1, 4), 3 * 1.61875f);
  EXPECT_EQ(d.Y(1, 639), 300);
  EXPECT_EQ(d.Y(1, 5), 0);  // not on the grid
  EXPECT_EQ(registers.re[1], 100);  // the variable keeps the last value swept
  for (int step : {2, 1}) {
    d.point_step = step;
    // Step 2 gives 320 even points plus the last one, 321; step 1 already includes point 639, so
    // it is not computed twice and the count is 640.
    EXPECT_EQ(Sweep(d, 1, registers, 1, "1*2", trap), step == 2 ? 321 : 640);
  }
}

TEST(FunctionSweep, ARangeBeyondSinglePrecisionIsRecorded) {
  PlotData d;
  FaultTrap trap;
  // The range of 6e38 exceeds what single precision holds, about 3.4e38. The overflow is recorded
  // in the trap while both end values stay as given.
  FillSweepValues(d, -3e38f, 3e38f, trap);
  EXPECT_EQ(trap.code(), kOverflow);
  EXPECT_EQ(d.sweep[1], -3e38f);
  EXPECT_EQ(d.sweep[639], 3e38f);
}

TEST(FunctionSweep, AFailingPointStopsTheCurveWhenAsked) {
  PlotData d;
  d.point_step = 4;
  FaultTrap trap;
  FillSweepValues(d, -320, 320, trap);
  calc::RegisterFile registers;
  calc::Complex result;
  int steps = 0, points = 0;
  calc::ExpressionCheck check = calc::ExamineExpression("R1");
  SweepCurve(d, 1, registers, 1, check.tokens, result, steps, trap, [&](int) {
    ++points;
    // This is called after the failing point too, which is why that point is counted: 320/4 + 1 =
    // 81. Returning false is what ends the sweep.
    return trap.code() == kNoFailure;
  });
  // Steps of exactly 1 reach 0 at point 320, the 81st computed point; R of 0 is 0/0.
  EXPECT_EQ(d.sweep[320], 0);
  EXPECT_EQ(points, 81);
  EXPECT_EQ(trap.code(), kIllegalFunctionCall);
  // A sweep that went on would have put 1/4 = 0.25 here.
  EXPECT_EQ(d.Y(1, 324), 0);  // never reached
}

TEST(FunctionSweep, NyquistLocusFromGainAndPhase) {
  PlotData d;
  d.point_step = 4;
  d.curve_count = 2;
  // One point lies on each half-axis, and the last index has 45 degrees, where 10 x cos 45 =
  // 7.071068.
  struct Point {
    int i;
    float gain, phase, x, y;
  };
  const Point points[] = {
      {0, 2, 0, 2, 0}, {4, 2, 90, 0, 2}, {8, 1, 180, -1, 0}, {12, 3, -90, 0, -3},
      {639, 10, 45, 7.071068f, 7.071068f},
  };
  for (const Point& p : points) {
    d.Y(1, p.i) = p.gain;
    d.Y(2, p.i) = p.phase;
    // 99 is a marker that the locus must overwrite in curve 1, so a skipped point cannot pass.
    d.X(1, p.i) = d.X(2, p.i) = 99;
  }
  MakeNyquistLocus(d);
  for (const Point& p : points) {
    EXPECT_NEAR(d.X(1, p.i), p.x, 2e-5 * p.gain) << p.i;
    EXPECT_NEAR(d.Y(1, p.i), p.y, 2e-5 * p.gain) << p.i;
    EXPECT_EQ(d.Y(3, p.i), p.gain);   // kept for the readout
    EXPECT_EQ(d.Y(2, p.i), p.phase);  // the phase stays
    EXPECT_EQ(d.X(3, p.i), 0);
  }
}

TEST(FunctionSweep, ParametricPutsCurveOneOnTheYAxis) {
  PlotData d;
  d.point_step = 2;
  for (int i = 0; i < kPoints; ++i) {
    // Each x starts as its own index, so an overwritten value and an untouched one can be told
    // apart.
    d.X(1, i) = d.X(2, i) = static_cast<float>(i);
    d.Y(1, i) = std::cos(i * 0.01f);
    d.Y(2, i) = std::sin(i * 0.01f);
  }
  MakeParametric(d);
  ForEachComputedPoint(2, [&](int i) {
    EXPECT_EQ(d.X(1, i), 0);
    EXPECT_EQ(d.X(2, i), std::cos(i * 0.01f));
    EXPECT_EQ(d.Y(1, i), std::cos(i * 0.01f));  // a vertical trace of expression 1
  });
  EXPECT_EQ(d.X(1, 1), 1);  // off the grid: untouched
}

TEST(FunctionSweep, TableDefaultsSignatureAndSettings) {
  FunctionTable t;
  SetTableDefaults(t, FunctionPlot::kFunctions);
  EXPECT_EQ(t.functions, "4");
  EXPECT_EQ(TableSignature(t), "1" "4" "1" "100" "4");
  SetTableDefaults(t, FunctionPlot::kNyquist);
  EXPECT_EQ(t.functions, "2");
  // The signature stands for the settings that shape the computed points, which is why a new
  // minimum changes it.
  const std::string before = TableSignature(t);
  t.x_label = "volts";
  EXPECT_EQ(TableSignature(t), before);  // labels do not count
  t.minimum = "2";
  EXPECT_NE(TableSignature(t), before);

  t.functions = "3";
  // Bode and parametric plots use two curves whatever the field says; Nyquist passes the 3 on, and
  // SettingsProblem decides about it.
  EXPECT_EQ(ReadSettings(t, FunctionPlot::kBode).curves, 2);
  EXPECT_EQ(ReadSettings(t, FunctionPlot::kParametric).curves, 2);
  EXPECT_EQ(ReadSettings(t, FunctionPlot::kNyquist).curves, 3);
  SweepSettings s = ReadSettings(t, FunctionPlot::kFunctions);
  EXPECT_EQ(s.curves, 3);
  EXPECT_EQ(s.variable, 1);
  EXPECT_EQ(s.minimum, 2);
  EXPECT_EQ(s.maximum, 100);
  EXPECT_EQ(s.step, 4);
}

TEST(FunctionSweep, SettingsThatCannotBeSweptAreNamed) {
  struct Case {
    const char* functions;
    const char* factor;
    FunctionPlot plot;
    bool refused;
  };
  // An empty count is accepted for Bode because its number of curves does not come from the field.
  // An empty factor is refused there, and Nyquist takes 1 and 3 but not 4.
  const Case cases[] = {
      {"4", "4", FunctionPlot::kFunctions, false}, {"", "4", FunctionPlot::kFunctions, true},
      {"2", "", FunctionPlot::kFunctions, true},   {"2", "", FunctionPlot::kBode, true},
      {"", "1", FunctionPlot::kBode, false},       {"4", "2", FunctionPlot::kNyquist, true},
      {"3", "2", FunctionPlot::kNyquist, false},   {"", "2", FunctionPlot::kNyquist, true},
      {"1", "1", FunctionPlot::kNyquist, false},
  };
  for (const Case& c : cases) {
    FunctionTable t;
    SetTableDefaults(t, c.plot);
    t.functions = c.functions;
    t.point_factor = c.factor;
    std::string problem = SettingsProblem(ReadSettings(t, c.plot), c.plot);
    EXPECT_EQ(!problem.empty(), c.refused) << c.functions << "/" << c.factor;
  }
  FunctionTable t;
  SetTableDefaults(t, FunctionPlot::kNyquist);
  t.functions = "4";
  // The count is wrong first, with a valid factor; then the count is put right and the factor
  // emptied, so each message is seen alone.
  EXPECT_EQ(SettingsProblem(ReadSettings(t, FunctionPlot::kNyquist), FunctionPlot::kNyquist),
            " Number of functions = 2 for Nyquist plot...any key to continue ");
  t.functions = "2";
  t.point_factor = "";
  EXPECT_EQ(SettingsProblem(ReadSettings(t, FunctionPlot::kNyquist), FunctionPlot::kNyquist),
            " Point factor must be 4, 2 or 1...any key to continue ");
}

}  // namespace
}  // namespace tarnex::graph
