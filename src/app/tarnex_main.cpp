// tarnex: the program on the real terminal, or in a window of its own.
#include <cstring>
#include <iostream>
#include <memory>

#include "backends/terminal/terminal.h"
#include "console/console.h"
#include "help/help_viewer.h"
#include "session/session.h"
#include "shell/main_loop.h"
#ifdef TARNEX_HAVE_WINDOW
#include "backends/window/window.h"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: tarnex [--window | --help]\n"
    "TARNEX 3.2, an electrical-circuits calculator for a.c. circuit theory.\n"
    "\n"
    "  (no option)  run in this terminal (at least 80 columns by 25 rows)\n"
    "  --window     run in a window of its own on the desktop (X11 or Wayland):\n"
    "               exact pixels for the plots and real tones\n"
    "  --help       show this text and end\n";

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--help") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[k], "--window") == 0) {
      window = true;
      continue;
    }
    std::cerr << "tarnex: unknown option '" << argv[k] << "'\n" << kUsage;
    return 2;
  }
  std::string error;
  std::unique_ptr<tarnex::Backend> backend;
  if (window) {
#ifdef TARNEX_HAVE_WINDOW
    backend = tarnex::OpenWindowBackend(&error);
#else
    error = "this tarnex was built without the window (SDL2 was missing); run it without --window";
#endif
  } else {
    backend = tarnex::OpenTerminalBackend(&error);
  }
  if (!backend) {
    std::cerr << "tarnex: " << error << "\n";
    return 1;
  }
  auto console = std::make_unique<tarnex::Console>(*backend);
  tarnex::InstallHelp(*console);
  auto session = std::make_unique<tarnex::Session>();
  tarnex::RunMainLoop(*session, *console);
  return 0;
}
