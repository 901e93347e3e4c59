#include "calc/linked_programs.h"

#include "rlc/rlc_loop.h"

namespace tarnex::calc {

void StartRlc(Session& session, Console& console) { rlc::RlcLoop(session, console); }

// Until these programs are part of the build, their commands come straight back to the
// calculator's bar.

void StartFunctionGraphs(Session&, Console&, GraphKind, const std::array<std::string, 4>&, int,
                         Complex&) {}

void StartParameterGraphs(Session&, Console&, const std::string&, Complex&) {}

void StartArgandDiagram(Session&, Console&) {}

}  // namespace tarnex::calc
