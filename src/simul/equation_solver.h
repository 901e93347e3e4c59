// The solver behind SIMUL: up to four linear equations in complex unknowns, by elimination
// with partial pivoting and back substitution, in single precision.
#pragma once
#include <array>

#include "session/register_file.h"
#include "console/faults.h"

namespace tarnex::simul {

constexpr int kMaxEquations = 4;

// Rows 1..N, columns 1..N+1 (index 0 unused). Columns 1..N hold the coefficients A(i,j);
// column N+1 holds the right-hand side as typed: magnitude in `re`, angle in degrees in `im`.
struct EquationTable {
  std::array<std::array<float, kMaxEquations + 2>, kMaxEquations + 1> re{};
  std::array<std::array<float, kMaxEquations + 2>, kMaxEquations + 1> im{};
};

// X(1..N); index 0 unused.
using Solution = std::array<calc::Complex, kMaxEquations + 1>;

// Solves the n equations of `table`, which is left as it is. A failing step (a zero pivot,
// an overflow) keeps its target's previous value and records its failure in `trap`; the
// solution is then meaningless and the caller must not keep it.
Solution SolveEquations(FaultTrap& trap, const EquationTable& table, int n);

}  // namespace tarnex::simul
