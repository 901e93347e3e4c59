// The RLC branch store: up to three branches and the working quantities of the one last
// computed. One instance lives in the Session for the whole run.
#pragma once
#include <array>
#include <cstdint>

#include "rlc/branch.h"

namespace tarnex::rlc {

constexpr int kBranches = 3;
constexpr int kAllBranches = 4;  // "current branch" for all three at once

struct BranchStore {
  // Per branch 1..3 (index 0 unused): 'S', 'P', or 0 when the branch has no data.
  std::array<char, kBranches + 1> type{};
  // The last values entered for each branch; Clear Data keeps them.
  std::array<BranchInputs, kBranches + 1> inputs{};
  int current = 1;  // 1..3, or kAllBranches

  // Working quantities: the inputs and results of the branch last computed or entered.
  BranchInputs working_inputs;
  BranchQuantities working;
  BranchOutcome outcome;

  // Colours of the RLC screens and status lines.
  int foreground = 1;
  int background = 7;
  uint8_t fill = 177;  // ▒

  bool HasData(int n) const { return type[n] != 0; }
  bool AnyData() const { return HasData(1) || HasData(2) || HasData(3); }
};

}  // namespace tarnex::rlc
