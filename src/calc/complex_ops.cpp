/*
 * Carries out the calculator's operators on complex values, with angles in degrees. ApplyOperator
 * chooses the operation by its symbol, computes in double and passes each part to the fault trap
 * to be stored as a float. Helpers that can fail return a Checked value, so that a failure reaches
 * the trap in place of a number. The four basic operations, the reciprocal, the conjugate and
 * assignment use both parts; powers, roots, logarithms, exponentials and trigonometry use the real
 * part only.
 */
#include "calc/complex_ops.h"

#include <cmath>

namespace tarnex::calc {
namespace {

// The program's own π for every degree conversion, deliberately short of full precision.
constexpr double kPi = 3.14159265;

double Radians(float deg) { return deg * kPi / 180.0; }
double Degrees(double rad) { return rad * 180.0 / kPi; }

// Functions of a real variable use only the real part of a and give a zero imaginary part.
void StoreReal(FaultTrap& trap, Complex& result, Checked value) {
  trap.Store(result.re, value);
  result.im = 0;
}

Checked ArcSine(double x) {
  if (x == -1) return {-90, kNoFailure};
  // This also holds for every x beyond 1 in size, so the root below never gets a zero or negative
  // argument.
  if (1 - std::fabs(x) < 1e-6) return {x > 0 ? 90.0 : -90.0, kNoFailure};
  return {Degrees(std::atan(x / std::sqrt(1 - x * x))), kNoFailure};
}

Checked ArcCosine(double x) {
  // Answered here because the quotient below divides by x.
  if (std::fabs(x) < 1e-6) return {90, kNoFailure};
  Checked root = SquareRoot(1 - x * x);
  if (root.failure != kNoFailure) return root;
  double sign = x > 0 ? 1 : -1;
  // The arctangent of a negative x is negative and needs 180 added: -0.5 gives 180 - 60 = 120,
  // while 0.5 gives 60.
  return {(1 - sign) * 90 + Degrees(std::atan(root.value / x)), kNoFailure};
}

Checked Log10(double x) {
  Checked ln = NaturalLog(x);
  if (ln.failure != kNoFailure) return ln;
  return {ln.value / std::log(10.0), kNoFailure};
}

}  // namespace

bool Modulus(FaultTrap& trap, Complex z, float& magnitude) {
  const double re = z.re, im = z.im;
  return trap.Store(magnitude, std::sqrt(re * re + im * im));
}

void ToPolar(FaultTrap& trap, float x, float y, float& magnitude, float& angle_deg) {
  double dx = x, dy = y;
  Modulus(trap, {x, y}, magnitude);
  double angle;
  if (std::fabs(x) >= 1e-36f) {
    angle = Degrees(std::atan(dy / dx));
    // The arctangent covers only -90 to 90, so the left half-plane is moved: (-1, 1) gives -45 +
    // 180 = 135, (-1, -1) gives 45 - 180 = -135, and (-1, 0) gives 180.
    if (angle == 0 && x < 0) angle = 180;
    if (x < 0 && y > 0) angle += 180;
    if (x < 0 && y < 0) angle -= 180;
  } else {
    angle = y > 0 ? 90 : -90;
    if (x == 0 && y == 0) angle = 0;
  }
  trap.Store(angle_deg, angle);
}

void Reciprocal(FaultTrap& trap, float x, float y, float& re, float& im) {
  // Squared in double, since the square of a large float would overflow a float. For 3+4i d is 25,
  // giving 0.12 and -0.16.
  double d = static_cast<double>(x) * x + static_cast<double>(y) * y;
  trap.Store(re, Divide(x, d));
  trap.Store(im, Divide(-static_cast<double>(y), d));
}

// `a` and `b` are copies, so `result` may be the register either came from: storing the real part
// does not disturb the imaginary one.
void ApplyOperator(FaultTrap& trap, uint8_t symbol, Complex a, Complex b, Complex& result) {
  const double ar = a.re, ai = a.im, br = b.re, bi = b.im;
  switch (symbol) {
    case '+':
      trap.Store(result.re, ar + br);
      trap.Store(result.im, ai + bi);
      break;
    case '-':
      trap.Store(result.re, ar - br);
      trap.Store(result.im, ai - bi);
      break;
    case '*':
      trap.Store(result.re, ar * br - ai * bi);
      trap.Store(result.im, ar * bi + ai * br);
      break;
    case '/': {
      double d = br * br + bi * bi;
      if (d == 0) {
        // The numerators vanish with b, so the dividend decides: 0/0 or x/0.
        Checked fail{0, ar == 0 && ai == 0 ? kIllegalFunctionCall : kDivisionByZero};
        trap.Store(result.re, fail);
        trap.Store(result.im, fail);
      } else {
        // Multiplied out with the conjugate of b: (1+2i)/(3+4i) gives 11/25 = 0.44 and 2/25 =
        // 0.08.
        trap.Store(result.re, (ar * br + ai * bi) / d);
        trap.Store(result.im, (ai * br - ar * bi) / d);
      }
      break;
    }
    case 'R':
      Reciprocal(trap, a.re, a.im, result.re, result.im);
      break;
    case token::kConjugate:
      trap.Store(result.re, ar);
      trap.Store(result.im, -ai);
      break;
    case '=':
      // Assignment takes its value from b, where the other one-operand symbols take a.
      trap.Store(result.re, br);
      trap.Store(result.im, bi);
      break;
    case '^':
      StoreReal(trap, result, Power(ar, br));
      break;
    case token::kSquareRoot:
      StoreReal(trap, result, SquareRoot(ar));
      break;
    case 'E':
      StoreReal(trap, result, Checked{std::exp(ar), kNoFailure});
      break;
    case 'S': {
      double s = std::sin(Radians(a.re));
      // kPi falls short of π, so the sine of 180 comes out near 3.6e-9; values this small are made
      // zero.
      StoreReal(trap, result, Checked{std::fabs(s) < 1e-6 ? 0.0 : s, kNoFailure});
      break;
    }
    case 'C':
      StoreReal(trap, result, Checked{std::cos(Radians(a.re)), kNoFailure});
      break;
    case 'T': {
      // Only angles next to 180 and -180 are set to zero. At 90 the tangent is a large finite
      // number, about 5.6e8, and no failure is raised here.
      double t = std::fabs(std::fabs(ar) - 180) <= 1e-6 ? 0.0 : std::tan(Radians(a.re));
      StoreReal(trap, result, Checked{t, kNoFailure});
      break;
    }
    case token::kArcSine:
      StoreReal(trap, result, ArcSine(ar));
      break;
    case token::kArcCosine:
      StoreReal(trap, result, ArcCosine(ar));
      break;
    case token::kArcTangent:
      StoreReal(trap, result, Checked{Degrees(std::atan(ar)), kNoFailure});
      break;
    case 'L':
      StoreReal(trap, result, NaturalLog(ar));
      break;
    case token::kLog10:
      StoreReal(trap, result, Log10(ar));
      break;
    // An unknown symbol leaves `result` unchanged and records no failure.
    default:
      break;
  }
}

}  // namespace tarnex::calc
