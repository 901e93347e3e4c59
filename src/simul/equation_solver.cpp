#include "simul/equation_solver.h"

#include <cmath>
#include <utility>

#include "calc/complex_ops.h"

namespace tarnex::simul {
namespace {

using calc::Complex;

// The work table: the equations with the right-hand side in rectangular form.
using WorkTable = std::array<std::array<Complex, kMaxEquations + 2>, kMaxEquations + 1>;

// w = w - f·v, each part one step.
void SubtractProduct(FaultTrap& trap, Complex& w, Complex f, Complex v) {
  const double fr = f.re, fi = f.im, vr = v.re, vi = v.im;
  trap.Store(w.re, w.re - (fr * vr - fi * vi));
  trap.Store(w.im, w.im - (fr * vi + fi * vr));
}

}  // namespace

Solution SolveEquations(FaultTrap& trap, const EquationTable& table, int n) {
  const int rhs = n + 1;
  WorkTable w{};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= rhs; ++j) w[i][j] = {table.re[i][j], table.im[i][j]};

  for (int i = 1; i <= n; ++i) {
    const float magnitude = table.re[i][rhs];
    const float phi = static_cast<float>(table.im[i][rhs] * 3.14159265 / 180);
    trap.Store(w[i][rhs].re, magnitude * std::cos(static_cast<double>(phi)));
    trap.Store(w[i][rhs].im, magnitude * std::sin(static_cast<double>(phi)));
  }

  Complex f;  // a factor that fails keeps the one before it, as the trap's rule says
  for (int k = 1; k <= n - 1; ++k) {
    float best = 0;
    int pivot = 0;
    for (int i = k; i <= n; ++i) {
      float magnitude = 0;
      if (!calc::Modulus(trap, w[i][k], magnitude)) continue;
      if (magnitude > best) {  // strictly: on equal magnitudes the first row wins
        pivot = i;
        best = magnitude;
      }
    }
    if (pivot != 0)
      for (int j = k; j <= rhs; ++j) std::swap(w[pivot][j], w[k][j]);
    for (int i = k + 1; i <= n; ++i) {
      calc::ApplyOperator(trap, '/', w[i][k], w[k][k], f);
      for (int j = k + 1; j <= rhs; ++j) SubtractProduct(trap, w[i][j], f, w[k][j]);
    }
  }

  Solution x{};
  for (int i = n; i >= 1; --i) {
    Complex s = w[i][rhs];
    for (int j = i + 1; j <= n; ++j) SubtractProduct(trap, s, w[i][j], x[j]);
    calc::ApplyOperator(trap, '/', s, w[i][i], x[i]);
  }
  return x;
}

}  // namespace tarnex::simul
