/*
 * Checks the equation solver on small systems with known answers, on zero and tiny pivots, on
 * singular systems, and on random systems compared with Eigen. Tables count rows and columns from
 * 1; the left side is rectangular, while column n + 1 holds the right side as magnitude and angle
 * in degrees. Faults are not thrown but recorded in the FaultTrap passed in, so each solve gets a
 * fresh trap whose code is read afterwards.
 */
#include "simul/equation_solver.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <complex>
#include <iostream>
#include <random>

#include "calc/complex_ops.h"
#include "console/number_text.h"

namespace tarnex::simul {
namespace {

// A table from rows of (re, im) coefficients followed by (magnitude, angle) on the right.
EquationTable Table(int n, std::initializer_list<std::initializer_list<float>> rows) {
  EquationTable t;
  int i = 1;
  for (auto row : rows) {
    // Each row must supply 2·(n + 1) numbers, as the iterator is advanced without a check. With n
    // = 1, {2, 0, 10, 0} sets re[1][1] = 2, im[1][1] = 0, re[1][2] = 10 and im[1][2] = 0.
    auto v = row.begin();
    for (int j = 1; j <= n + 1; ++j) {
      t.re[i][j] = *v++;
      t.im[i][j] = *v++;
    }
    ++i;
  }
  return t;
}

// Results are compared as text, so an expected value includes the leading blank that stands in the
// sign's place for numbers that are not negative.
struct Shown {
  std::string re, im, magnitude, phase;
};

Shown Show(calc::Complex x) {
  // The polar conversion has its own trap, which keeps its faults out of the code the test reads
  // for the solver.
  FaultTrap trap;
  float magnitude = 0, phase = 0;
  calc::ToPolar(trap, x.re, x.im, magnitude, phase);
  return {NumberText(x.re), NumberText(x.im), NumberText(magnitude), NumberText(phase)};
}

TEST(SolveEquations, SingleEquations) {
  struct Case {
    const char* name;
    EquationTable table;
    Shown expected;
  };
  // The second case gives 2 / j = -2j, hence magnitude 2 at -90 degrees; the third gives -4 / 2 =
  // -2, which is magnitude 2 at 180 degrees.
  const Case cases[] = {
      {"real 2·X1 = 10", Table(1, {{2, 0, 10, 0}}), {" 5", " 0", " 5", " 0"}},
      {"complex j·X1 = 2 /_0", Table(1, {{0, 1, 2, 0}}), {" 0", "-2", " 2", "-90"}},
      {"negative right side", Table(1, {{2, 0, -4, 0}}), {"-2", " 0", " 2", " 180"}},
      // The angle is converted in single precision, so cos φ is not quite 0.
      {"right side at 90 degrees", Table(1, {{1, 0, 2, 90}}), {"-8.742278E-08", " 2", " 2", " 90"}},
  };
  for (const Case& c : cases) {
    FaultTrap trap;
    Solution x = SolveEquations(trap, c.table, 1);
    Shown got = Show(x[1]);
    EXPECT_EQ(got.re, c.expected.re) << c.name;
    EXPECT_EQ(got.im, c.expected.im) << c.name;
    EXPECT_EQ(got.magnitude, c.expected.magnitude) << c.name;
    EXPECT_EQ(got.phase, c.expected.phase) << c.name;
    EXPECT_EQ(trap.code(), 0) << c.name;
  }
}

TEST(SolveEquations, ZeroFirstPivotExchangesRowsAndLeavesTheTableAsTyped) {
  // 0·X1 + 1·X2 = 1 and 3·X1 + 1·X2 = 4: without the exchange the first step divides by 0.
  const EquationTable table = Table(2, {{0, 0, 1, 0, 1, 0}, {3, 0, 1, 0, 4, 0}});
  // The copy is compared with the table after the solve, to show that the row exchange did not
  // reach the caller's coefficients.
  const EquationTable before = table;
  FaultTrap trap;
  Solution x = SolveEquations(trap, table, 2);
  EXPECT_EQ(trap.code(), 0);
  EXPECT_EQ(x[1], (calc::Complex{1, 0}));
  EXPECT_EQ(x[2], (calc::Complex{1, 0}));
  EXPECT_EQ(table.re, before.re);
  EXPECT_EQ(table.im, before.im);
}

TEST(SolveEquations, LargestPivotIsTaken) {
  // Pivoting on the small 1E-7 would lose X2 entirely in single precision.
  const EquationTable table = Table(2, {{1e-7f, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 2, 0}});
  FaultTrap trap;
  Solution x = SolveEquations(trap, table, 2);
  EXPECT_EQ(trap.code(), 0);
  // The exact solution is X1 ≈ 1.0000001 and X2 ≈ 0.9999999, so both lie within the tolerance
  // around 1.
  EXPECT_NEAR(x[1].re, 1, 1e-6);
  EXPECT_NEAR(x[2].re, 1, 1e-6);
}

TEST(SolveEquations, SingularSystemsRecordTheirFault) {
  struct Case {
    const char* name;
    EquationTable table;
    int failure;
  };
  const Case cases[] = {
      // Both first-column coefficients 0: X1 = (1 - 1·2) / 0.
      {"zero first column", Table(2, {{0, 0, 1, 0, 1, 0}, {0, 0, 2, 0, 4, 0}}), kDivisionByZero},
      // The same equation twice: the last step is 0 / 0.
      {"equal rows", Table(2, {{1, 0, 2, 0, 3, 0}, {1, 0, 2, 0, 3, 0}}), kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    FaultTrap trap;
    // The solution is dropped because only the recorded code matters. For the equal rows,
    // elimination leaves 2 - 1·2 = 0 as coefficient and 3 - 1·3 = 0 on the right, which has a
    // different code from a nonzero number over 0.
    SolveEquations(trap, c.table, 2);
    EXPECT_EQ(trap.code(), c.failure) << c.name;
  }
}

// Random well-conditioned complex systems against Eigen's LU in double precision.
TEST(SolveEquations, AgreesWithEigenOnWellConditionedSystems) {
  using Matrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic>;
  using Vector = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, 1>;
  // The fixed seed makes a failing trial come up again on the next run with the same library.
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<float> coefficient(-10, 10), magnitude(0, 10), angle(-180, 180);
  double worst_residual = 0, worst_error = 0;
  int systems = 0;
  for (int n = 1; n <= kMaxEquations; ++n) {
    for (int trial = 0; trial < 500; ++trial) {
      EquationTable table;
      Matrix a(n, n);
      Vector b(n);
      for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
          table.re[i][j] = coefficient(rng);
          table.im[i][j] = coefficient(rng);
          // Eigen counts from 0 and gets the very single-precision values stored in the table, so
          // no input rounding separates the two solutions.
          a(i - 1, j - 1) = {table.re[i][j], table.im[i][j]};
        }
        table.re[i][n + 1] = magnitude(rng);
        table.im[i][n + 1] = angle(rng);
        // Here the angle is converted in double precision, so the solver's single-precision
        // conversion counts towards the measured error.
        b(i - 1) = std::polar<double>(table.re[i][n + 1], table.im[i][n + 1] * M_PI / 180);
      }
      Eigen::JacobiSVD<Matrix> svd(a);
      const auto& sv = svd.singularValues();
      // Eigen sorts singular values in decreasing order, so this ratio is the condition number.
      // The system's random numbers have all been drawn by now, so skipping it does not shift the
      // ones that follow.
      if (sv(0) / sv(n - 1) > 100) continue;  // well-conditioned systems only
      ++systems;

      FaultTrap trap;
      Solution x = SolveEquations(trap, table, n);
      ASSERT_EQ(trap.code(), 0);
      Vector ours(n);
      for (int i = 1; i <= n; ++i) ours(i - 1) = {x[i].re, x[i].im};
      const Vector reference = a.partialPivLu().solve(b);
      // Dividing by the sizes of the matrix, solution and right side makes the residual
      // independent of the system's scale.
      const double residual =
          (a * ours - b).norm() / (a.norm() * ours.norm() + b.norm());
      const double error = (ours - reference).norm() / reference.norm();
      worst_residual = std::max(worst_residual, residual);
      worst_error = std::max(worst_error, error);
      EXPECT_LT(residual, 1e-6) << "n = " << n << ", trial " << trial;
      // The relative error can exceed the residual by roughly the condition number; 1e-6 times the
      // limit of 100 gives this 1e-4.
      EXPECT_LT(error, 1e-4) << "n = " << n << ", trial " << trial;
    }
  }
  // Guards against a filter that rejects nearly everything. Each n yields at most 500 systems, so
  // passing 1500 takes at least four sizes.
  EXPECT_GT(systems, 1500);
  std::cout << systems << " systems, worst relative residual " << worst_residual
            << ", worst relative error " << worst_error << "\n";
}

}  // namespace
}  // namespace tarnex::simul
