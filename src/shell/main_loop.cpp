/*
 * Drives the program as a loop of two steps: the pull-down menu returns an integer code, and a
 * dispatcher runs the screen, help topic or command for that code. A code is ten times the
 * zero-based menu column plus the entry number, so 32 is the second entry of the fourth column.
 * The shared Session carries the menu table and display settings into both steps. The loop ends
 * when the dispatcher returns false.
 */
#include "shell/main_loop.h"

#include "razuz/calculator_screen.h"
#include "global/global_screen.h"
#include "help/help_viewer.h"
#include "roots/roots_screen.h"
#include "shell/commands.h"
#include "shell/interactive_shell.h"
#include "shell/pull_down_menu.h"
#include "shell/text_pages.h"
#include "simul/simul_screen.h"
#include "teepi/teepi_screen.h"

namespace tarnex {

namespace {

// The help topic each Help and Notes entry opens.
struct HelpEntry {
  int code;
  int topic;
};
constexpr HelpEntry kHelpEntries[] = {{2, 2},   {3, 10},  {12, 11}, {22, 12},
                                      {23, 13}, {32, 14}, {42, 8}};

}  // namespace

bool RunSelection(Session& session, Console& console, int code) {
  ShellState& shell = session.shell;
  // This search comes before the switch, so a code in the table never reaches a case below; 12,
  // for example, opens topic 11.
  for (const HelpEntry& entry : kHelpEntries) {
    if (entry.code == code) {
      ShowHelp(console, entry.topic);
      return true;
    }
  }
  switch (code) {
    case 1:  // CALC, Run Program
      razuz::CalculatorLoop(session, console);
      console.SetTextWindow(1, 25);
      break;
    case 11:  // TEEPI, Run Program
      teepi::RunTeepi(session, console, shell.background, shell.foreground, shell.background_char);
      console.SetTextWindow(1, 25);
      break;
    case 21:  // SIMUL, Run Program
      RunSimul(session, console, shell.background, shell.foreground, shell.background_char);
      console.SetTextWindow(1, 25);
      break;
    case 31:  // ROOTS, Run Program
      RunRoots(session, console, shell.background, shell.foreground, shell.background_char);
      console.SetTextWindow(1, 25);
      break;
    case 41:  // Global, Run Program
      GlobalValuesScreen(session, console, shell.background, shell.foreground,
                         shell.background_char);
      console.SetTextWindow(1, 25);
      console.ClearScreen();
      break;
    case 4:
      ToggleScreenBlanking(console, shell);
      break;
    case 51:
      ShowClosingScreen(console, shell);
      // The one path that returns false, and so the one that makes RunMainLoop return.
      return false;
    case 52:
      ShellToSystem(console);
      break;
    case 53:
      ShowSystemVersion(console);
      break;
    case 54:
      SetSystemTime(console);
      break;
    case 55:
      SetSystemDate(console);
      break;
    case 56:
      ShowDirectory(console);
      break;
    case 61:
      ShowPages(console, shell, AboutPages(), 4, kPagePrompt);
      break;
    case 62:
      ShowPages(console, shell, RegistrationPages(), 4, kPagePrompt);
      break;
    case 63:
      ShowPages(console, shell, HelpSystemPages(), 4, kPagePrompt);
      break;
    case 64:
      ShowInfo(console, 0);
      break;
    default:  // Esc (-1) and codes of no entry
      break;
  }
  // Esc at the menu also ends here: -1 matches no case, so the menu simply opens again.
  return true;
}

void RunMainLoop(Session& session, Console& console) {
  for (;;) {
    // The menu is built anew on each pass and reopens at its first column, whatever was chosen
    // before.
    int code = PullDownMenu(console, session.shell.menu, session.shell);
    if (!RunSelection(session, console, code)) return;
    console.SetTextWindow(1, 25);
  }
}

}  // namespace tarnex
