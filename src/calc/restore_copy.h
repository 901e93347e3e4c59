// The calculator keeps a copy of each register in the Global values store, which its
// Restore command reads back.
#pragma once

#include "session/global_store.h"

namespace tarnex::calc {

// Register n's copy is in slot n + 10.
constexpr int RestoreSlot(int n) { return global::kRazuzFirst - 1 + n; }

}  // namespace tarnex::calc
