/*
 * Draws the calculator's frame in pieces: the register display, the rows of registers in use, and
 * the message box with its borders. Colours and the expression come from session.calc. Register
 * drawing runs under the fault trap, while the box is drawn directly.
 */
#include "calc/calculator_frame.h"

#include "calc/calculator_faults.h"
#include "calc/draw_expression.h"
#include "calc/register_display.h"
#include "console/prompts.h"

namespace tarnex::calc {

std::string BoxRule(const char* left, const char* right) {
  std::string rule = Cp437(left), line = Cp437("─");
  // With its two corners the rule spans columns 1 to 80, meeting the sides.
  for (int k = 0; k < 78; ++k) rule += line;
  return rule + Cp437(right);
}

void ClearBoxInside(Console& console) { FillBox(console, 20, 2, 78, 5, 0, 0, ' '); }

void DrawBoxSides(Console& console, const Session& session) {
  console.SetColours(session.calc.foreground, session.calc.background);
  for (int row = 20; row <= 24; ++row) {
    console.SetCursor(row, 1);
    console.WriteText("│");
    console.SetCursor(row, 80);
    console.WriteText("│");
  }
}

void DrawBoxTop(Console& console, const Session& session) {
  const CalcState& calc = session.calc;
  console.SetColours(calc.foreground, calc.background);
  console.SetCursor(19, 1);
  console.WriteText(BoxRule("┌", "┐"));
  // Drawn after the rule, which would otherwise overwrite it.
  DrawExpression(console, session.registers, 19, -1, calc.foreground, calc.background,
                 calc.expression);
}

void DrawWholeFrame(Console& console, Session& session) {
  Caught(console, session, [&] {
    int blank = 0;
    ShowRegister(console, session, 0, 1, blank);
  });
}

void DrawNonZeroRows(Console& console, Session& session) {
  for (int n = kFirstRegister; n <= kLastRegister; ++n) {
    // Each row has a trap of its own, so a failure in one does not keep later rows from being
    // drawn.
    if (session.registers.re[n] != 0 || session.registers.im[n] != 0)
      DrawRegisterRow(console, session, n);
  }
}

}  // namespace tarnex::calc
