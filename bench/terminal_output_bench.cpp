// What the terminal back end costs, measured on the real programs in a pseudo-terminal:
// bytes sent for the first screen, for a full repaint and for a one-cell change, the time
// from start to the first painted screen, and the CPU used while waiting at a key prompt.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include "pty_program.h"

namespace {

using bench::NowNs;
using bench::PtyProgram;

constexpr int kQuietMs = 300;  // no output for this long: the screen is painted
constexpr int kIdleSeconds = 60;  // the main menu wakes once a minute: a whole minute at least

// The first screen, then a full repaint (as after a resize) each iteration.
void BM_FullRepaintBytes(benchmark::State& state, const char* program) {
  PtyProgram p(program);
  if (!p.ok()) return state.SkipWithError("cannot start the program");
  size_t first = p.Drain(kQuietMs);
  size_t repaint = 0;
  for (auto _ : state) {
    kill(p.pid(), SIGWINCH);
    repaint = p.Drain(kQuietMs);
  }
  state.counters["first_screen_bytes"] = static_cast<double>(first);
  state.counters["repaint_bytes"] = static_cast<double>(repaint);
}
BENCHMARK_CAPTURE(BM_FullRepaintBytes, probe, "tarnex-term-probe")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRepaintBytes, tarnex, "tarnex")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The probe's "c" key changes exactly one cell.
void BM_OneCellChangeBytes(benchmark::State& state) {
  PtyProgram p("tarnex-term-probe");
  if (!p.ok()) return state.SkipWithError("cannot start the program");
  p.Drain(kQuietMs);
  size_t bytes = 0;
  for (auto _ : state) {
    p.Type("c");
    bytes = p.Drain(kQuietMs);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneCellChangeBytes)->Iterations(5)->Unit(benchmark::kMillisecond);

// From fork to the last byte of the first painted screen.
void BM_StartToFirstScreen(benchmark::State& state) {
  for (auto _ : state) {
    PtyProgram p("tarnex");
    if (!p.ok()) return state.SkipWithError("cannot start tarnex");
    p.Drain(kQuietMs);
    state.SetIterationTime(static_cast<double>(p.last_output_ns() - p.started_ns()) / 1e9);
  }
}
BENCHMARK(BM_StartToFirstScreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// CPU used while the program sits at its key prompt (tarnex: the main menu with its
// clock; the probe: a plain key wait).
void BM_IdleCpu(benchmark::State& state, const char* program) {
  double percent = 0;
  for (auto _ : state) {
    PtyProgram p(program);
    if (!p.ok()) return state.SkipWithError("cannot start the program");
    p.Drain(1000);
    long before = p.CpuTicks();
    int64_t start = NowNs();
    while (NowNs() - start < int64_t{kIdleSeconds} * 1000000000) p.Drain(1000);
    double seconds = static_cast<double>(NowNs() - start) / 1e9;
    percent = 100.0 * static_cast<double>(p.CpuTicks() - before) /
              static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  }
  state.counters["cpu_percent"] = percent;
}
BENCHMARK_CAPTURE(BM_IdleCpu, tarnex, "tarnex")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleCpu, probe, "tarnex-term-probe")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
