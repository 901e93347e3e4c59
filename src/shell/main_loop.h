// The program's main loop: the menu, then the chosen program, help topic or command, until
// the user quits.
#pragma once
#include "console/console.h"
#include "session/session.h"

namespace tarnex {

// Runs the program until the user quits; returns then.
void RunMainLoop(Session& session, Console& console);

// Carries out one Selection code of the main menu; false when the program is to end.
bool RunSelection(Session& session, Console& console, int code);

}  // namespace tarnex
