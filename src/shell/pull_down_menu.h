// The main menu engine: a bar of column titles with one pull-down list under the current
// title, the date and clock in the bar, and the screen blanker.
#pragma once

#include "console/console.h"
#include "session/shell_state.h"

namespace tarnex {

// Paints the whole screen and runs the menu until a choice is made. Returns the Selection
// code: column * 10 + entry (entries from 1), or -1 for Esc. The colours, bar offset, clock
// flags, blanking flag, background character and title come from `shell`.
int PullDownMenu(Console& console, const MenuTable& table, const ShellState& shell);

}  // namespace tarnex
