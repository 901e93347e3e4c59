// A program of this build running on the slave side of an 80x25 pseudo-terminal, for the
// benchmarks that count what the terminal back end sends and the tests of what a terminal
// sees. The programs are looked for beside the benchmark's or test's directory (the build
// directory), or in $TARNEX_BUILD_DIR.
#pragma once
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

constexpr int kRows = 25;
constexpr int kColumns = 80;

inline int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

inline std::string ProgramPath(const std::string& name) {
  if (const char* dir = std::getenv("TARNEX_BUILD_DIR")) return std::string(dir) + "/" + name;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / name).string();
}

// How the terminal answers the program's start-up queries.
enum class Answers {
  kAtOnce,  // the device attributes of a plain VT220-class terminal, as soon as asked
  kNever,   // nothing: a serial line, `script`, some old emulators (or a test answering late)
};

// A program running on the slave side of a pseudo-terminal of 80x25.
class PtyProgram {
 public:
  explicit PtyProgram(const std::string& name, Answers answers = Answers::kAtOnce,
                      const std::vector<std::string>& args = {})
      : answers_(answers) {
    winsize ws{kRows, kColumns, 0, 0};
    std::string path = ProgramPath(name);
    std::vector<char*> argv = {path.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    started_ns_ = NowNs();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("TMUX");
      unsetenv("STY");
      execv(path.c_str(), argv.data());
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
    while (ssize_t n = ReadSome(quiet_ms)) {
      if (n < 0) break;
      total += static_cast<size_t>(n);
    }
    return total;
  }

  // Reads until what the program wrote since the last mark contains `text`, or timeout_ms
  // passes; whether it came. found_ns() tells when.
  bool WaitFor(std::string_view text, int timeout_ms) {
    const int64_t end = NowNs() + int64_t{timeout_ms} * 1000000;
    for (;;) {
      if (output_.find(text, mark_) != std::string::npos) return true;
      int64_t left_ms = (end - NowNs()) / 1000000;
      if (left_ms <= 0 || ReadSome(static_cast<int>(left_ms)) <= 0) return false;
    }
  }
  // What the program wrote since the last mark; Mark() starts a new part there.
  std::string SinceMark() const { return output_.substr(mark_); }
  void Mark() { mark_ = output_.size(); }
  int64_t found_ns() const { return last_output_ns_; }

  void Type(const std::string& keys) {
    ssize_t ignored = write(fd_, keys.data(), keys.size());
    (void)ignored;
  }

  // Tells the program the terminal now has this size, in cells and pixels (SIGWINCH).
  void Resize(int rows, int columns, int x_pixels, int y_pixels) {
    winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
               static_cast<unsigned short>(x_pixels), static_cast<unsigned short>(y_pixels)};
    ioctl(fd_, TIOCSWINSZ, &ws);
  }

  // Whether the program is still running (it has not ended, by a signal or otherwise).
  bool Running() { return waitpid(pid_, nullptr, WNOHANG) == 0; }

  // The most memory the program has held at once (VmHWM), in kilobytes; -1 when unknown.
  long PeakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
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
  // One read of what the program writes: the number of bytes, 0 when quiet for wait_ms,
  // -1 when it has ended.
  ssize_t ReadSome(int wait_ms) {
    char buffer[65536];
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return 0;
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return -1;
    last_output_ns_ = NowNs();
    std::string_view got(buffer, static_cast<size_t>(n));
    if (output_.size() < kKeptBytes) output_.append(got);
    // Answer the start-up device attributes request as a plain VT220-class terminal does.
    if (answers_ == Answers::kAtOnce && got.find("\x1b[c") != std::string_view::npos)
      Type("\x1b[?62;22c");
    return n;
  }

  static constexpr size_t kKeptBytes = 16 << 20;
  Answers answers_;
  std::string output_;
  size_t mark_ = 0;
  pid_t pid_ = -1;
  int fd_ = -1;
  int64_t started_ns_ = 0;
  int64_t last_output_ns_ = 0;
};

}  // namespace bench
