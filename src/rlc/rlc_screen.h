// The RLC table: labels, three branch columns, their inputs and results.
#pragma once
#include <string_view>

#include "console/console.h"
#include "session/session.h"

namespace tarnex::rlc {

enum class RlcMode { kScreen, kParameters1, kParameters2, kResults, kClear };

// First column of branch n's values (25, 43, 61).
int BranchColumn(int n);

// Row 25 first (filled with the fill character when `status` is empty, then `status`
// centred on it), then the part of the table that `mode` names for `branch` (1..3, or 4 for
// Clear of all three). Parameters2 and Results show the working quantities; Parameters1
// writes the circuit type's name. Line output is left restricted to rows 20-24.
void DrawRlcScreen(Console& console, Session& session, RlcMode mode, char type,
                   std::string_view status, int branch);

// The whole table, each branch with data recomputed and its Global values slot rewritten.
// A failure is reported at once.
void RedrawBranches(Console& console, Session& session);

// Computes the working inputs as a branch of `type`, reports a failure at once, and
// writes the result into branch n's Global values slot.
void ComputeIntoSlot(Console& console, Session& session, char type, int n);

}  // namespace tarnex::rlc
