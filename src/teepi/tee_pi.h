// The tee-pi (star-delta) transformation of three complex impedances, either way, apart from
// the screen. The six impedances are kept in double precision; each product-over-sum term is
// worked from single-precision operands and rounded to single, the sums are double.
#pragma once
#include <array>

#include "console/faults.h"
#include "session/global_store.h"

namespace tarnex::teepi {

// Table indexes: 1..3 the pi branches Z1, Z2, Z3; 4..6 the tee branches ZA, ZB, ZC.
constexpr int kZ1 = 1, kZ2 = 2, kZ3 = 3, kZA = 4, kZB = 5, kZC = 6;
constexpr int kPiFirst = kZ1;
constexpr int kTeeFirst = kZA;
constexpr int kBranches = 3;

struct Impedance {
  double re = 0;  // ohms
  double im = 0;
};
// Index 0 is unused so that the indexes read as above.
using ImpedanceTable = std::array<Impedance, 7>;

enum class Direction { kTeeToPi, kPiToTee };

// The first index of the three given impedances, and of the three computed ones.
int SourceFirst(Direction direction);
int ResultFirst(Direction direction);

// Whether one of the three impedances from `first` has real and imaginary part exactly 0.
bool HasZeroBranch(const ImpedanceTable& table, int first);

// Computes the three results from the three sources. A part whose step fails keeps its
// previous value and the failure is recorded in `trap`.
void Transform(FaultTrap& trap, Direction direction, ImpedanceTable& table);

// Transforms, then writes the three results, rounded to single, into the TEEPI slots of the
// store, but only when no fault is recorded: meaningless values never reach other programs.
// A result beyond single range records 6 and nothing is written. Returns whether written.
bool TransformAndStore(FaultTrap& trap, Direction direction, ImpedanceTable& table,
                       global::GlobalStore& store);

}  // namespace tarnex::teepi
