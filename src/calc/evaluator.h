// The expression evaluator: rewrites the tokenised text in place, three tokens at a time,
// innermost bracket group first and, within a group, by a fixed operator order. The
// rewriting itself decides what an expression means, so it is kept exactly.
#pragma once
#include <array>
#include <string_view>

#include "session/register_file.h"
#include "console/faults.h"

namespace tarnex::calc {

// Window steps after which an expression counts as not reducible; the step count then
// ends above this.
constexpr int kStepLimit = 500;
// Longest tokenised text the evaluator works on (the editor allows 65 characters); a longer
// one is refused as not reducible.
constexpr int kMaxExpressionTokens = 255;

// Evaluates `tokens` over register slots 1..10 of `re` / `im` (read only). Every reduction
// writes `result`; with no operator in the text it keeps what the caller left there.
// `step_count` above 499 means a syntax error. `bracket_count` is the number of "(" in the
// text. Numeric failures are recorded in `trap` and the evaluation goes on.
void EvaluateExpression(const std::array<float, kRegisterSlots>& re,
                        const std::array<float, kRegisterSlots>& im, std::string_view tokens,
                        Complex& result, int& step_count, int bracket_count, FaultTrap& trap);

inline void EvaluateExpression(const RegisterFile& registers, std::string_view tokens,
                               Complex& result, int& step_count, int bracket_count,
                               FaultTrap& trap) {
  EvaluateExpression(registers.re, registers.im, tokens, result, step_count, bracket_count, trap);
}

}  // namespace tarnex::calc
