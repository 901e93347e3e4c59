// The parameter graphs: the expression kept on F1 as a family of up to four curves, one per
// value of a parameter register, over a swept independent register, with a chosen complex
// part of the result on each axis. Reached from the calculator's Plot-Graph menu.
#pragma once
#include <string>

#include "session/register_file.h"
#include "console/console.h"
#include "session/session.h"

namespace tarnex::graph {

// Runs the program on the calculator screen until it is left. `function` is F1's text as
// typed; the independent and parameter registers keep the last values the sweep set, and
// `result` the last evaluation.
void ParameterGraphs(Session& session, Console& console, const std::string& function,
                     calc::Complex& result);

}  // namespace tarnex::graph
