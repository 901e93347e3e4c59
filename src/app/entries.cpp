/*
 * Maps the names a script's entry line may give to calls that start a loop or screen on the
 * caller's session and console, filling in the fixed numbers some screens take.
 */
#include "app/entries.h"

#include "razuz/calculator_screen.h"
#include "global/global_screen.h"
#include "graph/demo_plot.h"
#include "rlc/rlc_loop.h"
#include "roots/roots_screen.h"
#include "shell/main_loop.h"
#include "simul/simul_screen.h"
#include "teepi/teepi_screen.h"

namespace tarnex {

const std::map<std::string, Entry>& Entries() {
  // Built on the first call and kept until the program exits, so the returned reference stays
  // valid; RunScript refuses a name that has no row here.
  static const std::map<std::string, Entry> entries = {
      {"main", [](Session& s, Console& c) { RunMainLoop(s, c); }},
      {"plot-demo", [](Session& s, Console& c) { graph::RunDemoPlot(s, c); }},
      {"global", [](Session& s, Console& c) { GlobalValuesScreen(s, c, 1, 7, 177); }},
      {"calc", [](Session& s, Console& c) { razuz::CalculatorLoop(s, c); }},
      {"teepi", [](Session& s, Console& c) { teepi::RunTeepi(s, c, 1, 7, 177); }},
      {"rlc", [](Session& s, Console& c) { rlc::RlcLoop(s, c); }},
      {"simul", [](Session& s, Console& c) { RunSimul(s, c, 1, 7, 177); }},
      {"roots", [](Session& s, Console& c) { RunRoots(s, c, 1, 7, 177); }},
  };
  return entries;
}

}  // namespace tarnex
