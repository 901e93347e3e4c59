// tarnex-script's problem-set commands: a set made from the program's files in a directory
// (a set file and its link), and a set (file or link) unpacked into a directory.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace tarnex {

// The set compressed as the page compresses it (raw deflate) and back; Inflate stops past
// `max_bytes` and is false then, or for data that is no raw deflate stream.
std::string Deflate(const std::string& bytes);
bool Inflate(const std::string& compressed, size_t max_bytes, std::string& bytes);

// `args` are the words after the command's name. Returns the exit status (0, 1 when the set
// is refused or a file cannot be read or written, 2 for a wrong command line); results go to
// `out`, complaints to `err`.
int MakeSetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int UnpackSetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tarnex
