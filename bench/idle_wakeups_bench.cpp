// How often the terminal program wakes while it waits for a key, counted as the times it
// went to sleep again (voluntary context switches, every thread) in a minute: at the
// expression editor, where nothing changes without a key (the goal is none), and at the main
// menu, whose clock changes once a minute.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pty_program.h"

namespace {

using bench::NowNs;
using bench::PtyProgram;

constexpr int kQuietMs = 500;
constexpr int kIdleSeconds = 60;

long VoluntarySwitches(pid_t pid) {
  long total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
  }
  return total;
}

void BM_IdleWakeUps(benchmark::State& state, const char* keys) {
  long wakeups = 0;
  for (auto _ : state) {
    PtyProgram p("tarnex");
    if (!p.ok()) return state.SkipWithError("cannot start tarnex");
    p.Drain(kQuietMs);
    for (const char* k = keys; *k; ++k) {  // one key at a time, each screen painted
      p.Type(std::string(1, *k));
      p.Drain(kQuietMs);
    }
    long before = VoluntarySwitches(p.pid());
    int64_t start = NowNs();
    size_t output = 0;
    while (NowNs() - start < int64_t{kIdleSeconds} * 1000000000) output += p.Drain(1000);
    wakeups = VoluntarySwitches(p.pid()) - before;
    state.counters["output_bytes"] = static_cast<double>(output);
  }
  state.counters["wakeups_per_minute"] = static_cast<double>(wakeups);
}
// The calculator ("c", Enter), then eValuate ("v"): the expression editor.
BENCHMARK_CAPTURE(BM_IdleWakeUps, expression_editor, "c\rv")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleWakeUps, main_menu, "")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
