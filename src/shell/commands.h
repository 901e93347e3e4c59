// The commands the shell carries out itself: the closing screen, screen blanking and the
// system commands. Each returns to the main loop, which repaints the menu.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "session/shell_state.h"

namespace tarnex {

// Screen Blank ON/OFF: the blanking page, then the flag toggled and "ON "/"OFF" shown.
void ToggleScreenBlanking(Console& console, ShellState& shell);

// The closing screen shown before the program ends; a key or two seconds end it.
void ShowClosingScreen(Console& console, const ShellState& shell);

// The kernel and distribution names ("Show Dos Version").
void ShowSystemVersion(Console& console);

// Show the current time or date, ask for a new one and set it with the system's `date`;
// an empty answer or Esc keeps the clock.
void SetSystemTime(Console& console);
void SetSystemDate(Console& console);

// A long listing of the current directory, a screen at a time.
void ShowDirectory(Console& console);

// Where the platform runs no other programs: a plain screen with "`what` is not available
// ..." and the key wait, and true; false (nothing shown) where programs run.
bool SaysProgramsUnavailable(Console& console, const std::string& what, int row = 10);

// ---- Pieces, exposed for their tests ------------------------------------------------------

// The PRETTY_NAME value of an os-release text, unquoted; empty when there is none.
std::string PrettyName(std::string_view os_release);

// "HH:MM" or "HH:MM:SS" of a valid time as "HH:MM:SS"; empty when invalid.
std::string NormalTime(std::string_view answer);
// "YYYY-MM-DD" of a real calendar date as typed; empty when invalid.
std::string NormalDate(std::string_view answer);

// Captured program output as CP437 screen lines of at most 80 characters.
std::vector<std::string> ScreenLines(std::string_view utf8_output);

}  // namespace tarnex
