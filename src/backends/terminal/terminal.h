// The terminal back end of `tarnex`: ncursesw output and key decoding.
#pragma once
#include <memory>
#include <string>

#include "console/backend.h"

namespace tarnex {

// Takes over the terminal (restored when the back end is destroyed, on a signal or a crash).
// Returns nothing and sets `error` when standard input or output is no terminal.
std::unique_ptr<Backend> OpenTerminalBackend(std::string* error);

}  // namespace tarnex
