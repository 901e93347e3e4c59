#include "calc/evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/expression_check.h"
#include "console/cp437.h"
#include "console/number_text.h"

namespace tarnex::calc {
namespace {

// Registers 1 = 8, 2 = 2, 3 = 3, 4 = 1, the others 0; the result starts at a value no
// evaluation produces, so an untouched result shows.
class EvaluatorTest : public ::testing::Test {
 protected:
  EvaluatorTest() {
    registers.re[1] = 8;
    registers.re[2] = 2;
    registers.re[3] = 3;
    registers.re[4] = 1;
  }

  // Checks and tokenises the typed text, then evaluates it.
  void Evaluate(const std::string& utf8) {
    ExpressionCheck check = ExamineExpression(Cp437(utf8));
    ASSERT_TRUE(check.accepted) << utf8 << ": " << Cp437ToUtf8(check.message);
    EvaluateExpression(registers, check.tokens, result, steps, CountOpenBrackets(check.tokens),
                       trap);
  }

  RegisterFile registers;
  Complex result{42, -7};
  int steps = -1;
  FaultTrap trap;
};

TEST_F(EvaluatorTest, GivesTheDocumentedValues) {
  struct Case {
    const char* text;
    const char* re;  // NumberText of the result
    const char* im;
    int steps;  // 0: not stated
  };
  const Case cases[] = {
      {"1+2", " 10", " 0", 1},
      {"1+2*3", " 14", " 0", 0},
      {"(1+2)*3", " 30", " 0", 4},
      {"((1+2))", " 10", " 0", 2},
      {"(1+2)", " 10", " 0", 2},
      // "/" binds tighter than "+" and "+" tighter than "-".
      {"1/2*2", " 2", " 0", 0},
      {"1-2+3", " 3", " 0", 0},
      {"1-2-3", " 3", " 0", 0},
      {"1^2^3", " 262144", " 0", 0},
      // The window wraps around the group after a reduction.
      {"1*2-3-4", " 14", " 0", 4},
      {"1-2*3-4", " 1", " 0", 9},
      {"1+2-3", " 7", " 0", 4},
      {"2*3/1", " .75", " 0", 4},
      {"5=1+2", " 10", " 0", 4},
      {"R(1+2)", " .1", " 0", 0},
      {"2R3", " .3333333", " 0", 0},  // the 2 is ignored
      {"π*M", " 31.41593", " 0", 1},
      {"#3*#4", " 12", " 0", 1},
      {"AS(4)+LG(1*M)", " 91.90309", " 0", 0},
      {"C(#9*M)", " 1.794897E-09", " 0", 0},
      {"¢(1+2*M)", " 28", " 0", 0},
      {"√(1*#2)", " 4", " 0", 0},
  };
  for (const Case& c : cases) {
    result = {42, -7};
    Evaluate(c.text);
    EXPECT_EQ(NumberText(result.re), c.re) << c.text;
    EXPECT_EQ(NumberText(result.im), c.im) << c.text;
    if (c.steps) {
      EXPECT_EQ(steps, c.steps) << c.text;
    }
    EXPECT_EQ(trap.code(), 0) << c.text;
  }
}

TEST_F(EvaluatorTest, SineOfABracketGroup) {
  Evaluate("S(2+3)");
  EXPECT_NEAR(result.re, 0.0871557f, 1e-7f);
  EXPECT_EQ(result.im, 0);
  EXPECT_EQ(steps, 4);
}

TEST_F(EvaluatorTest, ComplexRegistersKeepTheirImaginaryParts) {
  registers.im[2] = 1;  // 2 + j
  registers.re[5] = 0;
  registers.im[5] = 1;  // j
  Evaluate("2*5");
  EXPECT_EQ(result, (Complex{-1, 2}));
  Evaluate("R5");
  EXPECT_EQ(result, (Complex{0, -1}));
  Evaluate("2^3");  // a power uses the real parts only
  EXPECT_EQ(result, (Complex{8, 0}));
}

TEST_F(EvaluatorTest, TextWithoutOperatorsLeavesTheResult) {
  struct Case {
    const char* text;
    int steps;
  };
  for (const Case& c : {Case{"", 1}, Case{"1", 1}, Case{"(1)", 1}, Case{"((π))", 1}}) {
    result = {42, -7};
    Evaluate(c.text);
    EXPECT_EQ(result, (Complex{42, -7})) << c.text;
    EXPECT_EQ(steps, c.steps) << c.text;
  }
}

TEST_F(EvaluatorTest, IrreducibleTextsStopAfter501Steps) {
  for (const char* text : {"1*-2", "1+*2", "1+#+2", "(1*-2)", "S(1*-2)"}) {
    Evaluate(text);
    EXPECT_EQ(steps, kStepLimit + 1) << text;
  }
}

TEST_F(EvaluatorTest, NeverWritesTheRegisterFile) {
  RegisterFile before = registers;
  Evaluate("5=1+2*(3-4)");
  EXPECT_EQ(registers.re, before.re);
  EXPECT_EQ(registers.im, before.im);
}

TEST_F(EvaluatorTest, AFailingStepKeepsThePreviousValueAndGoesOn) {
  // 1/6 divides by register 6 = 0: the result keeps its previous value and the addition
  // still happens on top of it.
  result = {42, -7};
  Evaluate("1/6+2");
  EXPECT_EQ(trap.code(), 11);
  EXPECT_EQ(result, (Complex{44, -7}));

  trap.Clear();
  result = {0, 0};
  Evaluate("L6");
  EXPECT_EQ(trap.code(), 5);
  EXPECT_EQ(result, (Complex{0, 0}));

  trap.Clear();
  Evaluate("E(1*M*M)");  // e^100 is beyond single range
  EXPECT_EQ(trap.code(), 6);
  EXPECT_TRUE(std::isfinite(result.re));
}

TEST_F(EvaluatorTest, WrongBracketCountsAndStrayBracketsEndSafely) {
  struct Case {
    const char* text;
    int bracket_count;
  };
  const Case cases[] = {
      {"(1+2)", 0}, {"(1+2)", 5}, {"(1+2)", -1}, {")(", 1}, {"1)+(2", 1},
      {"()", 1},    {"(1+2", 1},  {"1+2)", 1},   {"((", 2}, {"S)(1", 1},
  };
  for (const Case& c : cases) {
    result = {42, -7};
    EvaluateExpression(registers, Cp437(c.text), result, steps, c.bracket_count, trap);
    EXPECT_GE(steps, 1) << c.text;
    EXPECT_LE(steps, kStepLimit + 1) << c.text;
  }
  // A closing bracket before any opening one cannot be reduced.
  EvaluateExpression(registers, ")(", result, steps, 1, trap);
  EXPECT_EQ(steps, kStepLimit + 1);
  EvaluateExpression(registers, "1)+(2", result, steps, 1, trap);
  EXPECT_EQ(steps, kStepLimit + 1);
}

TEST_F(EvaluatorTest, TextLongerThanTheMaximumIsRefused) {
  std::string text = "1";
  while (text.size() < kMaxExpressionTokens) text += "+2";
  EvaluateExpression(registers, text, result, steps, 0, trap);
  EXPECT_LE(steps, kStepLimit + 1);
  text += "+2";
  result = {42, -7};
  EvaluateExpression(registers, text, result, steps, 0, trap);
  EXPECT_EQ(steps, kStepLimit + 1);
  EXPECT_EQ(result, (Complex{42, -7}));
}

TEST_F(EvaluatorTest, SixtyFiveTokensWithBracketsEvaluate) {
  // 8 + 2 * 3 - ... a long but ordinary expression, checked against its own parts.
  const std::string text = "(1+2*3)/(4+2)-(3-4)*(2+1)+S(1*M)+C(2*M)-(1+1)/(2*2)+(3^2)-4*3+M/2";
  ASSERT_LE(text.size(), 65u);
  Evaluate(text);
  EXPECT_LT(steps, kStepLimit);
  EXPECT_EQ(trap.code(), 0);
  EXPECT_TRUE(std::isfinite(result.re));
}

}  // namespace
}  // namespace tarnex::calc

namespace tarnex::calc {
namespace {

TEST_F(EvaluatorTest, AnUnconvertedCharacterBeforeAValueIsANoOpReduction) {
  // "#" before a value fits the prefix window: it consumes a reduction and changes nothing,
  // so "1+#" stops with the "+" never applied.
  Evaluate("1+#");
  EXPECT_EQ(result, (Complex{42, -7}));
  EXPECT_LT(steps, kStepLimit);
}

}  // namespace
}  // namespace tarnex::calc
