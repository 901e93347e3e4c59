// tarnex-window: the program in a window of its own; `tarnex --window` starts it.
#include <iostream>
#include <memory>
#include <string>

#include "app/program.h"
#include "backends/window/window.h"

int main() {
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenWindowBackend(&error);
  if (!backend) {
    std::cerr << "tarnex: " << error << "\n";
    return 1;
  }
  tarnex::RunWholeProgram(*backend);
  return 0;
}
