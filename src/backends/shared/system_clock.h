// The clock and the program's own place on this system, for the back ends that run for real.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"

namespace tarnex {

LocalTime LocalNow();
int64_t MonotonicNowMs();
void SleepMs(int duration_ms);
// The installed data directories beside the running executable.
std::vector<std::string> ProgramDataDirectories();

}  // namespace tarnex
