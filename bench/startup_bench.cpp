// What starting tarnex costs, on the real program in a pseudo-terminal of 80x25: the time
// from fork to the painted main menu when the terminal answers the start-up queries at once
// and when it answers nothing, the shared libraries loaded and the memory resident at the
// main menu, and the wall time of `tarnex --help`. TARNEX_BUILD_DIR names another build to
// measure (an older one, for a before-and-after).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <string>

#include "pty_program.h"

extern char** environ;

namespace {

using bench::Answers;
using bench::NowNs;
using bench::PtyProgram;

constexpr char kMainMenu[] = "letter/number";  // row 25 of the main menu, painted last
constexpr int kWaitMs = 5000;

void BM_StartToMainMenu(benchmark::State& state, Answers answers) {
  for (auto _ : state) {
    PtyProgram p("tarnex", answers);
    if (!p.ok() || !p.WaitFor(kMainMenu, kWaitMs)) return state.SkipWithError("no main menu");
    state.SetIterationTime(static_cast<double>(p.found_ns() - p.started_ns()) / 1e9);
  }
}
BENCHMARK_CAPTURE(BM_StartToMainMenu, terminal_answers, Answers::kAtOnce)
    ->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToMainMenu, terminal_silent, Answers::kNever)
    ->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Shared objects mapped and resident memory, at the main menu.
void BM_FootprintAtMainMenu(benchmark::State& state) {
  double libraries = 0, rss_kb = 0;
  for (auto _ : state) {
    PtyProgram p("tarnex");
    if (!p.ok() || !p.WaitFor(kMainMenu, kWaitMs)) return state.SkipWithError("no main menu");
    p.Drain(200);
    std::ifstream maps("/proc/" + std::to_string(p.pid()) + "/maps");
    std::set<std::string> objects;
    for (std::string line; std::getline(maps, line);) {
      size_t slash = line.find('/');
      if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
        objects.insert(line.substr(slash));
    }
    libraries = static_cast<double>(objects.size());
    std::ifstream status("/proc/" + std::to_string(p.pid()) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmRSS:", 0) == 0) rss_kb = std::stod(line.substr(6));
  }
  state.counters["shared_objects"] = libraries;  // the dynamic loader included
  state.counters["rss_MB"] = rss_kb / 1024;
}
BENCHMARK(BM_FootprintAtMainMenu)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HelpWallTime(benchmark::State& state) {
  std::string path = bench::ProgramPath("tarnex");
  char* argv[] = {path.data(), const_cast<char*>("--help"), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    int64_t start = NowNs();
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv, environ) != 0)
      return state.SkipWithError("cannot start tarnex");
    int status = 0;
    waitpid(pid, &status, 0);
    state.SetIterationTime(static_cast<double>(NowNs() - start) / 1e9);
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_HelpWallTime)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
