// Shell To Dos: the user's own interactive shell on the restored terminal, set up so that
// typing EXIT (as the screen says) ends it as well as exit.
#pragma once
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"

namespace tarnex {

// Runs $SHELL (else /bin/sh) and returns when it ends; the program's data is untouched.
void ShellToSystem(Console& console);

// The request that starts `shell_path` interactively with EXIT defined, writing the start-up
// files it needs into the existing directory `setup_dir` (bash: --rcfile; sh, dash, ksh:
// ENV; zsh: ZDOTDIR; fish: an init command). `user_env` is the ENV value to keep sourcing.
// Other shells start as they are.
ProgramRequest InteractiveShellRequest(const std::string& shell_path, const std::string& setup_dir,
                                       const std::string& user_env);

// A new directory only we can use, under the first of `parents` (absolute paths) where one
// can be made; "" when none can.
std::string MakePrivateDirectory(const std::vector<std::string>& parents);

// Whether the request sets EXIT up, or the shell starts as it is (EXIT unknown to it).
bool ExitWorksIn(const ProgramRequest& request);

}  // namespace tarnex
