// Everything that lives for the whole run, owned by main and passed by reference. Each
// subsystem keeps its own record here; a test makes a fresh Session in one line.
#pragma once

#include "console/faults.h"
#include "shell/shell_state.h"

namespace tarnex {

struct Session {
  // The shared last-error code of every program.
  FaultTrap faults;
  // The shell's settings and main menu.
  ShellState shell;
};

}  // namespace tarnex
