// Whether the registers and Global values have changed since they were last saved to or
// loaded from a GLOBALn file (or since the start), so that a page can ask before it closes.
#pragma once

#include "session/session.h"

namespace tarnex::global {

// The values as they are now count as kept.
void MarkValuesKept(Session& session);

bool ValuesChangedSinceKept(const Session& session);

}  // namespace tarnex::global
