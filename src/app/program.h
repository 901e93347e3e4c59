// What tarnex and tarnex-window share: the whole program on a back end, and files that
// belong to the program, found from where the running executable is.
#pragma once
#include <string>
#include <vector>

#include "console/backend.h"

namespace tarnex {

// Runs the program from the main menu to Quit on `backend`.
void RunWholeProgram(Backend& backend);

// The first of `relative` (paths from the running program's directory) that is an
// executable file; empty when none is.
std::string FindBesideProgram(const std::vector<std::string>& relative);

}  // namespace tarnex
