/*
 * Hands each start request to the program behind it, RLC or one of the graph programs, and turns
 * the calculator's graph kinds and function texts into the form the graphs take.
 */
#include "razuz/linked_programs.h"

#include "graph/argand_diagram.h"
#include "graph/function_graphs.h"
#include "graph/parameter_graphs.h"
#include "rlc/rlc_loop.h"

namespace tarnex::razuz {

using namespace calc;  // the calculator core this program is built on

void StartRlc(Session& session, Console& console) { rlc::RlcLoop(session, console); }

void StartFunctionGraphs(Session& session, Console& console, GraphKind kind,
                         const std::array<std::string, 4>& functions, int count, Complex& result) {
  // Copies the first `count` texts, at most four, and leaves the rest empty. With a count of 2,
  // the texts of F3 and F4 are not passed on.
  std::array<std::string, 4> passed{};
  for (int f = 0; f < count && f < 4; ++f) passed[f] = functions[f];
  graph::FunctionPlot plot = graph::FunctionPlot::kFunctions;
  if (kind == GraphKind::kBode) plot = graph::FunctionPlot::kBode;
  if (kind == GraphKind::kNyquist) plot = graph::FunctionPlot::kNyquist;
  if (kind == GraphKind::kParametric) plot = graph::FunctionPlot::kParametric;
  graph::FunctionGraphs(session, console, plot, passed, result);
}

void StartParameterGraphs(Session& session, Console& console, const std::string& function,
                          Complex& result) {
  graph::ParameterGraphs(session, console, function, result);
}

void StartArgandDiagram(Session& session, Console& console) {
  graph::ArgandDiagram(session, console);
}

}  // namespace tarnex::razuz
