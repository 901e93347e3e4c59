/*
 * Evaluates one tokenised expression over a swept independent register, once per parameter value,
 * and stores the chosen complex parts of the results as curve coordinates. SweepParameters first
 * records both registers' directions while they still hold their starting values, then for each
 * curve sets the parameter register and walks the computed points: set the independent register,
 * evaluate, take the axis parts, convert to logarithms. It works on the session's own registers,
 * so each evaluation reads what SetThroughPart has just written. The steps share the session's
 * fault trap, whose code decides after a point whether the sweep goes on.
 */
#include "graph/parameter_sweep.h"

#include <cmath>

#include "calc/calculator_faults.h"
#include "calc/complex_ops.h"
#include "calc/evaluator.h"
#include "calc/expression_check.h"
#include "console/prompts.h"
#include "graph/function_sweep.h"

namespace tarnex::graph {
namespace {

// One progress line on row 25 for point i of curve k.
void ShowProgress(Console& console, int k, float y, int i) {
  console.SetCursor(25, 59);
  console.WriteText(Blanks(13));
  console.SetCursor(25, 51);
  console.WriteText({Num(k), Zone(), Num(y)});
  console.SetCursor(25, 72);
  console.WriteText(Num(i));
}

}  // namespace

// For 3 + j4 the magnitude is 5 and the direction 0.6, 0.8, so setting part M to 10 later gives 6
// + j8.
void TakeDirection(FaultTrap& trap, float re, float im, RegisterDirection& d) {
  float angle = 0;
  calc::ToPolar(trap, re, im, d.magnitude, angle);
  // Avoids dividing by zero; the magnitude has already become 0 here, only the direction is left
  // alone.
  if (d.magnitude == 0) return;
  trap.Store(d.ux, Divide(re, d.magnitude));
  trap.Store(d.uy, Divide(im, d.magnitude));
}

void SetThroughPart(FaultTrap& trap, float& re, float& im, char part, float v,
                    const RegisterDirection& d) {
  switch (part) {
    case 'R':
      re = v;
      break;
    case 'I':
      im = v;
      break;
    case 'M':
      trap.Store(re, v * d.ux);
      trap.Store(im, v * d.uy);
      break;
    // Uses the magnitude recorded before the sweep, not the register's present one, so rounding
    // does not build up from point to point.
    case 'A': {
      const float angle = v * kGraphDegree;
      trap.Store(re, std::cos(angle) * d.magnitude);
      trap.Store(im, std::sin(angle) * d.magnitude);
      break;
    }
    default:
      break;
  }
}

void TakePart(FaultTrap& trap, float re, float im, char part, float& target) {
  if (part == 'R') {
    target = re;
  } else if (part == 'I') {
    target = im;
  } else if (part == 'M' || part == 'A') {
    // Both start from the old target, so a part that ToPolar leaves unwritten puts the old value
    // back.
    float magnitude = target, angle = target;
    calc::ToPolar(trap, re, im, magnitude, angle);
    target = part == 'M' ? magnitude : angle;
  }
}

void ToCommonLog(FaultTrap& trap, float& v) {
  // Written as a negation so that NaN, which fails every ordering test, is refused too.
  if (!(v > 0)) {
    trap.Raise(kIllegalFunctionCall);
    return;
  }
  v = std::log(v) / std::log(10.0f);
}

bool SweepParameters(Console& console, Session& session, const ParameterSweep& sweep,
                     RegisterDirection& independent, RegisterDirection& parameter,
                     calc::Complex& result, PlotData& data, int& steps) {
  calc::RegisterFile& regs = session.registers;
  FaultTrap& trap = session.faults;
  auto caught = [&](auto step) { calc::Caught(console, session, step); };
  caught([&] { FillSweepValues(data, sweep.minimum, sweep.maximum, trap); });
  const int iv = sweep.independent, pv = sweep.parameter, xv = sweep.x_register;
  caught([&] { TakeDirection(trap, regs.re[iv], regs.im[iv], independent); });
  caught([&] { TakeDirection(trap, regs.re[pv], regs.im[pv], parameter); });
  // Counted once, since the tokens stay the same for every evaluation.
  const int brackets = calc::CountOpenBrackets(sweep.tokens);

  for (int k = 1; k <= sweep.count; ++k) {
    caught([&] {
      SetThroughPart(trap, regs.re[pv], regs.im[pv], sweep.parameter_part, sweep.values[k - 1],
                     parameter);
    });
    bool stopped = false;
    ForEachComputedPoint(data.point_step, [&](int i) {
      // A return leaves only this lambda, so the remaining points are still visited but do
      // nothing.
      if (stopped) return;
      float& x = data.X(k, i);
      float& y = data.Y(k, i);
      const float v = data.sweep[i];
      caught([&] {
        SetThroughPart(trap, regs.re[iv], regs.im[iv], sweep.independent_part, v, independent);
      });
      // With the independent register on the x-axis, x is the swept value itself and x_part is not
      // consulted; otherwise x comes from the result below.
      if (xv == iv) x = v;
      caught([&] { calc::EvaluateExpression(regs, sweep.tokens, result, steps, brackets, trap); });
      caught([&] { TakePart(trap, result.re, result.im, sweep.y_part, y); });
      if (xv != iv) caught([&] { TakePart(trap, result.re, result.im, sweep.x_part, x); });
      if (sweep.log_x) caught([&] { ToCommonLog(trap, x); });
      if (sweep.log_y) caught([&] { ToCommonLog(trap, y); });
      if (i == kLastPoint) return;  // a failure here only skips its step
      ShowProgress(console, k, y, i);
      if (trap.code() != kNoFailure) {
        StatusLine(console, " Press any key to continue... ", session.calc.foreground,
                   session.calc.background, std::string(1, static_cast<char>(session.calc.fill)));
        WaitAnyKey(console);
        trap.Clear();
        stopped = true;
      }
    });
    if (stopped) return false;
  }
  return true;
}

}  // namespace tarnex::graph
