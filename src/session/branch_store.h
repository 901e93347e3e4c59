// The RLC branch store: up to three branches and the working quantities of the one last
// computed. One instance lives in the Session for the whole run.
#pragma once
#include <array>
#include <cstdint>

namespace tarnex::rlc {

// The four inputs of a branch (absent elements are 0).
struct BranchInputs {
  float r = 0;  // Ω
  float l = 0;  // H
  float c = 0;  // F
  float f = 0;  // Hz
};

// The working quantities of the branch last computed. They keep their values between
// computations: a step that fails, or Q and Bw when they are not defined, leave them as
// they were.
struct BranchQuantities {
  float rs = 0;  // Ω, real part of Z
  float x = 0;   // Ω, imaginary part of Z
  float z = 0;   // Ω, magnitude of Z
  float az = 0;  // degrees
  float g = 0;   // S, real part of Y
  float b = 0;   // S, imaginary part of Y
  float y = 0;   // S, magnitude of Y
  float ay = 0;  // degrees
  float fo = 0;  // Hz, 0 when there is no resonance
  float q = 0;
  float bw = 0;  // Hz
};

// What the computation found beyond the numbers.
struct BranchOutcome {
  // The reciprocal step met 0 + j0 (a series branch that is a short, a parallel one that is
  // open): the admittance (series) or impedance (parallel) side has no value.
  bool reciprocal_of_zero = false;
};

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
