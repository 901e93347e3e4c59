// What must not outlive the program however it ends: the child program it is waiting for
// and the temporary directory made for that child. Kept in fixed storage so that a signal
// handler can undo both with async-signal-safe calls only.
#pragma once
#include <sys/types.h>

#include <string>

namespace tarnex {

// The child now running (0: none).
void SetRunningChild(pid_t pid);
// A directory of our own to remove with its files when the program ends (empty: none).
// Paths longer than the fixed storage are not kept.
void SetTemporaryDirectory(const std::string& path);

// Hangs up `pid` and its process group, should it lead one (a spooler and what it started, a
// desktop terminal, a job-control shell), continues them should they be stopped, and kills
// what is left of them after the grace time. Async-signal-safe.
void HangUpChild(pid_t pid);

// HangUpChild for the running child and removes the temporary directory. Async-signal-safe;
// does nothing when neither is set.
void CleanUpForExit();

}  // namespace tarnex
