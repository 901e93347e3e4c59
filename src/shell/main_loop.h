#pragma once
#include "console/console.h"
#include "session/session.h"

namespace tarnex {

// Runs the program until the user quits.
void RunMainLoop(Session& session, Console& console);

}  // namespace tarnex
