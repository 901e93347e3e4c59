#include "backends/shared/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "backends/shared/exit_cleanup.h"

extern char** environ;

namespace tarnex {
namespace {

constexpr int kFailedStatus = -1;
constexpr int kDeviceTimeOut = 24;
constexpr int kDeviceFault = 25;
constexpr int kTickMs = 20;          // how often a timed or piped run looks whether the child ended
constexpr int kReadsAfterEnd = 256;  // output still read once the child has ended

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The parent ignores the terminal's interrupt keys and broken pipes while a child runs,
// as system() does; the old dispositions come back afterwards.
class IgnoredSignals {
 public:
  IgnoredSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &ignore, &saved_[i]);
  }
  ~IgnoredSignals() {
    for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  // In the child before exec: ignored dispositions would survive the exec.
  static void DefaultInChild() {
    for (int sig : kSignals) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
  }

 private:
  static constexpr int kCount = 3;
  static constexpr int kSignals[kCount] = {SIGINT, SIGQUIT, SIGPIPE};
  struct sigaction saved_[kCount] {};
};

// The environment with the extra "NAME=value" entries replacing or joining the current ones.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra)
      if (x.substr(0, x.find('=')) == name) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kFailedStatus;
}

// Waits for the end, never for good: a child that stops (a shell's "suspend", a stop
// signal) is continued, since nobody else could continue it while we wait.
void WaitBlocking(pid_t pid, int* wait_status) {
  for (;;) {
    pid_t got = waitpid(pid, wait_status, WUNTRACED);
    if (got < 0 && errno == EINTR) continue;
    if (got == pid && WIFSTOPPED(*wait_status)) {
      kill(pid, SIGCONT);
      continue;
    }
    return;
  }
}

}  // namespace

