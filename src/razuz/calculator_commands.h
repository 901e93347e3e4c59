// The calculator's commands that need more than a few lines.
#pragma once

#include "calc/calculator_frame.h"
#include "session/register_file.h"
#include "console/console.h"
#include "session/session.h"

namespace tarnex::razuz {

// eValuate: edits, checks and evaluates expressions into their result register until Esc,
// or until an evaluation raised an error. `result` is where the evaluator writes.
void EvaluateCommand(Console& console, Session& session, calc::Complex& result);

// Plot-Graph: the graph submenu and the graph program chosen there.
void PlotGraphCommand(Console& console, Session& session, calc::Complex& result);

}  // namespace tarnex::razuz
