// Random texts through the checker and the evaluator: whatever is typed, the evaluation
// ends within the step limit, stays inside its ring and never stores a non-finite value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calc/evaluator.h"
#include "calc/expression_check.h"
#include "console/cp437.h"

namespace tarnex::calc {
namespace {

const std::string kKeys = Cp437("123456789+-*/R()^=√πMESCTALG¢#");

RegisterFile RandomRegisters(std::mt19937& random) {
  // Zeros, ordinary values and values near the ends of single range, to provoke every fault.
  const float picks[] = {0, 1, -1, 2, 0.5f, -3, 90, 180, 1e-30f, 1e30f, -3e38f, 3e38f};
  std::uniform_int_distribution<int> pick(0, std::size(picks) - 1);
  RegisterFile registers;
  for (int n = 1; n < kRegisterSlots; ++n) {
    registers.re[n] = picks[pick(random)];
    registers.im[n] = picks[pick(random)];
  }
  return registers;
}

void ExpectSafeEnd(const Complex& result, int steps, const FaultTrap& trap,
                   const std::string& text) {
  EXPECT_GE(steps, 1) << Cp437ToUtf8(text);
  EXPECT_LE(steps, kStepLimit + 1) << Cp437ToUtf8(text);
  EXPECT_TRUE(std::isfinite(result.re) && std::isfinite(result.im)) << Cp437ToUtf8(text);
  const int code = trap.code();
  EXPECT_TRUE(code == 0 || code == 5 || code == 6 || code == 11) << code;
}

TEST(EvaluatorProperty, TypedTextsEndSafely) {
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> length(0, 70);
  std::uniform_int_distribution<size_t> key(0, kKeys.size() - 1);
  int accepted = 0;
  for (int round = 0; round < 30000; ++round) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += kKeys[key(random)];
    ExpressionCheck check = ExamineExpression(text);
    if (!check.accepted) continue;
    ++accepted;
    RegisterFile registers = RandomRegisters(random);
    FaultTrap trap;
    Complex result;
    int steps = -1;
    EvaluateExpression(registers, check.tokens, result, steps, CountOpenBrackets(check.tokens),
                       trap);
    ExpectSafeEnd(result, steps, trap, text);
  }
  EXPECT_GT(accepted, 1000);  // the generator really reaches the evaluator
}

TEST(EvaluatorProperty, UncheckedBytesAndWrongBracketCountsEndSafely) {
  std::mt19937 random(1913);
  std::uniform_int_distribution<int> length(0, 300);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> bracket_count(-2, 12);
  std::uniform_int_distribution<size_t> key(0, kKeys.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Half from the whole byte range, half from the keys with brackets made likely.
    const bool bytes = round % 2 == 0;
    for (int k = length(random); k > 0; --k)
      text += bytes ? static_cast<char>(byte(random)) : kKeys[key(random)];
    RegisterFile registers = RandomRegisters(random);
    FaultTrap trap;
    Complex result;
    int steps = -1;
    EvaluateExpression(registers, text, result, steps, bracket_count(random), trap);
    ExpectSafeEnd(result, steps, trap, text);
  }
}

// With only "+", "*" and brackets the five levels agree with ordinary precedence, so a
// recursive reference gives the same values, exactly, for small whole numbers.
class Generator {
 public:
  explicit Generator(std::mt19937& random) : random_(random) {}

  std::string Expression(int depth, int64_t& value) {
    std::string text = Term(depth, value);
    while (Chance(0.4) && text.size() < 20) {
      int64_t more;
      text += "+" + Term(depth, more);
      value += more;
    }
    return text;
  }

  int64_t registers[10] = {};

 private:
  std::string Term(int depth, int64_t& value) {
    std::string text = Factor(depth, value);
    while (Chance(0.35) && text.size() < 12) {
      int64_t more;
      text += "*" + Factor(depth, more);
      value *= more;
    }
    return text;
  }
  std::string Factor(int depth, int64_t& value) {
    if (depth > 0 && Chance(0.3)) return "(" + Expression(depth - 1, value) + ")";
    int n = std::uniform_int_distribution<int>(1, 9)(random_);
    value = registers[n];
    return std::string(1, static_cast<char>('0' + n));
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  std::mt19937& random_;
};

TEST(EvaluatorProperty, SumsAndProductsFollowOrdinaryPrecedence) {
  std::mt19937 random(2024);
  Generator generator(random);
  RegisterFile registers;
  for (int n = 1; n <= 9; ++n) {
    generator.registers[n] = n % 4;  // 1 2 3 0 1 2 3 0 1
    registers.re[n] = static_cast<float>(n % 4);
  }
  int compared = 0;
  for (int round = 0; round < 5000; ++round) {
    int64_t expected = 0;
    std::string text = generator.Expression(3, expected);
    if (text.size() > 65 || expected > (1 << 24)) continue;
    ExpressionCheck check = ExamineExpression(text);
    ASSERT_TRUE(check.accepted) << text;
    FaultTrap trap;
    Complex result{-1, -1};
    int steps = -1;
    EvaluateExpression(registers, check.tokens, result, steps, CountOpenBrackets(text), trap);
    ASSERT_LE(steps, 499) << text;
    // A lone register makes no reduction and leaves the result as it was.
    bool has_operator = text.find_first_of("+*") != std::string::npos;
    EXPECT_EQ(result.re, has_operator ? static_cast<float>(expected) : -1.0f) << text;
    ++compared;
  }
  EXPECT_GT(compared, 4000);
}

}  // namespace
}  // namespace tarnex::calc
