// The title of a window or page that shows the program: the system's name, and the
// program on the screen after it ("TARNEX 3.2 - RAZUZ").
#pragma once
#include <string>

namespace tarnex {

std::string ProgramTitle(const std::string& program_name);

}  // namespace tarnex
