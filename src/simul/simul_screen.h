// SIMUL: up to four simultaneous linear equations with complex coefficients.
#pragma once
#include <cstdint>

#include "console/console.h"
#include "session/session.h"

namespace tarnex {

// fg, bg and fill are the main menu's status-line colours and fill character (1, 7, ▒).
// Returns when the user leaves the submenu.
void RunSimul(Session& session, Console& console, int fg, int bg, uint8_t fill);

}  // namespace tarnex
