/*
 * Reads the wall clock, the monotonic clock and the executable's path from the system, and sleeps,
 * keeping nothing between calls.
 */
#include "backends/shared/system_clock.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "backends/shared/child_process.h"

namespace tarnex {

LocalTime LocalNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday,        local.tm_hour,
                   local.tm_min,         local.tm_sec,
                   static_cast<int>(now.tv_nsec / 1000000)};
}

int64_t MonotonicNowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

void SleepMs(int duration_ms) {
  if (duration_ms <= 0) return;
  timespec left{duration_ms / 1000, (duration_ms % 1000) * 1000000L};
  // A signal ends nanosleep early and leaves the unslept time in `left`, so the loop sleeps only
  // the remainder.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

std::vector<std::string> ProgramDataDirectories() {
  char path[4096];
  // readlink writes no terminating zero, so the string is built from the count.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return DataDirectoriesBeside(std::string(path, static_cast<size_t>(n)));
}

}  // namespace tarnex
