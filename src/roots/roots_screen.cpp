/*
 * Runs the polynomial dialogue: a coefficient form repeats until the user answers Y, the root
 * search runs on the values, and the roots are listed with modulus and argument. RunProblem takes
 * one problem from degree to result and is handed to the shared solver program as its callback.
 * Typed, search and display faults all raise in session.faults, and its code after the listing
 * decides whether the roots also go to the Global values store.
 */
#include "roots/roots_screen.h"

#include <cmath>
#include <string>

#include "calc/complex_ops.h"
#include "calc/register_display.h"
#include "roots/root_finder.h"
#include "simul/solver_dialogue.h"

namespace tarnex {
namespace {

using simul::StatusStyle;

constexpr int kHelpTopic = 14;
constexpr const char* kQuestion = " Entry complete; coefficients OK (Y/N)? ";

using simul::Mode;

struct Problem {
  Mode mode = Mode::kReal;
  int m = 1;
  roots::Coefficients a{};
  std::string edit_marker;  // empty on the first pass, then the last Y/N answer
  FaultTrap typed;          // a typed number out of range in the last pass of the form
};

// One pass of the entry form, highest power first; false when Esc abandoned the problem.
// Returns the number of rows it used through `lines`.
bool EntryForm(Console& console, Problem& p, int& lines) {
  // The marker is empty until the first Y/N answer, so prefill is off in the first pass and on in
  // each repeat.
  const bool prefill = !p.edit_marker.empty();
  // A number corrected in a later pass must not leave its fault behind, since this code is raised
  // once the form is accepted.
  p.typed.Clear();
  lines = 0;
  for (int k = p.m + 1; k >= 1; --k) {
    ++lines;
    // M = 2 asks for A(3), A(2) and A(1) on rows 5, 6 and 7.
    const int row = lines + 4;
    const std::string power = "A(" + std::to_string(k);
    if (p.mode == Mode::kReal) {
      if (!simul::EditNumber(console, p.a[k].re, power + Cp437(")..► "), row, 42, kHelpTopic,
                             prefill, p.typed))
        return false;
    } else {
      // Esc in the real part skips the imaginary one through the ||.
      if (!simul::EditNumber(console, p.a[k].re, power + Cp437("): Re..► "), row, 36, kHelpTopic,
                             prefill, p.typed) ||
          !simul::EditNumber(console, p.a[k].im, Cp437("Im..► "), row, 55, kHelpTopic, prefill,
                             p.typed))
        return false;
    }
  }
  return true;
}

// A fault raised while the results are shown is reported at once, as during the search.
void Report(Session& session, Console& console, FaultTrap& step) {
  if (step.code() == kNoFailure) return;
  session.faults.Raise(step.code());
  calc::ShowRunError(console, step.code());
  // Without the clear, a fault in the modulus would be reported again after the argument.
  step.Clear();
}

void ShowListing(Session& session, Console& console, const Problem& p, const roots::Roots& r) {
  console.SetTextWindow(2, 25);
  console.ClearScreen();
  console.SetColours(7, 0);
  console.WriteLine("For the set of coefficients:");
  console.WriteLine();
  for (int k = p.m + 1; k >= 1; --k)
    console.WriteLine(
        {Tab(5), "A(", Num(k), ") ", Tab(14), Num(p.a[k].re), Tab(28), Num(p.a[k].im)});
  console.WriteLine();
  console.WriteLine("Roots of polynomial are:");
  console.WriteLine();
  console.WriteLine(
      {Tab(2), "REAL", Tab(18), "IMAGINARY", Tab(34), "MODULUS", Tab(50), "ARGUMENT(DEG)"});
  // FindRoots sorts ascending, so counting down lists the largest real part first.
  for (int i = p.m; i >= 1; --i) {
    FaultTrap step;
    float modulus = 0, argument_deg = 0;
    calc::Modulus(step, r[i], modulus);
    Report(session, console, step);
    step.Store(argument_deg, roots::ArgRadians(r[i].re, r[i].im) * 180 / 3.14159265);
    Report(session, console, step);
    console.WriteLine({Tab(2), Num(r[i].re), Tab(18), Num(r[i].im), Tab(34), Num(modulus), Tab(50),
                       Num(argument_deg)});
  }
}

// A new problem from "Real coefficients" or "Complex coefficients"; its arrays end with it.
void RunProblem(Session& session, Console& console, Mode mode, const StatusStyle& style) {
  Problem p;
  p.mode = mode;
  console.ClearScreen();
  simul::FormStatus(console, " Highest degree is M = 9 ", style);
  console.SetCursor(3, 25);
  console.WriteText("Enter Degree of Polynomial (M)");
  // '1'..'9' minus '0' gives 1..9; degree 9 needs a[10], the last element of the array.
  p.m = ChooseFrom(console, "123456789") - '0';
  console.WriteLine(Num(p.m));
  simul::FormStatus(console, " Enter coefficients starting with A(M+1) │ F10-Help │ 'Esc' ", style);

  int lines = 0;
  for (;;) {
    if (!EntryForm(console, p, lines)) {
      console.ClearScreen();
      return;
    }
    console.SetCursor(lines + 6, 20);
    console.WriteLine(kQuestion);
    simul::FormStatus(console, kQuestion, style);
    p.edit_marker = std::string(1, ChooseFrom(console, "YN"));
    if (p.edit_marker == "Y") break;
    simul::FormStatus(console, " Edit coefficients │ F10-Help │ 'Esc' ", style);
    // The question is 40 characters long, so 40 blanks erase it before the form is edited again.
    console.SetCursor(lines + 6, 20);
    console.WriteLine(Blanks(40));
  }

  console.WriteLine();
  console.SetColours(31, 0);
  console.SetCursor(23, 10);
  console.WriteLine("Computing roots");
  console.PauseSeconds(1);
  // A number that could not be taken makes the roots meaningless: reported, not stored.
  if (p.typed.code() != kNoFailure) session.faults.Raise(p.typed.code());
  roots::SearchEvents events;
  const roots::Roots r = roots::FindRoots(p.a, p.m, events);
  // Hitting the iteration limit is announced but raises nothing, so on its own it does not keep
  // the roots from being stored.
  for (int event : events) {
    if (event == roots::kTooManyIterations) {
      console.WriteLine("TOO MANY ITERATIONS");
    } else {
      session.faults.Raise(event);
      calc::ShowRunError(console, event);
    }
  }

  ShowListing(session, console, p, r);
  // Tested after ShowListing so that faults raised while listing count too. On a fault the Global
  // values keep their earlier contents, and the clear below stops it from blocking the next
  // problem.
  if (session.faults.code() > 0) {
    calc::ShowRunError(console, session.faults.code());
    StatusLine(console, " Press any key to continue... ", style.foreground, style.background,
               std::string(1, static_cast<char>(style.fill)));
    WaitAnyKey(console);
    session.faults.Clear();
  } else {
    // r[0] is unused, so the copy starts at r[1]; degree 9 fills slots 11..19. Slots 1..10 are
    // zeroed as well, including the RLC and TEEPI groups.
    session.global.StoreSolverResults(&r[1], p.m, global::kSourceRoots);
    StatusLine(console, " Press 'Print Screen' key to print results...any key to continue ",
               style.foreground, style.background, std::string(1, static_cast<char>(style.fill)));
    WaitAnyKey(console);
  }
  console.ClearScreen();
}

}  // namespace

void RunRoots(Session& session, Console& console, int fg, int bg, uint8_t fill) {
  ProgramNameScope name(console, "ROOTS");
  simul::RunSolverProgram(session, console, "PROGRAM ROOTS", " *** SubMenu ROOTS *** ", kHelpTopic, {fg, bg, fill},
                          RunProblem);
}

}  // namespace tarnex
