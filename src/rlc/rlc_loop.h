// The RLC program: the branch table and its menu. Started from the calculator, to which it
// always returns; a transfer or a leave request tells the calculator what to do next.
#pragma once

#include "console/console.h"
#include "session/session.h"

namespace tarnex::rlc {

void RlcLoop(Session& session, Console& console);

}  // namespace tarnex::rlc
