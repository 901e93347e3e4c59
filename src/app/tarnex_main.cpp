// tarnex: the program on the real terminal. --window hands over to tarnex-window, a program
// of its own, so that the terminal program never loads SDL and the libraries it brings.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "backends/terminal/terminal.h"

#ifndef TARNEX_VERSION
// Must be a string literal, since --version joins it to its neighbours at compile time.
#define TARNEX_VERSION "3.2"
#endif
// Where the window program is installed, from the directory of tarnex.
#ifndef TARNEX_WINDOW_FROM_BIN
#define TARNEX_WINDOW_FROM_BIN "../libexec/tarnex/tarnex-window"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: tarnex [--window | --help | --version]\n"
    "TARNEX 3.2, an electrical-circuits calculator for a.c. circuit theory.\n"
    "\n"
    "  (no option)  run in this terminal (at least 80 columns by 25 rows)\n"
    "  --window     run in a window of its own on the desktop (X11 or Wayland):\n"
    "               exact pixels for the plots and real tones\n"
    "  --help       show this text and end\n"
    "  --version    show the version and end\n";

// Returns only on failure. When it succeeds, the window program takes over this process, so the
// shell sees that program's exit status.
int RunWindow(char** argv) {
  std::string program = tarnex::FindBesideProgram({"tarnex-window", TARNEX_WINDOW_FROM_BIN});
  if (program.empty()) {
    std::cerr << "tarnex: the window is not installed (Debian: the package tarnex-window); "
                 "run tarnex without --window in a terminal\n";
    return 1;
  }
  // The window program sees its own path as its name. `program` owns these characters and lives
  // until execv has copied them.
  argv[0] = const_cast<char*>(program.c_str());
  // execv comes back only when it failed, so the error below needs no test.
  execv(program.c_str(), argv);
  std::cerr << "tarnex: cannot start " << program << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  // Words are taken from left to right and the first decisive one ends the run. `--window --help`
  // shows the help, because --window is only noted; `--bad --help` ends with status 2.
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--help") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[k], "--version") == 0) {
      std::cout << "tarnex " TARNEX_VERSION "\n";
      return 0;
    }
    if (std::strcmp(argv[k], "--window") == 0) {
      window = true;
      continue;
    }
    std::cerr << "tarnex: unknown option '" << argv[k] << "'\n" << kUsage;
    return 2;
  }
  if (window) {
    // A fresh vector keeps --window from being passed on; execv needs the null at its end.
    char* window_argv[] = {argv[0], nullptr};
    return RunWindow(window_argv);
  }
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenTerminalBackend(&error);
  if (!backend) {
    std::cerr << "tarnex: " << error << "\n";
    return 1;
  }
  tarnex::RunWholeProgram(*backend);
  return 0;
}
