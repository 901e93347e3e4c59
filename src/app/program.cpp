/*
 * Sets up the console and session for a full run of the main loop, and separately finds
 * executables relative to the running binary.
 */
#include "app/program.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "console/console.h"
#include "help/help_viewer.h"
#include "session/session.h"
#include "shell/main_loop.h"

namespace tarnex {

void RunWholeProgram(Backend& backend, const std::function<void(Session& session)>& starting) {
  auto console = std::make_unique<Console>(backend);
  InstallHelp(*console);
  auto session = std::make_unique<Session>();
  if (starting) starting(*session);
  RunMainLoop(*session, *console);
}

std::string FindBesideProgram(const std::vector<std::string>& relative) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  for (const std::string& name : relative) {
    // From /opt/bin/tarnex, "../lib/x" gives /opt/lib/x: ".." is folded as text, without following
    // links.
    std::filesystem::path candidate = (self.parent_path() / name).lexically_normal();
    // X_OK also holds for a directory that may be entered, hence the regular-file test.
    if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate, ec))
      return candidate.string();
  }
  return "";
}

}  // namespace tarnex
