// The calculator's fault trap: a failure that a step records is reported in the message box
// at once, the step's target keeps its value, and the calculator goes on.
#pragma once

#include "calc/register_display.h"
#include "console/console.h"
#include "session/session.h"

namespace tarnex::calc {

// Runs `step`. A failure it records is shown with ShowRunError and stays the last error code;
// without one, the code recorded before stays. Returns the step's own failure, or 0.
template <typename Step>
int Caught(Console& console, Session& session, Step&& step) {
  const int before = session.faults.code();
  session.faults.Clear();
  step();
  const int failure = session.faults.code();
  if (failure != kNoFailure)
    ShowRunError(console, failure);
  else
    session.faults.Raise(before);
  return failure;
}

// Draws the row of register n alone (ShowRegister, row only) under the trap.
inline void DrawRegisterRow(Console& console, Session& session, int n, int blank_flag = 0) {
  Caught(console, session, [&] { ShowRegister(console, session, n, kRowOnly, blank_flag); });
}

}  // namespace tarnex::calc
