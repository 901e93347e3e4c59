// The graph program for functions of one real variable: the set-up table, the sweep of up to
// four expressions over one register, and the plot as functions, Bode, Nyquist or parametric
// graph, with Re-plot, Save and Load from its own option bar.
#pragma once
#include <array>
#include <string>

#include "session/register_file.h"
#include "console/console.h"
#include "graph/function_sweep.h"
#include "session/session.h"

namespace tarnex::graph {

// `expressions` are the texts of F1..F4 as typed (the calculator passes all four for
// "Functions" and F1 and F2 for the others). Returns when the user leaves; the variable
// register keeps the last swept value, imaginary parts are cleared by a computation, and
// `result` holds the last evaluation.
void FunctionGraphs(Session& session, Console& console, FunctionPlot plot,
                    const std::array<std::string, 4>& expressions, calc::Complex& result);

}  // namespace tarnex::graph
