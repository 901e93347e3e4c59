#include "razuz/calculator_screen.h"

#include <string>

#include "razuz/calculator_commands.h"
#include "calc/calculator_frame.h"
#include "calc/calculator_faults.h"
#include "calc/draw_expression.h"
#include "razuz/linked_programs.h"
#include "calc/register_entry.h"
#include "calc/restore_copy.h"
#include "console/prompts.h"
#include "global/global_screen.h"
#include "help/help_viewer.h"

namespace tarnex::razuz {

using namespace calc;  // the calculator core this program is built on
namespace {

constexpr int kHelpTopic = 4;
constexpr char kEsc = 27;

const char* const kBar[] = {
    "250601Enter",  "251202eValuate",  "252101Clear",      "252701Restore", "254002RLC",
    "254401Global", "255101Main-Menu", "256101Plot-Graph", "253501Zero",    "257201Help",
};
constexpr const char* kBarKeys = "MHVECLRGZP";

// The box around the message window with the option bar's row in its bottom border, the
// expression field, and the expression on the top border.
void DrawBox(Console& console, const Session& session) {
  DrawBoxSides(console, session);
  console.SetCursor(25, 1);
  console.WriteText(BoxRule("└", "┘"));
  ClearBoxInside(console);
  FillBox(console, 25, 5, 72, 1, 0, 0, ' ');

  console.SetColours(7, 0);
  console.SetCursor(21, 3);
  console.WriteText("Expression►");
  console.SetColours(15, 1);
  console.SetCursor(21, 14);
  console.WriteText(std::string(65, ' '));
  console.SetCursor(21, 14);
  // An expression loaded from a file may be longer than the field; it stops at column 80.
  console.WriteText(session.calc.expression.substr(0, 67));
  DrawBoxTop(console, session);
}

// Registers named by RLC's Transfer command take their values from the RLC group of the store.
void ApplyTransfer(Console& console, Session& session) {
  int request = session.calc.transfer_request;
  int first = request == 4 ? 1 : request, last = request == 4 ? 3 : request;
  if (request >= 1 && request <= 4) {
    for (int n = first; n <= last; ++n) {
      session.registers.Set(n, session.global.Slot(global::kRlcFirst - 1 + n));
      DrawRegisterRow(console, session, n);
    }
  }
  session.calc.transfer_request = 0;
}

// The register choice of Zero, Clear and Restore: 1..9, 'A' for all, or 0 for Esc.
char ChooseRegisters(Console& console, Session& session, const char* title_item, bool legend_hint) {
  const CalcState& calc = session.calc;
  if (legend_hint)
    KeyLegend(console, " Press 'Esc' to escape ");
  else
    StatusLine(console, " Press 'Esc' to escape ", calc.foreground, calc.background,
               std::string(1, static_cast<char>(calc.fill)));
  ClearBoxInside(console);
  console.SetColours(7, 0);
  DrawItem(console, title_item);
  DrawItem(console, "213500Reg# 1...9");
  DrawItem(console, "224001All");
  char key = ChooseKey(console, "E", "A123456789");
  return key == kEsc ? 0 : key;
}

// The registers a choice names: one, or all nine for 'A'.
template <typename Action>
void ForChosen(char key, Action action) {
  if (key == 'A') {
    for (int n = kFirstRegister; n <= kLastRegister; ++n) action(n);
  } else if (key >= '1' && key <= '9') {
    action(key - '0');
  }
}

void Zero(Console& console, Session& session) {
  ForChosen(ChooseRegisters(console, session, "212500Zero:", false), [&](int n) {
    session.registers.Set(n, Complex{});
    DrawRegisterRow(console, session, n, 0);
  });
}

void Clear(Console& console, Session& session) {
  ForChosen(ChooseRegisters(console, session, "212500Clear:", false),
            [&](int n) { DrawRegisterRow(console, session, n, 1); });
}

void Restore(Console& console, Session& session) {
  ForChosen(ChooseRegisters(console, session, "212500Restore:", true), [&](int n) {
    Complex copy = session.global.Slot(RestoreSlot(n));
    if (copy.re == 0 && copy.im == 0) return;
    session.registers.Set(n, copy);
    DrawRegisterRow(console, session, n);
  });
  ClearBoxInside(console);
}

// False when RLC was left for the main menu.
bool Rlc(Console& console, Session& session) {
  session.calc.leave_request = 0;
  StartRlc(session, console);
  if (session.calc.leave_request == 1) return false;
  DrawWholeFrame(console, session);
  ApplyTransfer(console, session);
  DrawNonZeroRows(console, session);
  return true;
}

}  // namespace

void CalculatorLoop(Session& session, Console& console) {
  ProgramNameScope name(console, "RAZUZ");
  CalcState& calc = session.calc;
  Complex result;  // where the evaluator writes; 0 + j0 at the start and after every store

  console.SetTextWindow(1, 25);
  console.ClearScreen();
  DrawWholeFrame(console, session);
  ApplyTransfer(console, session);
  DrawNonZeroRows(console, session);

  for (;;) {
    session.faults.Clear();
    DrawBox(console, session);
    console.SetColours(7, 0);
    for (const char* item : kBar) DrawItem(console, item);
    switch (ChooseKey(console, "E", kBarKeys)) {
      case kEsc:
      case 'M':
        return;
      case 'E':
        EnterRegister(console, session, calc.foreground, calc.background, calc.fill);
        break;
      case 'V':
        EvaluateCommand(console, session, result);
        break;
      case 'C':
        Clear(console, session);
        break;
      case 'R':
        Restore(console, session);
        break;
      case 'Z':
        Zero(console, session);
        break;
      case 'L':
        if (!Rlc(console, session)) return;
        break;
      case 'G':
        GlobalValuesScreen(session, console, calc.foreground, calc.background, calc.fill);
        DrawWholeFrame(console, session);
        DrawNonZeroRows(console, session);
        break;
      case 'P':
        PlotGraphCommand(console, session, result);
        break;
      case 'H':
        ShowHelp(console, kHelpTopic);
        break;
      default:
        break;
    }
  }
}

}  // namespace tarnex::razuz
