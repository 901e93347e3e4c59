// The calculator RAZUZ: the register display above, the current expression and the option
// bar in the box below, and the ten commands of that bar. The main menu's CALC entry runs it.
#pragma once

#include "console/console.h"
#include "session/session.h"

namespace tarnex::razuz {

// Runs until the user chooses Main-Menu or Esc, or leaves RLC for the main menu. Everything
// it keeps lives in the session, so a later run shows the registers as they were.
void CalculatorLoop(Session& session, Console& console);

}  // namespace tarnex::razuz
