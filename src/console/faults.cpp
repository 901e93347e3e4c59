/*
 * Does arithmetic that reports failures as numbers instead of letting infinities and NaNs spread.
 * The primitives test their operands before computing, and FaultTrap::Store checks the result
 * before it narrows it to single precision.
 */
#include "console/faults.h"

#include <cfloat>
#include <cmath>

namespace tarnex {

bool FitsSingle(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

Checked Divide(double a, double b) {
  if (b == 0) return {0, a == 0 ? kIllegalFunctionCall : kDivisionByZero};
  return {a / b, kNoFailure};
}

Checked SquareRoot(double x) {
  if (x < 0) return {0, kIllegalFunctionCall};
  return {std::sqrt(x), kNoFailure};
}

Checked NaturalLog(double x) {
  if (x <= 0) return {0, kIllegalFunctionCall};
  return {std::log(x), kNoFailure};
}

Checked Power(double base, double exponent) {
  // Tested before the base, so 0 to the power 0 is 1 and not a failure.
  if (exponent == 0) return {1, kNoFailure};
  if (base == 0) return exponent > 0 ? Checked{0, kNoFailure} : Checked{0, kIllegalFunctionCall};
  if (base < 0 && exponent != std::floor(exponent)) return {0, kIllegalFunctionCall};
  return {std::pow(base, exponent), kNoFailure};
}

bool FaultTrap::Store(float& target, Checked value) {
  if (value.failure != kNoFailure) {
    code_ = value.failure;
    return false;
  }
  // Must come before the range test: FitsSingle also rejects a NaN, which would then be recorded
  // as overflow, 6 instead of 5.
  if (std::isnan(value.value)) {
    code_ = kIllegalFunctionCall;
    return false;
  }
  if (!FitsSingle(value.value)) {
    code_ = kOverflow;
    return false;
  }
  target = static_cast<float>(value.value);
  return true;
}

}  // namespace tarnex
