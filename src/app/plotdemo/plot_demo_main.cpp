// tarnex-plot-demo: the built-in demonstration plot (y = x² and y = 50 - x) on the real
// terminal, with its two questions and the graph cursor; after Esc the text screen comes
// back with a line saying so, and any key ends. For looking at the graphics screen in a
// terminal and for the terminal tests.
#include <iostream>
#include <memory>

#include "backends/terminal/terminal.h"
#include "console/console.h"
#include "help/help_viewer.h"
#include "graph/demo_plot.h"
#include "session/session.h"

int main() {
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenTerminalBackend(&error);
  if (!backend) {
    std::cerr << "tarnex-plot-demo: " << error << "\n";
    return 1;
  }
  auto console = std::make_unique<tarnex::Console>(*backend);
  tarnex::InstallHelp(*console);
  auto session = std::make_unique<tarnex::Session>();
  tarnex::graph::RunDemoPlot(*session, *console);
  console->SetColours(7, 0);
  console->SetCursor(12, 20);
  console->WriteText({"The plot has ended. Press any key."});
  console->WaitKey();
  return 0;
}