ChildRun RunChild(const ProgramRequest& request, int timeout_ms) {
  ChildRun run;
  if (request.argv.empty() || request.argv[0].empty()) return run;
  const bool timed = timeout_ms >= 0;
  std::vector<std::string> args = request.argv;
  std::vector<std::string> env = ChildEnvironment(request.extra_env);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, exec_error[2] = {-1, -1};
  auto close_all = [&] {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1], &exec_error[0], &exec_error[1]}) CloseFd(*fd);
  };
  if (pipe2(exec_error, O_CLOEXEC) != 0 || (request.feed_input && pipe2(in, O_CLOEXEC) != 0) ||
      (request.capture_output && pipe2(out, O_CLOEXEC) != 0)) {
    close_all();
    return run;
  }

  SetTemporaryDirectory(request.temporary_directory);
  IgnoredSignals ignored;
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    SetTemporaryDirectory("");
    close_all();
    return run;
  }
  if (pid == 0) {
    IgnoredSignals::DefaultInChild();
    // Even if we are killed outright, the child is hung up rather than left running.
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (getppid() != parent) _exit(127);
    if (timed) setpgid(0, 0);
    if (request.feed_input) {
      dup2(in[0], STDIN_FILENO);
    } else if (request.capture_output) {
      int null_fd = open("/dev/null", O_RDONLY);
      if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
    }
    if (request.capture_output) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
    }
    execvpe(argv[0], argv.data(), envp.data());
    int error = errno;
    ssize_t ignored_result = write(exec_error[1], &error, sizeof error);
    (void)ignored_result;
    _exit(127);
  }
  if (timed) setpgid(pid, pid);  // also here, so the kill below cannot miss the group
  SetRunningChild(pid);
  struct Reaped {
    ~Reaped() {
      SetRunningChild(0);
      CleanUpForExit();  // its temporary directory, now that it has ended
    }
  } reaped_guard;
  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(exec_error[1]);

  int error = 0;
  ssize_t got;
  while ((got = read(exec_error[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  CloseFd(exec_error[0]);
  int wait_status = 0;
  if (got > 0) {  // exec failed: the program does not exist or cannot run
    WaitBlocking(pid, &wait_status);
    close_all();
    return run;
  }

  if (!timed && in[1] < 0 && out[0] < 0) {
    WaitBlocking(pid, &wait_status);
    run.status = StatusOf(wait_status);
    return run;
  }

  if (in[1] >= 0) fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  if (in[1] >= 0 && request.standard_input.empty()) CloseFd(in[1]);
  size_t written = 0;
  const int64_t deadline = timed ? NowMs() + timeout_ms : 0;
  bool reaped = false;
  int reads_after_end = 0;
  for (;;) {
    if (!reaped && waitpid(pid, &wait_status, WNOHANG | WUNTRACED) == pid) {
      if (WIFSTOPPED(wait_status))
        kill(pid, SIGCONT);  // as in WaitBlocking
      else
        reaped = true;
    }
    if (timed && !reaped && NowMs() >= deadline) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      WaitBlocking(pid, &wait_status);
      run.timed_out = true;
      break;
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (out[0] >= 0) fds[n++] = pollfd{out[0], POLLIN, 0};
    if (in[1] >= 0 && !reaped) fds[n++] = pollfd{in[1], POLLOUT, 0};
    // Once the child has ended only what it already wrote is read: a grandchild that
    // keeps the pipe open must not hold us.
    if (reaped && (n == 0 || ++reads_after_end > kReadsAfterEnd)) break;
    if (n == 0 && !timed) {  // nothing left to pass along: just wait for the end
      WaitBlocking(pid, &wait_status);
      break;
    }
    int wait_ms = reaped ? 0 : kTickMs;
    if (timed) wait_ms = static_cast<int>(std::min<int64_t>(wait_ms, deadline - NowMs()));
    int ready = poll(fds, n, std::max(wait_ms, 0));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      if (reaped) break;
      continue;
    }
    for (nfds_t k = 0; k < n; ++k) {
      if (fds[k].fd == out[0] && (fds[k].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[4096];
        ssize_t r = read(out[0], buffer, sizeof buffer);
        if (r > 0)
          run.output.append(buffer, static_cast<size_t>(r));
        else if (r == 0 || errno != EINTR)
          CloseFd(out[0]);
      } else if (fds[k].fd == in[1] && fds[k].revents) {
        const std::string& text = request.standard_input;
        ssize_t w = write(in[1], text.data() + written, text.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == text.size())
          CloseFd(in[1]);  // all of it sent, or the child stopped reading
      }
    }
  }
  close_all();
  run.status = StatusOf(wait_status);
  return run;
}

int StartChild(const ProgramRequest& request) {
  if (request.argv.empty() || request.argv[0].empty()) return kFailedStatus;
  std::vector<std::string> args = request.argv;
  std::vector<std::string> env = ChildEnvironment(request.extra_env);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  // A process group of its own, so that a hang-up reaches what it starts as well.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  int error = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  return error == 0 ? pid : kFailedStatus;
}

std::optional<int> ChildEnded(int pid) {
  int wait_status = 0;
  pid_t got;
  while ((got = waitpid(pid, &wait_status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return std::nullopt;
  return got == pid ? StatusOf(wait_status) : kFailedStatus;
}

int SpoolText(const std::string& text, const std::vector<std::string>& spooler, int timeout_ms) {
  ProgramRequest request;
  request.argv = spooler;
  request.capture_output = true;  // the spooler's "request id is ..." must not hit the screen
  request.feed_input = true;
  request.standard_input = text;
  ChildRun run = RunChild(request, timeout_ms);
  if (run.timed_out) return kDeviceTimeOut;
  return run.status == 0 ? 0 : kDeviceFault;
}

int SpoolerStatus(const std::vector<std::string>& spooler,
                  const std::vector<std::string>& status_check, int timeout_ms) {
  if (spooler.empty() || !FindOnPath(spooler[0])) return kDeviceFault;
  if (status_check.empty() || !FindOnPath(status_check[0])) return 0;
  ProgramRequest request;
  request.argv = status_check;
  request.capture_output = true;
  ChildRun run = RunChild(request, timeout_ms);
  if (run.timed_out) return kDeviceTimeOut;
  return run.status == 0 ? 0 : kDeviceFault;
}

bool FindOnPath(const std::string& name) {
  auto executable = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
  };
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos) return executable(name);
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (executable((dir.empty() ? "." : dir) + "/" + name)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::vector<std::string> DataDirectoriesBeside(const std::string& executable_path) {
  if (executable_path.empty()) return {};
  std::filesystem::path dir = std::filesystem::path(executable_path).parent_path();
  return {dir.string(), (dir / ".." / "share" / "tarnex").lexically_normal().string()};
}

}  // namespace tarnex
