// The computation of a parameter graph: a register set through one of its complex parts,
// the part of a result that goes on an axis, and the sweep of one expression over the
// independent register for each parameter value.
#pragma once
#include <array>
#include <string>

#include "session/register_file.h"
#include "console/console.h"
#include "console/faults.h"
#include "session/plot_data.h"
#include "session/session.h"

namespace tarnex::graph {

// A register's magnitude taken before a sweep, and its unit direction, which keeps its
// earlier value when the magnitude is 0.
struct RegisterDirection {
  float magnitude = 0;
  float ux = 0, uy = 0;
};
void TakeDirection(FaultTrap& trap, float re, float im, RegisterDirection& d);

// Sets a register from v through `part`: R the real part, I the imaginary part, M v along
// the unit direction, A the angle v (degrees) at the magnitude. A failing part keeps its value.
void SetThroughPart(FaultTrap& trap, float& re, float& im, char part, float v,
                    const RegisterDirection& d);

// `target` becomes the part R, I, M or A (degrees) of re + j im.
void TakePart(FaultTrap& trap, float re, float im, char part, float& target);

// `v` becomes its common logarithm; a value of 0 or below fails with 5 and stays.
void ToCommonLog(FaultTrap& trap, float& v);

struct ParameterSweep {
  int independent = 1, x_register = 1, parameter = 4;  // register numbers
  char independent_part = 'R', x_part = 'R', y_part = 'R', parameter_part = 'R';
  bool log_x = false, log_y = false;
  int count = 1;  // parameter values 1..4
  std::array<float, kMaxCurves> values{};
  std::string tokens;  // the expression, tokenised
  float minimum = -1, maximum = 1;
};

// Sweeps the expression for each parameter value into X, Y and V of `data` (whose point step
// is set), showing the progress on row 25. Every failing step is reported with
// ShowRunError and skipped; a failure at any point but 639 then ends the computation after
// " Press any key to continue..." (false). `steps` is the last evaluation's step count.
bool SweepParameters(Console& console, Session& session, const ParameterSweep& sweep,
                     RegisterDirection& independent, RegisterDirection& parameter,
                     calc::Complex& result, PlotData& data, int& steps);

}  // namespace tarnex::graph
