// The register screen (rows 1-19 and the message box) and the run-time error report that
// every program shows in rows 21-23.
#pragma once

#include "console/console.h"
#include "session/session.h"

namespace tarnex::calc {

constexpr int kRowOnly = 2;

// Draws the row of register n (1..9; 0 draws none), after the whole frame unless
// `redraw_mode` is kRowOnly. With `blank_flag` 1 the row shows shading only; the flag is 0
// afterwards. Writes the evaluation summary on row 18 while session.calc.summary is set.
// Leaves line output restricted to rows 20-24. A failing polar conversion is recorded in
// session.faults.
void ShowRegister(Console& console, Session& session, int n, int redraw_mode, int& blank_flag);

// The first screen row of register n (1..9).
int RegisterRow(int n);

// Two beeps and the report of failure `code` in the message box; does not wait.
void ShowRunError(Console& console, int code);

}  // namespace tarnex::calc
