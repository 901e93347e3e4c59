// The Argand diagram: the chosen non-zero registers drawn as phasors in the complex plane,
// with a cursor that steps from one to the next and a readout of its exact value.
#pragma once
#include <string>
#include <vector>

#include "session/register_file.h"
#include "console/console.h"
#include "console/faults.h"
#include "session/session.h"

namespace tarnex::graph {

constexpr const char* kAllRegisters = "123456789";

// The selection a typed text stands for: one with the letter A (either case), or an empty
// one, means all nine registers.
std::string ArgandSelection(const std::string& typed);

struct ArgandEntry {
  float x = 0, y = 0;
  int reg = 0;
};

struct ArgandPoints {
  std::vector<ArgandEntry> entries;
  float scale = 0;  // m: the window is (-m, -m)-(m, m); 0 when every chosen register is zero
};

// The chosen registers that are not zero, in register order: linear as (re, im), non-linear
// at the true angle with the radius compressed to sqrt(M + 1). The scale is the largest
// |x| or |y|; the display factors are not applied yet.
ArgandPoints ArgandPointList(FaultTrap& trap, const calc::RegisterFile& registers,
                             const std::string& selection, bool linear);

// The whole diagram from the calculator: the register question, linear or non-linear, the
// plot and its cursor until Esc. Returns on the text screen.
void ArgandDiagram(Session& session, Console& console);

}  // namespace tarnex::graph
