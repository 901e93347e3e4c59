// One R-L-C branch at a frequency: its series-equivalent impedance, admittance, resonant
// frequency, Q-factor and bandwidth, and where the results screen shows a word instead of a
// number. No screen here.
#pragma once
#include <array>
#include <string>

#include "console/faults.h"
#include "session/branch_store.h"

namespace tarnex::rlc {

// Circuit type 'S' (series) or 'P' (parallel); any other type computes nothing. Failures
// (5 for 0/0, 6 beyond single range, 11 for x/0) are recorded in `trap`. The caller
// guarantees f = 0 only when L + C <= 0.
BranchOutcome ComputeBranch(FaultTrap& trap, char type, const BranchInputs& in,
                            BranchQuantities& q);

// Results rows 7..18 of the screen (Rs X Z AZ G B Y AY fo Q Bw, then the resonance row) as
// the screen shows them: NumberText, or a word of 14 characters; the resonance row is empty
// unless it reads " Resonance    ".
constexpr int kResultRows = 12;
using ResultTexts = std::array<std::string, kResultRows>;
ResultTexts BranchResultTexts(char type, const BranchInputs& in, const BranchQuantities& q,
                              const BranchOutcome& outcome);

}  // namespace tarnex::rlc
