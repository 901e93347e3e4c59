#include "shell/interactive_shell.h"

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "console/cp437.h"
#include "console/files.h"
#include "shell/commands.h"
#include "shell/text_pages.h"

namespace tarnex {
namespace {

constexpr char kNotice[] = "Enter EXIT To Return To TARNEX";
// A shell that ends sooner than this after its start did not start as a shell for the user.
constexpr int64_t kAtOnceMs = 250;

// The notice again on the restored terminal, where the program's own screen is not shown.
const std::string kEchoNotice = std::string("echo '") + kNotice + "'\n";

}  // namespace

ProgramRequest InteractiveShellRequest(const std::string& shell_path, const std::string& setup_dir,
                                       const std::string& user_env) {
  ProgramRequest request;
  request.argv = {shell_path};
  std::string name = std::filesystem::path(shell_path).filename().string();
  if (!name.empty() && name[0] == '-') name.erase(0, 1);  // a login shell's name

  if (name == "bash" || name == "rbash") {  // rbash reads its start-up file before its limits
    const std::string rc = setup_dir + "/bashrc";
    if (WriteWholeFile(rc, "if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\nalias EXIT=exit\n" + kEchoNotice))
      request.argv = {shell_path, "--rcfile", rc, "-i"};
  } else if (name == "sh" || name == "dash" || name == "ash" || name == "ksh" || name == "mksh" ||
             name == "posh" || name == "yash") {
    // ENV is read by interactive POSIX shells; the user's own ENV file is still sourced.
    const std::string rc = setup_dir + "/shrc";
    if (WriteWholeFile(rc,
                  "if [ -n \"${TARNEX_USER_ENV:-}\" ] && [ -r \"$TARNEX_USER_ENV\" ]; then\n"
                  "  . \"$TARNEX_USER_ENV\"\nfi\nunset TARNEX_USER_ENV\nalias EXIT=exit\n" +
                      kEchoNotice)) {
      request.argv = {shell_path, "-i"};
      request.extra_env = {"ENV=" + rc};
      if (!user_env.empty()) request.extra_env.push_back("TARNEX_USER_ENV=" + user_env);
    }
  } else if (name == "zsh") {
    // zsh reads .zshenv and .zshrc from ZDOTDIR: ours source the user's own (from the user's
    // ZDOTDIR, else HOME, never ours again), then add EXIT.
    const bool ok =
        WriteWholeFile(setup_dir + "/.zshenv",
                  "_tarnex_dir=$ZDOTDIR\n"
                  "ZDOTDIR=${TARNEX_USER_ZDOTDIR:-$HOME}\nunset TARNEX_USER_ZDOTDIR\n"
                  "[ \"$ZDOTDIR\" != \"$_tarnex_dir\" ] && [ -f \"$ZDOTDIR/.zshenv\" ] && "
                  ". \"$ZDOTDIR/.zshenv\"\n"
                  "_tarnex_user_dir=$ZDOTDIR\nZDOTDIR=$_tarnex_dir\n") &&
        WriteWholeFile(setup_dir + "/.zshrc",
                  "ZDOTDIR=$_tarnex_user_dir\n"
                  "[ \"$ZDOTDIR\" != \"$_tarnex_dir\" ] && [ -f \"$ZDOTDIR/.zshrc\" ] && "
                  ". \"$ZDOTDIR/.zshrc\"\n"
                  "unset _tarnex_dir _tarnex_user_dir\nalias EXIT=exit\n" +
                      kEchoNotice);
    if (ok) {
      request.extra_env = {"ZDOTDIR=" + setup_dir};
      if (const char* own = std::getenv("ZDOTDIR"); own && *own)
        request.extra_env.push_back(std::string("TARNEX_USER_ZDOTDIR=") + own);
    }
  } else if (name == "fish") {
    request.argv = {shell_path, "--init-command",
                    std::string("function EXIT; exit $argv; end; echo '") + kNotice + "'"};
  }
  return request;
}

std::string MakePrivateDirectory(const std::vector<std::string>& parents) {
  for (const std::string& parent : parents) {
    if (parent.empty() || parent[0] != '/') continue;
    std::string dir = parent + (parent.back() == '/' ? "" : "/") + "tarnex-shell-XXXXXX";
    if (mkdtemp(dir.data()) != nullptr) return dir;  // mode 0700: ours alone
  }
  return "";
}

bool ExitWorksIn(const ProgramRequest& request) {
  return request.argv.size() > 1 || !request.extra_env.empty();
}

void ShellToSystem(Console& console) {
  console.SetTextWindow(1, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  if (SaysProgramsUnavailable(console, "Shell To Dos")) return;
  console.SetCursor(1, 1);
  console.WriteText(kNotice);

  const char* shell_env = std::getenv("SHELL");
  const std::string shell = shell_env && *shell_env ? shell_env : "/bin/sh";
  const char* user_env = std::getenv("ENV");

  // The start-up file goes to a private directory: TMPDIR's when it can be made there, else
  // the next place where it can.
  auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  const std::string dir = MakePrivateDirectory(
      {env("TMPDIR"), env("XDG_RUNTIME_DIR"), "/tmp", "/var/tmp", "/dev/shm", env("HOME")});
  ProgramRequest request;
  request.argv = {shell};
  if (!dir.empty()) {
    request = InteractiveShellRequest(shell, dir, user_env ? user_env : "");
    request.temporary_directory = dir;
  }
  if (!ExitWorksIn(request))
    request.banner = "EXIT cannot be made to work in " + shell + ": enter exit to return to TARNEX.\n";
  ProgramResult result = console.RunShellCommand(request);
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);

  std::string problem;
  if (result.status == -1) {
    problem = "The shell " + shell + " could not be started.";
  } else if (result.elapsed_ms >= 0 && result.elapsed_ms < kAtOnceMs) {
    problem = "The shell " + shell + " ended at once (exit status " +
              std::to_string(result.status) + ").";
  }
  if (!problem.empty()) {
    console.SetCursor(3, 1);
    console.WriteLine(Cp437(problem));
    console.WriteText("Press any key to return to TARNEX...");
    WaitOneKey(console);
  }
}

}  // namespace tarnex
