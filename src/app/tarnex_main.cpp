// tarnex: the program on the real terminal.
#include <iostream>
#include <memory>

#include "console/backend/terminal.h"
#include "console/console.h"
#include "session/session.h"
#include "shell/main_loop.h"

int main() {
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenTerminalBackend(&error);
  if (!backend) {
    std::cerr << "tarnex: " << error << "\n";
    return 1;
  }
  auto console = std::make_unique<tarnex::Console>(*backend);
  auto session = std::make_unique<tarnex::Session>();
  tarnex::RunMainLoop(*session, *console);
  return 0;
}
