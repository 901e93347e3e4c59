// The evaluator's cost: one long expression, and a graph's sweep of 640 points.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/evaluator.h"
#include "calc/expression_check.h"

namespace tarnex::calc {
namespace {

// Registers 1 to 9 get distinct values, n/2 real and n/4 imaginary, so register 4 holds 2 + 1i.
RegisterFile BenchRegisters() {
  RegisterFile registers;
  for (int n = 1; n <= 9; ++n) {
    registers.re[n] = 0.5f * n;
    registers.im[n] = 0.25f * n;
  }
  return registers;
}

std::string Tokens(const std::string& text) { return ExamineExpression(text).tokens; }

void BM_Evaluate65CharactersWithBrackets(benchmark::State& state) {
  const std::string tokens =
      Tokens("(1+2*3)/(4+2)-(3-4)*(2+1)+S(1*M)+C(2*M)-(1+1)/(2*2)+(3^2)-4*3+M/2");
  // Tokenising and bracket counting happen once, before the timed loop, so the figure covers
  // EvaluateExpression alone; the count must come from these same tokens.
  const int brackets = CountOpenBrackets(tokens);
  RegisterFile registers = BenchRegisters();
  FaultTrap trap;
  for (auto _ : state) {
    Complex result;
    int steps = 0;
    EvaluateExpression(registers, tokens, result, steps, brackets, trap);
    // Keeps the compiler from discarding an evaluation whose result is otherwise unread.
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(steps);
  }
}
BENCHMARK(BM_Evaluate65CharactersWithBrackets);

// What a function graph does per plot: the swept value goes into register 1 before each point.
void BM_Sweep640Points(benchmark::State& state) {
  const std::string tokens = Tokens("R(1+2*5)*S(1*M)+AT(1/3)-LG(1*1+4)");
  const int brackets = CountOpenBrackets(tokens);
  RegisterFile registers = BenchRegisters();
  FaultTrap trap;
  for (auto _ : state) {
    for (int point = 0; point < 640; ++point) {
      // The real part runs from 0.01 at point 0 to 31.96 at point 639; the imaginary part stays
      // 0.25 throughout.
      registers.re[1] = 0.01f + point * 0.05f;
      Complex result;
      int steps = 0;
      EvaluateExpression(registers, tokens, result, steps, brackets, trap);
      benchmark::DoNotOptimize(result);
    }
  }
  // One iteration is 640 evaluations, so the reported rate is points per second; keep this factor
  // equal to the loop bound.
  state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_Sweep640Points);

}  // namespace
}  // namespace tarnex::calc

BENCHMARK_MAIN();
