/*
 * Turns the table's texts into sweep numbers, judges them, lays out the 640 swept values and
 * reshapes finished curves for the Nyquist and parametric plots. The settings are to be read and
 * found acceptable before the values are filled, and the curves are evaluated after that. The
 * Nyquist pass overwrites its own input, so it may run only once per computation.
 */
#include "graph/function_sweep.h"

#include <cmath>

#include "console/number_text.h"

namespace tarnex::graph {

// RunGraphCursor compares the data set's plot type with these exact spellings to choose its
// readout.
const char* PlotTypeName(FunctionPlot plot) {
  switch (plot) {
    case FunctionPlot::kBode: return "Bode";
    case FunctionPlot::kNyquist: return "Nyquist";
    case FunctionPlot::kParametric: return "Parametric";
    case FunctionPlot::kFunctions: break;
  }
  return "Functions";
}

void SetTableDefaults(FunctionTable& table, FunctionPlot plot) {
  table.functions = plot == FunctionPlot::kFunctions ? "4" : "2";
  table.variable = "1";
  table.minimum = "1";
  table.maximum = "100";
  table.x_label = "x-label";
  table.y_label = "y-label";
  table.point_factor = "4";
  table.data_type = "F";
}

std::string TableSignature(const FunctionTable& table) {
  return table.variable + table.point_factor + table.minimum + table.maximum + table.functions;
}

SweepSettings ReadSettings(const FunctionTable& table, FunctionPlot plot) {
  SweepSettings s;
  s.curves = RoundHalfEven(ParseNumber(table.functions));
  if (plot == FunctionPlot::kParametric || plot == FunctionPlot::kBode) s.curves = 2;
  s.variable = RoundHalfEven(ParseNumber(table.variable));
  s.minimum = ParseNumber(table.minimum);
  s.maximum = ParseNumber(table.maximum);
  s.step = RoundHalfEven(ParseNumber(table.point_factor));
  return s;
}

std::string SettingsProblem(const SweepSettings& s, FunctionPlot plot) {
  if (s.curves < 1 || s.curves > kMaxCurves)
    return " Number of functions must be 1...4...any key to continue ";
  // A Nyquist data set holds the locus, the phase and the gain: three curves.
  if (plot == FunctionPlot::kNyquist && s.curves > 3)
    return " Number of functions = 2 for Nyquist plot...any key to continue ";
  if (s.step != 1 && s.step != 2 && s.step != 4)
    return " Point factor must be 4, 2 or 1...any key to continue ";
  return "";
}

void FillSweepValues(PlotData& data, float minimum, float maximum, FaultTrap& trap) {
  // A range beyond single precision fails and leaves every step 0.
  float range = 0;
  trap.Store(range, static_cast<double>(maximum) - minimum);
  // Dividing by 640 rather than 639 makes the last gap double: from 1 to 100 the increment is
  // about 0.1547, point 638 is about 99.69, and the jump to 100 covers two increments.
  const float increment = range / 640;
  data.sweep[0] = minimum;
  for (int i = 1; i < kLastPoint; ++i) data.sweep[i] = data.sweep[i - 1] + increment;
  data.sweep[kLastPoint] = maximum;
}

void MakeParametric(PlotData& data) {
  ForEachComputedPoint(data.point_step, [&](int i) {
    data.X(2, i) = data.Y(1, i);
    data.X(1, i) = 0;
  });
}

void MakeNyquistLocus(PlotData& data) {
  ForEachComputedPoint(data.point_step, [&](int i) {
    // The gain is saved and X computed before Y(1) is overwritten, since both need the old Y(1).
    // Gain 2 at 90 degrees gives X near 0 and Y near 2.
    data.Y(3, i) = data.Y(1, i);
    data.X(1, i) = std::cos(data.Y(2, i) * kGraphDegree) * data.Y(1, i);
    data.Y(1, i) = std::sin(data.Y(2, i) * kGraphDegree) * data.Y(1, i);
  });
}

}  // namespace tarnex::graph
