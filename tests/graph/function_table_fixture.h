// A function table filled as a student fills the form: the plot type's defaults, then the
// expressions, the bounds and the point factor as typed.
#pragma once

#include "graph/function_sweep.h"
#include "session/function_table.h"

namespace tarnex::graph {

inline void FillFunctionTable(FunctionTable& t, FunctionPlot plot, const char* functions,
                              const char* minimum, const char* maximum, const char* factor) {
  SetTableDefaults(t, plot);
  t.functions = functions;
  t.minimum = minimum;
  t.maximum = maximum;
  t.point_factor = factor;
  t.initialised = true;
}

}  // namespace tarnex::graph
