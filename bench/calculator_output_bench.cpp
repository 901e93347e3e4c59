// What the calculator costs the terminal: bytes sent for one character typed into the
// expression editor, and for one eValuate (Enter on an edited expression, the result row,
// the summary line and the editor ready again), measured on the real tarnex in a
// pseudo-terminal.
#include <benchmark/benchmark.h>

#include <string>

#include "pty_program.h"

namespace {

using bench::PtyProgram;

constexpr int kQuietMs = 300;  // no output for this long: the screen is painted
constexpr char kCtrlU = 21;    // Ctrl+Backspace's alternate: empties the line

// tarnex started, CALC Run Program, eValuate: the editor waits on an empty line.
bool OpenEditor(PtyProgram& p) {
  if (!p.ok()) return false;
  p.Drain(kQuietMs);
  p.Type("1");
  p.Drain(kQuietMs);
  p.Type("v");
  p.Drain(kQuietMs);
  return true;
}

void BM_TypedCharacterBytes(benchmark::State& state) {
  PtyProgram p("tarnex");
  if (!OpenEditor(p)) return state.SkipWithError("cannot start tarnex");
  size_t total = 0, typed = 0, on_line = 0;
  for (auto _ : state) {
    if (on_line == 60) {  // the line holds 65: start it again, uncounted
      p.Type(std::string(1, kCtrlU));
      p.Drain(kQuietMs);
      on_line = 0;
    }
    p.Type(on_line % 2 == 0 ? "1" : "+");
    total += p.Drain(kQuietMs);
    ++typed;
    ++on_line;
  }
  state.counters["bytes_per_character"] = static_cast<double>(total) / static_cast<double>(typed);
}
BENCHMARK(BM_TypedCharacterBytes)->Iterations(80)->Unit(benchmark::kMillisecond);

// Two expressions in turn, so that register 9 and the summary line change every time.
void BM_EvaluateBytes(benchmark::State& state) {
  PtyProgram p("tarnex");
  if (!OpenEditor(p)) return state.SkipWithError("cannot start tarnex");
  const char* expressions[] = {"9=#1+#2", "9=#2*#3"};
  size_t total = 0, count = 0;
  for (auto _ : state) {
    p.Type(std::string(1, kCtrlU) + expressions[count % 2]);
    p.Drain(kQuietMs);
    p.Type("\r");
    total += p.Drain(kQuietMs);
    ++count;
  }
  state.counters["bytes_per_evaluate"] = static_cast<double>(total) / static_cast<double>(count);
}
BENCHMARK(BM_EvaluateBytes)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
