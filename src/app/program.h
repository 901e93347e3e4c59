// What tarnex and tarnex-window share: the whole program on a back end, and files that
// belong to the program, found from where the running executable is.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "session/session.h"

namespace tarnex {

// Runs the program from the main menu to Quit on `backend`; `starting` sees the run's
// session before the main menu (the page watches its values).
void RunWholeProgram(Backend& backend,
                     const std::function<void(Session& session)>& starting = nullptr);

// The first of `relative` (paths from the running program's directory) that is an
// executable file; empty when none is.
std::string FindBesideProgram(const std::vector<std::string>& relative);

}  // namespace tarnex
