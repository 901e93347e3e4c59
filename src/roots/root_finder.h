// The root search behind ROOTS: Laguerre's method with implicit deflation, every root then
// polished on the undeflated polynomial, the roots sorted by real part. Single precision.
#pragma once
#include <array>
#include <vector>

#include "session/register_file.h"

namespace tarnex::roots {

constexpr int kMaxDegree = 9;
constexpr int kMaxIterations = 100;  // per run of RefineRoot

// a(1..M+1), a(k) multiplying x^(k-1); index 0 unused.
using Coefficients = std::array<calc::Complex, kMaxDegree + 2>;
// r(1..M); index 0 unused.
using Roots = std::array<calc::Complex, kMaxDegree + 1>;

// What the search reports while it runs, in order: kTooManyIterations for a run that hit the
// iteration limit ("TOO MANY ITERATIONS"), otherwise the failure number of a step that
// faulted. A faulting step keeps its target's previous value and the search goes on.
constexpr int kTooManyIterations = 0;
using SearchEvents = std::vector<int>;

// The argument of re + j·im in radians, in (-π, π]; a real part below 1E-36 counts as zero.
float ArgRadians(float re, float im);

// One Laguerre run on p of degree m from the estimate x, which it improves in place.
// Without `polish` it also stops once the step is small against |x|.
void RefineRoot(const Coefficients& p, int m, calc::Complex& x, bool polish, SearchEvents& events);

// The m roots of a (1 <= m <= 9), ascending by real part; a itself is not changed.
Roots FindRoots(const Coefficients& a, int m, SearchEvents& events);

}  // namespace tarnex::roots
