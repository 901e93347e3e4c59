/*
 * Runs the dialogue for simultaneous equations: it asks for their number, takes the coefficients,
 * solves, shows the unknowns and stores an accepted solution. RunSimul hands RunProblem to the
 * shared submenu loop, which calls it for each new problem. Within a problem one Problem object
 * carries the table from pass to pass, so that corrections start from the values already typed.
 * Faults from typing, solving and the polar conversion meet in session.faults, which must be
 * checked before anything is stored.
 */
#include "simul/simul_screen.h"

#include <string>

#include "calc/complex_ops.h"
#include "calc/register_display.h"
#include "simul/equation_solver.h"
#include "simul/solver_dialogue.h"

namespace tarnex {
namespace {

using simul::EquationTable;
using simul::StatusStyle;

constexpr int kHelpTopic = 12;
constexpr const char* kEditStatus = " Edit coefficients │ F10-Help │ 'Esc' ";

using simul::Mode;

struct Problem {
  Mode mode = Mode::kReal;
  int n = 1;
  EquationTable table;
  std::string edit_marker;  // empty on the first pass, then the last Y/N answer
  FaultTrap typed;          // a typed number out of range in the last pass of the form
};

void WriteAt(Console& console, int row, int column, std::initializer_list<Item> items) {
  console.SetCursor(row, column);
  console.WriteText(items);
}

// One number of the solution display, blanked to its column's width so that a shorter
// number never leaves digits of the previous solve behind it.
void WriteSolutionNumber(Console& console, int row, int column, int width, float value) {
  console.SetCursor(row, column);
  console.WriteText(Blanks(width));
  WriteAt(console, row, column, {Num(value)});
}

// One pass of the entry form; false when Esc abandoned the problem.
bool EntryForm(Console& console, Problem& p) {
  // Either answer, Y or N, leads back to a pre-filled form; only the first pass starts with empty
  // fields.
  const bool prefill = !p.edit_marker.empty();
  p.typed.Clear();
  // Complex problems start further left to leave room for the second field at column 33.
  const int first_column = p.mode == Mode::kReal ? 20 : 12;
  const int n = p.n;
  int line = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string row_digit = std::to_string(i);
    for (int j = 1; j <= n; ++j) {
      ++line;
      // Each equation takes n + 1 rows from row 4 on. For n = 2, A11, A12 and C1 are on rows 4 to
      // 6 and the second equation on rows 7 to 9; n = 4 ends on row 23, inside the text window.
      const int row = line + 3;
      if (j == 1) WriteAt(console, row, 1, {"Row" + row_digit});
      const std::string cell = row_digit + std::to_string(j) + Cp437("..►");
      if (!simul::EditNumber(console, p.table.re[i][j], "A" + cell, row, first_column, kHelpTopic,
                             prefill, p.typed))
        return false;
      // In real mode the imaginary parts and angles are never asked for and stay 0, so the same
      // complex solver serves both modes.
      if (p.mode == Mode::kComplex && !simul::EditNumber(console, p.table.im[i][j], "B" + cell, row,
                                                         33, kHelpTopic, prefill, p.typed))
        return false;
    }
    ++line;
    const int row = line + 3;
    const std::string rest = row_digit + Cp437("..►");
    if (!simul::EditNumber(console, p.table.re[i][n + 1], "C" + rest, row, first_column, kHelpTopic,
                           prefill, p.typed))
      return false;
    // The right-hand side is typed in polar form: C1 = 10 with an angle of 90 reaches the
    // elimination as about 0 + j10.
    if (p.mode == Mode::kComplex &&
        !simul::EditNumber(console, p.table.im[i][n + 1], Cp437("Θ") + rest, row, 33, kHelpTopic,
                           prefill, p.typed))
      return false;
  }
  return true;
}

void ShowSolution(Session& session, Console& console, const simul::Solution& x, int n) {
  for (int i = 1; i <= n; ++i) {
    const std::string name = "X" + std::to_string(i);
    float magnitude = 0, phase_deg = 0;
    // The conversion reports to the same trap as the solver, which is why RunProblem checks for
    // faults only after this display.
    calc::ToPolar(session.faults, x[i].re, x[i].im, magnitude, phase_deg);
    WriteAt(console, i + 4, 48, {name});
    WriteSolutionNumber(console, i + 4, 51, 15, x[i].re);
    WriteSolutionNumber(console, i + 4, 66, 14, x[i].im);
    WriteAt(console, i + 10, 48, {name});
    WriteSolutionNumber(console, i + 10, 51, 15, magnitude);
    WriteSolutionNumber(console, i + 10, 66, 14, phase_deg);
  }
}

// A new problem from "Real coefficients" or "Complex coefficients"; its tables end with it.
void RunProblem(Session& session, Console& console, Mode mode, const StatusStyle& style) {
  Problem p;
  p.mode = mode;
  console.ClearScreen();
  WriteAt(console, 2, 51, {"Solutions are:"});
  WriteAt(console, 4, 51, {"REAL"});
  WriteAt(console, 4, 66, {"IMAGINARY"});
  WriteAt(console, 10, 51, {"MAGNITUDE"});
  WriteAt(console, 10, 66, {"PHASE(DEG)"});
  simul::FormStatus(console, " Maximum number of equations is 4 ", style);
  WriteAt(console, 2, 1, {"Enter number of equations (N)"});
  // Four is the most the table can hold: n = 4 uses row 4 and column 5, its last indexes. A longer
  // key string would need kMaxEquations raised and the form's rows rearranged.
  p.n = ChooseFrom(console, "1234") - '0';
  console.WriteLine(Num(p.n));
  simul::FormStatus(console,
                    mode == Mode::kReal ? " Enter real coefficients (A) │ F10-Help │ 'Esc' "
                                        : " Enter complex coefficients (A+jB) │ F10-Help │ 'Esc' ",
                    style);

  for (;;) {
    if (!EntryForm(console, p)) return;
    simul::FormStatus(console, " Entry complete; coefficients OK (Y/N)? ", style);
    p.edit_marker = std::string(1, ChooseFrom(console, "YN"));
    if (p.edit_marker == "N") {
      simul::FormStatus(console, kEditStatus, style);
      continue;
    }

    // A number that could not be taken makes the solution meaningless: reported, not stored.
    if (p.typed.code() != kNoFailure) session.faults.Raise(p.typed.code());
    // The solver works on its own copy of the table, so the typed values are still there to
    // pre-fill the form if the user wants changes.
    const simul::Solution x = simul::SolveEquations(session.faults, p.table, p.n);
    ShowSolution(session, console, x, p.n);
    if (session.faults.code() > 0) {
      calc::ShowRunError(console, session.faults.code());
      simul::FormStatus(console, " Press any key to continue... ", style);
      WaitAnyKey(console);
      session.faults.Clear();
      return;
    }
    simul::FormStatus(console, " Do you wish to change coefficients (Y/N)? ", style);
    p.edit_marker = std::string(1, ChooseFrom(console, "YN"));
    if (p.edit_marker == "Y") {
      simul::FormStatus(console, kEditStatus, style);
      WriteAt(console, 24, 1, {Blanks(75)});
      continue;
    }
    // Only a solution without faults, and one the user does not want to change, gets this far. The
    // address skips the unused index 0, so x[1] is the first value passed.
    session.global.StoreSolverResults(&x[1], p.n, global::kSourceSimul);
    simul::FormStatus(console, " Press 'Print Screen' key to print results...any key to continue ",
                      style);
    WaitAnyKey(console);
    return;
  }
}

}  // namespace

void RunSimul(Session& session, Console& console, int fg, int bg, uint8_t fill) {
  // The object needs a name: an unnamed temporary would be destroyed at the end of this line,
  // before the submenu runs.
  ProgramNameScope name(console, "SIMUL");
  simul::RunSolverProgram(session, console, "PROGRAM SIMUL", " *** SubMenu SIMUL *** ", kHelpTopic, {fg, bg, fill},
                          RunProblem);
}

}  // namespace tarnex
