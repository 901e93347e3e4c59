#include "backends/shared/exit_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace tarnex {
namespace {

volatile sig_atomic_t g_child = 0;
char g_directory[4096] = {};
volatile sig_atomic_t g_have_directory = 0;

// The layout getdents64 fills in.
struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// Removes the files directly inside the directory, then the directory.
void RemoveDirectory(const char* path) {
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    for (;;) {
      long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        auto* entry = reinterpret_cast<LinuxDirent64*>(buffer + at);
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(fd, name, 0);
        at += entry->d_reclen;
      }
    }
    close(fd);
  }
  rmdir(path);
}

constexpr int kGraceWaits = 200;  // 10 ms each: two seconds to end after a hang-up
constexpr int kGroupWaits = 10;   // and what the child started, once it has ended

void SignalGroupAndChild(pid_t pid, int sig) {
  kill(-pid, sig);  // no such group when the child does not lead one: then only itself
  kill(pid, sig);
}

bool HasGroup(pid_t pid) { return kill(-pid, 0) == 0; }

// Whether the child has ended, without reaping it: its status stays for whoever waits.
bool Ended(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
    return info.si_pid == pid;
  return kill(pid, 0) != 0;  // not our child to wait for
}

void Tick() {
  const timespec tick{0, 10 * 1000 * 1000};
  nanosleep(&tick, nullptr);
}

}  // namespace

void HangUpChild(pid_t pid) {
  if (pid <= 0) return;
  SignalGroupAndChild(pid, SIGHUP);
  SignalGroupAndChild(pid, SIGCONT);  // a stopped process takes its hang-up only once continued
  int k = 0;
  while (k < kGraceWaits && !Ended(pid)) ++k, Tick();
  // An ended leader stays in its group until it is reaped, so the rest of the group cannot
  // be told apart: it gets a little more time, then whatever is left is killed.
  if (k < kGraceWaits && !HasGroup(pid)) return;
  for (int j = 0; k < kGraceWaits && j < kGroupWaits; ++j) Tick();
  SignalGroupAndChild(pid, SIGKILL);
}

void SetRunningChild(pid_t pid) { g_child = static_cast<sig_atomic_t>(pid); }

void SetTemporaryDirectory(const std::string& path) {
  g_have_directory = 0;
  if (path.empty() || path.size() >= sizeof g_directory) return;
  std::memcpy(g_directory, path.c_str(), path.size() + 1);
  g_have_directory = 1;
}

void CleanUpForExit() {
  if (pid_t child = g_child; child > 0) {
    g_child = 0;
    HangUpChild(child);
  }
  if (g_have_directory) {
    g_have_directory = 0;
    RemoveDirectory(g_directory);
  }
}

}  // namespace tarnex
