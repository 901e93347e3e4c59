/*
 * Loops over editing an expression, checking it, finding its target register and evaluating it;
 * the value goes into the register and into that register's restore slot. The expression is kept
 * in the session, so a refused or malformed one comes back for correction. Esc in the editor ends
 * the loop, as does an evaluation that leaves a fault raised, while Esc at the register prompt
 * only returns to editing.
 */
#include <string>

#include "razuz/calculator_commands.h"
#include "calc/calculator_faults.h"
#include "calc/evaluator.h"
#include "calc/expression_check.h"
#include "razuz/expression_editor.h"
#include "calc/register_entry.h"
#include "calc/restore_copy.h"
#include "console/prompts.h"

namespace tarnex::razuz {

using namespace calc;  // the calculator core this program is built on
namespace {

constexpr const char* kExpressionKeys = "123456789+-*/R()^=√πMESCTALG¢#";
constexpr int kMaxExpression = 65;
constexpr int kEditorHelpTopic = 6;
constexpr int kSyntaxErrorSteps = 499;  // a step count above this: not reducible

void BindExpressionKeys(Console& console) {
  console.BindFunctionKey(5, Cp437("√"));
  console.BindFunctionKey(6, Cp437("π"));
  console.BindFunctionKey(7, Cp437("¢"));
}

void UnbindExpressionKeys(Console& console) {
  for (int n : {1, 5, 6, 7, 9}) console.BindFunctionKey(n, "");
}

void UpperCase(std::string& text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

// The register an expression stores into: the digit before a leading "=", or the one the
// user chooses (Enter for 9). -1 for Esc.
int ResultRegister(Console& console, Session& session, const std::string& tokens) {
  // "3=R1+2" gives 3 without asking the user.
  if (tokens.size() >= 2 && tokens[1] == '=') {
    char first = tokens[0];
    return first >= '1' && first <= '9' ? first - '0' : 0;
  }
  DrawBoxTop(console, session);
  KeyLegend(console, " Default Reg# 9...'Esc' to escape ");
  console.SetCursor(23, 27);
  console.WriteText("Enter Result Reg# (1-9)..► ");
  int chosen = ChooseRegister(console);
  // ChooseRegister reports Esc as 10; as -1 it is caught by the caller's test for a negative
  // target.
  return chosen == 10 ? -1 : chosen;
}

}  // namespace

void EvaluateCommand(Console& console, Session& session, Complex& result) {
  CalcState& calc = session.calc;
  std::string text;
  bool keep_text = false;  // after register entry from the editor, the line being edited
  for (;;) {
    if (!keep_text) {
      session.faults.Clear();
      BindExpressionKeys(console);
      text = calc.expression;
    }
    keep_text = false;
    KeyLegend(console, " <F1=Expr> <F5=√> <F6=π> <F7=¢> │ F10-Help │ 'Esc' ");
    ClearBoxInside(console);
    console.SetColours(7, 0);
    console.SetCursor(20, 3);
    console.WriteText("Enter/Edit");
    console.SetCursor(21, 3);
    console.WriteText("Expression►");

    int end_key = EditExpression(console, session, text, "", Cp437(kExpressionKeys), kMaxExpression,
                                 21, 14, 15, 9, kEditorHelpTopic);
    if (end_key == kEndCtrlEnter) {
      EnterRegister(console, session, calc.foreground, calc.background, calc.fill);
      // The line is not in calc.expression yet, so reloading from there would lose what was typed.
      keep_text = true;
      continue;
    }
    UpperCase(text);
    if (end_key == kEndEsc) {
      UnbindExpressionKeys(console);
      return;
    }

    // Stored before the check, so that a refused expression is what the next pass loads for
    // editing.
    calc.expression = text;
    std::string tokens = text;
    int refused = 0;
    CheckExpression(console, tokens, refused);
    if (refused != 0) {
      console.SetTextWindow(20, 24);  // the refusal's key legend left rows 1-25
      continue;
    }

    int target = ResultRegister(console, session, tokens);
    if (target < 0) continue;
    calc.result_register_text = std::to_string(target);

    int steps = 0;
    int failure = Caught(console, session, [&] {
      EvaluateExpression(session.registers, tokens, result, steps, CountOpenBrackets(tokens),
                         session.faults);
    });
    // Looked at before failure, so 500 steps or more are reported as a syntax error and nothing is
    // stored.
    if (steps > kSyntaxErrorSteps) {
      for (int k = 0; k < 3; ++k) console.Beep();
      KeyLegend(console, " Syntax error: ...any key to continue ");
      WaitAnyKey(console);
      continue;
    }

    // A faulted evaluation has no meaningful value: the register and its copy keep theirs.
    if (failure == kNoFailure) {
      // Restore in the calculator reads this second copy, so both must be set together.
      session.registers.Set(target, result);
      session.global.Set(RestoreSlot(target), result);
      calc.summary = true;
    }
    // Must come after the store above, which still needs the value.
    result = Complex{};
    DrawRegisterRow(console, session, target);
    // summary is raised only for the one row drawn after a successful store.
    calc.summary = false;

    // Asks the session's faults, not failure, so a fault the evaluator recorded there ends the
    // command too.
    if (session.faults.code() != kNoFailure) {
      KeyLegend(console, " Press any key to continue... ");
      WaitAnyKey(console);
      return;
    }
  }
}

}  // namespace tarnex::razuz
