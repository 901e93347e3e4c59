// The computation behind the function, Bode, Nyquist and parametric graphs: the table's
// defaults and signature, the settings read from its texts, the swept values, the curves
// evaluated point by point, and the post-processing of Nyquist and parametric data.
#pragma once
#include <string>

#include "calc/evaluator.h"
#include "calc/expression_check.h"
#include "session/register_file.h"
#include "console/faults.h"
#include "session/function_table.h"
#include "session/plot_data.h"

namespace tarnex::graph {

enum class FunctionPlot { kFunctions, kBode, kNyquist, kParametric };

// "Functions", "Bode", "Nyquist" or "Parametric": the plot type of the data set.
const char* PlotTypeName(FunctionPlot plot);

// The defaults: four functions ("2" for the other plot types), register 1, 1 to 100,
// "x-label", "y-label", point factor 4.
void SetTableDefaults(FunctionTable& table, FunctionPlot plot);

// The texts that decide the computed points: register, point factor, minimum, maximum and
// number of functions. The labels are not part of it.
std::string TableSignature(const FunctionTable& table);

// The table's texts as numbers (register and step rounded to integers).
struct SweepSettings {
  int curves = 0;  // forced to 2 for "Parametric" and "Bode"
  int variable = 0;
  float minimum = 0;
  float maximum = 0;
  int step = 0;
};
SweepSettings ReadSettings(const FunctionTable& table, FunctionPlot plot);

// Why the settings cannot be swept (an empty number of functions or point factor, or more
// curves than a Nyquist data set holds), as the key-legend message; empty when they can.
std::string SettingsProblem(const SweepSettings& settings, FunctionPlot plot);

// V(0) = minimum, V(639) = maximum, and each point between one 640th of the range beyond
// the one before, accumulated in single precision. A step that overflows is recorded.
void FillSweepValues(PlotData& data, float minimum, float maximum, FaultTrap& trap);

// Curve f of `data` over its computed points: X = V, the variable register's real part set
// to V, the tokenised expression evaluated into `result`, Y = its real part. After each point
// `after_point(i)` is called; when it returns false the curve stops there. `step_count` is
// the last evaluation's.
template <typename AfterPoint>
void SweepCurve(PlotData& data, int f, calc::RegisterFile& registers, int variable,
                const std::string& tokens, calc::Complex& result, int& step_count,
                FaultTrap& trap, AfterPoint after_point) {
  const int brackets = calc::CountOpenBrackets(tokens);
  bool going = true;
  ForEachComputedPoint(data.point_step, [&](int i) {
    if (!going) return;
    data.X(f, i) = data.sweep[i];
    registers.re[variable] = data.sweep[i];
    calc::EvaluateExpression(registers, tokens, result, step_count, brackets, trap);
    data.Y(f, i) = result.re;
    going = after_point(i);
  });
}

// Parametric: curve 2 is expression 2 against expression 1, curve 1 lies on the y-axis.
void MakeParametric(PlotData& data);

// Nyquist: curve 3 keeps the gain for the readout, curve 1 becomes the polar locus of gain
// (curve 1) and phase in degrees (curve 2).
void MakeNyquistLocus(PlotData& data);

}  // namespace tarnex::graph
