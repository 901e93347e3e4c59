/*
 * Passes the session and console from the calculator to the RLC loop or the function graphs; the
 * parameter-graph and Argand starts return at once and change nothing.
 */
#include "calc/linked_programs.h"

#include "graph/function_graphs.h"
#include "rlc/rlc_loop.h"

namespace tarnex::calc {

void StartRlc(Session& session, Console& console) { rlc::RlcLoop(session, console); }

// Until these programs are part of the build, their commands come straight back to the
// calculator's bar.

void StartFunctionGraphs(Session& session, Console& console, GraphKind kind,
                         const std::array<std::string, 4>& functions, int count, Complex& result) {
  // Entries from `count` on stay empty strings, and a count above 4 is cut to the array's size.
  std::array<std::string, 4> passed{};
  for (int f = 0; f < count && f < 4; ++f) passed[f] = functions[f];
  // A kind not matched below is plotted as plain functions.
  graph::FunctionPlot plot = graph::FunctionPlot::kFunctions;
  if (kind == GraphKind::kBode) plot = graph::FunctionPlot::kBode;
  if (kind == GraphKind::kNyquist) plot = graph::FunctionPlot::kNyquist;
  if (kind == GraphKind::kParametric) plot = graph::FunctionPlot::kParametric;
  graph::FunctionGraphs(session, console, plot, passed, result);
}

void StartParameterGraphs(Session&, Console&, const std::string&, Complex&) {}

void StartArgandDiagram(Session&, Console&) {}

}  // namespace tarnex::calc
