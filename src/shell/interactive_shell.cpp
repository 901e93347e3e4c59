#include "shell/interactive_shell.h"

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/cp437.h"
#include "shell/text_pages.h"

namespace tarnex {
namespace {

constexpr char kNotice[] = "Enter EXIT To Return To TARNEX";

// The notice again on the restored terminal, where the program's own screen is not shown.
const std::string kEchoNotice = std::string("echo '") + kNotice + "'\n";

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

ProgramRequest InteractiveShellRequest(const std::string& shell_path, const std::string& setup_dir,
                                       const std::string& user_env) {
  ProgramRequest request;
  request.argv = {shell_path};
  std::string name = std::filesystem::path(shell_path).filename().string();
  if (!name.empty() && name[0] == '-') name.erase(0, 1);  // a login shell's name

  if (name == "bash") {
    const std::string rc = setup_dir + "/bashrc";
    if (WriteFile(rc, "if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\nalias EXIT=exit\n" + kEchoNotice))
      request.argv = {shell_path, "--rcfile", rc, "-i"};
  } else if (name == "sh" || name == "dash" || name == "ash" || name == "ksh" || name == "mksh" ||
             name == "posh" || name == "yash") {
    // ENV is read by interactive POSIX shells; the user's own ENV file is still sourced.
    const std::string rc = setup_dir + "/shrc";
    if (WriteFile(rc,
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
        WriteFile(setup_dir + "/.zshenv",
                  "_tarnex_dir=$ZDOTDIR\n"
                  "ZDOTDIR=${TARNEX_USER_ZDOTDIR:-$HOME}\nunset TARNEX_USER_ZDOTDIR\n"
                  "[ \"$ZDOTDIR\" != \"$_tarnex_dir\" ] && [ -f \"$ZDOTDIR/.zshenv\" ] && "
                  ". \"$ZDOTDIR/.zshenv\"\n"
                  "_tarnex_user_dir=$ZDOTDIR\nZDOTDIR=$_tarnex_dir\n") &&
        WriteFile(setup_dir + "/.zshrc",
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

void ShellToSystem(Console& console) {
  console.SetTextWindow(1, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetCursor(1, 1);
  console.WriteText(kNotice);

  const char* shell_env = std::getenv("SHELL");
  const std::string shell = shell_env && *shell_env ? shell_env : "/bin/sh";
  const char* user_env = std::getenv("ENV");

  namespace fs = std::filesystem;
  std::error_code ec;
  std::string dir = (fs::temp_directory_path(ec) / "tarnex-shell-XXXXXX").string();
  if (ec || mkdtemp(dir.data()) == nullptr) dir.clear();
  ProgramRequest request = dir.empty()
                               ? ProgramRequest{{shell}, {}, false, "", false}
                               : InteractiveShellRequest(shell, dir, user_env ? user_env : "");
  ProgramResult result = console.RunShellCommand(request);
  if (!dir.empty()) fs::remove_all(dir, ec);

  if (result.status == -1) {
    console.SetCursor(3, 1);
    console.WriteLine(Cp437("The shell " + shell + " could not be started."));
    console.WriteText("Press any key to return to TARNEX...");
    WaitOneKey(console);
  }
}

}  // namespace tarnex
