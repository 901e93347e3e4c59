// Starting other programs for the terminal back end: always an argument vector, never a
// shell string; optional captured output, fed input and a time limit.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"

namespace tarnex {

struct ChildRun {
  int status = -1;         // exit status; 128 + signal when killed; -1 when it could not start
  bool timed_out = false;  // killed because the time limit ran out
  std::string output;      // standard output and error, when captured
};

// Runs the program and waits for it (timeout_ms < 0: as long as it takes). A captured
// program reads an empty standard input unless input is fed. With a time limit the
// program gets its own process group, which is killed as a whole when time runs out.
// Ctrl+C on the terminal reaches only the program while it runs.
ChildRun RunChild(const ProgramRequest& request, int timeout_ms = -1);

// Starts a program that shows itself elsewhere (a window of its own), in a process group of
// its own, and does not wait for it. Its process id, or -1 when it could not be started.
int StartChild(const ProgramRequest& request);
// The exit status of a child started so (128 + signal when killed) once it has ended;
// nothing while it runs.
std::optional<int> ChildEnded(int pid);

// Hands text to a print spooler (standard input, output swallowed): 0 when it took the
// job, 25 (device fault) when it cannot start or fails, 24 (time-out) when it does not
// finish within timeout_ms.
int SpoolText(const std::string& text, const std::vector<std::string>& spooler, int timeout_ms);

// Whether a print spooler can take a job now: 25 when the spooler program is not on PATH,
// or when `status_check` (a program such as "lpstat -r", skipped when it is missing) fails;
// 24 when the check does not answer within timeout_ms; otherwise 0.
int SpoolerStatus(const std::vector<std::string>& spooler,
                  const std::vector<std::string>& status_check, int timeout_ms);

// True when `name` is an executable file: a path, or a name found on PATH.
bool FindOnPath(const std::string& name);

// Where installed data files are looked for: the executable's directory and
// <that>/../share/tarnex.
std::vector<std::string> DataDirectoriesBeside(const std::string& executable_path);

}  // namespace tarnex
