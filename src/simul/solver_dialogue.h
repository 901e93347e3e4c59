// The parts of the dialogue that SIMUL and ROOTS share: their submenu, the status prompts of
// their forms and the coefficient field.
#pragma once
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/prompts.h"
#include "session/session.h"

namespace tarnex::simul {

// The status-line colours and fill character the main menu hands to a program.
struct StatusStyle {
  int foreground = 1;
  int background = 7;
  uint8_t fill = 177;
};

enum class Mode { kReal, kComplex };

// One problem of the program, entered, computed and shown in `mode`.
using ProblemRun = void (*)(Session&, Console&, Mode, const StatusStyle&);

// The program: its submenu under `title` with `legend` on row 25, until it is left. Help opens
// `help_topic` and Global the Global values screen; Real and Complex run one problem; "Main
// Menu" empties the program source and leaves, as Esc does without touching it. The error
// code is cleared before every pass, so a failed file step in the Global values screen is
// never reported for the next problem.
void RunSolverProgram(Session& session, Console& console, const char* title, const char* legend,
                      int help_topic, const StatusStyle& style, ProblemRun run_problem);

// StatusLine in the program's colours; the text window is rows 2-24 again afterwards.
void FormStatus(Console& console, const ScreenText& text, const StatusStyle& style);

// One coefficient field (numbers only, 13 characters, 7 on 0). Pre-filled with the value when
// `prefill`; Enter stores the typed number into `value`. A number beyond single range is not
// stored: `value` keeps what it held and the overflow is recorded in `typed`. False when the
// user pressed Esc.
bool EditNumber(Console& console, float& value, const std::string& label, int row, int column,
                int help_topic, bool prefill, FaultTrap& typed);

}  // namespace tarnex::simul
