// One R-L-C branch at a frequency: its series-equivalent impedance, admittance, resonant
// frequency, Q-factor and bandwidth, and where the results screen shows a word instead of a
// number. No screen here.
#pragma once
#include <array>
#include <string>

#include "console/faults.h"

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
