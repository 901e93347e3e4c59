// What the terminal back end costs, measured on the real programs in a pseudo-terminal:
// bytes sent for the first screen, for a full repaint and for a one-cell change, the time
// from start to the first painted screen, and the CPU used while waiting at a key prompt.
// The programs are looked for beside this benchmark's directory (the build directory), or
// in $TARNEX_BUILD_DIR.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kQuietMs = 300;  // no output for this long: the screen is painted
constexpr int kIdleSeconds = 15;

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

std::string ProgramPath(const std::string& name) {
  if (const char* dir = std::getenv("TARNEX_BUILD_DIR")) return std::string(dir) + "/" + name;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / name).string();
}

// A program running on the slave side of a pseudo-terminal of 80x25.
class PtyProgram {
 public:
  explicit PtyProgram(const std::string& name) {
    winsize ws{kRows, kColumns, 0, 0};
    std::string path = ProgramPath(name);
    started_ns_ = NowNs();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Drain(100);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return pid_ > 0 && fd_ >= 0; }
  pid_t pid() const { return pid_; }
  int64_t started_ns() const { return started_ns_; }
  int64_t last_output_ns() const { return last_output_ns_; }

  // Reads everything the program writes until it has been quiet for quiet_ms; the
  // number of bytes.
  size_t Drain(int quiet_ms) {
    size_t total = 0;
    char buffer[65536];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) return total;
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return total;  // the program has ended
      total += static_cast<size_t>(n);
      last_output_ns_ = NowNs();
      // Answer the start-up device attributes request as a plain VT220-class terminal does.
      if (std::string_view(buffer, static_cast<size_t>(n)).find("\x1b[c") != std::string_view::npos)
        Type("\x1b[?62;22c");
    }
  }

  void Type(const std::string& keys) {
    ssize_t ignored = write(fd_, keys.data(), keys.size());
    (void)ignored;
  }

  // User and system CPU time so far, in clock ticks.
  long CpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  int64_t started_ns_ = 0;
  int64_t last_output_ns_ = 0;
};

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
