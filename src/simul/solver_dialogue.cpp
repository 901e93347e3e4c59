/*
 * Provides the submenu loop, status prompts and number field shared by the solver programs.
 * RunSolverProgram redraws the submenu after each help page, Global visit or finished problem, and
 * returns only when RunSubmenu reports kLeave. The problem itself is a callback, which receives
 * the mode chosen here and uses FormStatus and EditNumber for its form.
 */
#include "simul/solver_dialogue.h"

#include "console/field_editor.h"
#include "console/number_text.h"
#include "global/global_screen.h"
#include "help/help_viewer.h"

namespace tarnex::simul {
namespace {

constexpr const char* kSubmenuItems[] = {
    "021800Select:", "033001Real coefficients", "043001Complex coefficients", "053001Global",
    "063001Help",    "073001Main Menu",
};
constexpr const char* kSubmenuKeys = "RCGHM";
constexpr char kEsc = 27;

enum class MenuChoice { kLeave, kAgain, kReal, kComplex };

// Draws the submenu and serves one key.
MenuChoice RunSubmenu(Session& session, Console& console, const char* title, const char* legend,
                      int help_topic, const StatusStyle& style) {
  console.SetTextWindow(1, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetCursor(1, 33);
  console.SetColours(0, 7);
  console.WriteText(title);
  // Leaving row 1 out of the window lets the next clear keep the title just written there.
  console.SetTextWindow(2, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  for (const char* item : kSubmenuItems) DrawItem(console, item);
  KeyLegend(console, legend);
  console.SetTextWindow(2, 24);

  switch (ChooseKey(console, "E", kSubmenuKeys)) {
    case kEsc:
      return MenuChoice::kLeave;
    case 'M':
      session.global.program_source.clear();
      return MenuChoice::kLeave;
    case 'H':
      ShowHelp(console, help_topic);
      return MenuChoice::kAgain;
    case 'G':
      GlobalValuesScreen(session, console, style.foreground, style.background, style.fill);
      return MenuChoice::kAgain;
    case 'R':
      return MenuChoice::kReal;
    // This takes "C" and also whatever has no case above, so a letter added to kSubmenuKeys needs
    // its own case or it starts a complex problem.
    default:
      return MenuChoice::kComplex;
  }
}

}  // namespace

void RunSolverProgram(Session& session, Console& console, const char* title, const char* legend,
                      int help_topic, const StatusStyle& style, ProblemRun run_problem) {
  for (;;) {
    session.faults.Clear();
    switch (RunSubmenu(session, console, title, legend, help_topic, style)) {
      case MenuChoice::kLeave:
        return;
      case MenuChoice::kAgain:
        break;
      case MenuChoice::kReal:
        run_problem(session, console, Mode::kReal, style);
        break;
      case MenuChoice::kComplex:
        run_problem(session, console, Mode::kComplex, style);
        break;
    }
  }
}

void FormStatus(Console& console, const ScreenText& text, const StatusStyle& style) {
  StatusLine(console, text, style.foreground, style.background,
             std::string(1, static_cast<char>(style.fill)));
  console.SetTextWindow(2, 24);
}

bool EditNumber(Console& console, float& value, const std::string& label, int row, int column,
                int help_topic, bool prefill, FaultTrap& typed) {
  std::string text = prefill ? TrimmedNumberText(value) : "";
  FieldExit exit =
      EditField(console, text, label, "E.-1234567890", 13, row, column, 7, 0, help_topic, "");
  // Esc leaves before the text is parsed, so neither `value` nor `typed` changes.
  if (exit == FieldExit::kEsc) return false;
  int failure = kNoFailure;
  const float typed_value = ParseNumber(text, &failure);
  // A number that fails still returns true: the form goes on to its next field, and the caller
  // finds the failure in `typed` once the pass is complete.
  if (failure != kNoFailure)
    typed.Raise(failure);
  else
    value = typed_value;
  return true;
}

}  // namespace tarnex::simul
