// The calculator's commands that need more than a few lines, and the drawing they share.
#pragma once

#include "calc/register_file.h"
#include "console/console.h"
#include "session/session.h"

namespace tarnex::calc {

// The register display's whole frame, with no register row.
void DrawWholeFrame(Console& console, Session& session);
// The row of every register whose real or imaginary part is non-zero.
void DrawNonZeroRows(Console& console, Session& session);
// The message box's inside (rows 20-24, columns 2-79) cleared to blanks in 0 on 0.
void ClearBoxInside(Console& console);
// The box's side borders on rows 20-24, in the calculator's colours.
void DrawBoxSides(Console& console, const Session& session);
// Row 19, the box's top border, with the current expression centred on it.
void DrawBoxTop(Console& console, const Session& session);

// eValuate: edits, checks and evaluates expressions into their result register until Esc,
// or until an evaluation raised an error. `result` is where the evaluator writes.
void EvaluateCommand(Console& console, Session& session, Complex& result);

// Plot-Graph: the graph submenu and the graph program chosen there.
void PlotGraphCommand(Console& console, Session& session, Complex& result);

}  // namespace tarnex::calc
