// Runs a key script against the program on the headless back end.
#pragma once
#include <iosfwd>
#include <string>

namespace tarnex {

// Reads the script from `in`, runs it and writes the dumps it asks for to `out`.
// Returns 0 on success, 2 with `error` set when the script is malformed.
int RunScript(std::istream& in, std::ostream& out, std::string* error);

}  // namespace tarnex
