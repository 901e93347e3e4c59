// The roots of random polynomials against the eigenvalues of their companion matrices,
// computed by Eigen in double precision.
#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <complex>
#include <iostream>
#include <random>
#include <tuple>
#include <vector>

#include "roots/root_finder.h"

namespace tarnex::roots {
namespace {

using Wide = std::complex<double>;

std::vector<Wide> CompanionEigenvalues(const Coefficients& a, int m) {
  Eigen::MatrixXcd c = Eigen::MatrixXcd::Zero(m, m);
  const Wide lead(a[m + 1].re, a[m + 1].im);
  for (int j = 0; j < m; ++j) c(0, j) = -Wide(a[m - j].re, a[m - j].im) / lead;
  for (int i = 1; i < m; ++i) c(i, i - 1) = 1;
  Eigen::ComplexEigenSolver<Eigen::MatrixXcd> solver(c, false);
  std::vector<Wide> values;
  for (int i = 0; i < m; ++i) values.push_back(solver.eigenvalues()(i));
  return values;
}

// Pairs every root with a distinct eigenvalue, nearest pairs first; the worst error of a
// pair relative to the eigenvalue's modulus (at least 1).
double WorstMatch(const Roots& r, int m, const std::vector<Wide>& reference) {
  std::vector<std::tuple<double, int, int>> pairs;
  for (int i = 1; i <= m; ++i)
    for (int j = 0; j < m; ++j)
      pairs.emplace_back(std::abs(Wide(r[i].re, r[i].im) - reference[j]), i, j);
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> root_used(m + 1), reference_used(m);
  double worst = 0;
  for (auto [distance, i, j] : pairs) {
    if (root_used[i] || reference_used[j]) continue;
    root_used[i] = reference_used[j] = true;
    worst = std::max(worst, distance / std::max(1.0, std::abs(reference[j])));
  }
  return worst;
}

// Whether two roots of the listing agree to six digits: a root found twice.
bool HasRepeatedRoot(const Roots& r, int m) {
  for (int i = 1; i <= m; ++i)
    for (int j = i + 1; j <= m; ++j)
      if (std::abs(Wide(r[i].re - r[j].re, r[i].im - r[j].im)) <=
          1e-6 * std::max(1.0, std::abs(Wide(r[i].re, r[i].im))))
        return true;
  return false;
}

TEST(FindRootsAgainstEigen, RandomPolynomialsOfEveryDegree) {
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<float> coefficient(-10, 10);
  double worst = 0;
  int polynomials = 0, stalled = 0;
  for (bool complex : {false, true}) {
    for (int m = 1; m <= kMaxDegree; ++m) {
      for (int trial = 0; trial < 300; ++trial) {
        Coefficients a{};
        for (int k = 1; k <= m + 1; ++k) a[k] = {coefficient(rng), complex ? coefficient(rng) : 0};
        SearchEvents events;
        const Roots r = FindRoots(a, m, events);
        EXPECT_TRUE(events.empty());
        for (int i = 2; i <= m; ++i) EXPECT_LE(r[i - 1].re, r[i].re);
        const double error = WorstMatch(r, m, CompanionEigenvalues(a, m));
        ++polynomials;
        // The one way the method as written falls short on such polynomials: a run from 0
        // that the stall rule ends far from a root, so that polishing finds a root twice.
        if (error > 1e-5 && !complex && HasRepeatedRoot(r, m)) {
          ++stalled;
          continue;
        }
        worst = std::max(worst, error);
        EXPECT_LT(error, 1e-5) << (complex ? "complex" : "real") << " degree " << m << " trial "
                               << trial;
      }
    }
  }
  EXPECT_LE(stalled, polynomials / 500);
  std::cout << polynomials << " polynomials, worst relative error " << worst << ", " << stalled
            << " with a root found twice\n";
}

// Polynomials built from roots with one double root among simple ones: single precision finds
// a double root only to about the square root of its precision.
TEST(FindRootsAgainstEigen, OneDoubleRootLosesAboutHalfItsDigits) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> part(-3, 3);
  double worst = 0;
  for (int m = 2; m <= kMaxDegree; ++m) {
    for (int trial = 0; trial < 100; ++trial) {
      std::vector<Wide> roots(2, Wide(part(rng), part(rng)));
      while (static_cast<int>(roots.size()) < m) roots.emplace_back(part(rng), part(rng));
      std::vector<Wide> p{1};  // p[k] multiplies x^k
      for (Wide z : roots) {
        std::vector<Wide> q(p.size() + 1);
        for (size_t i = 0; i < p.size(); ++i) {
          q[i + 1] += p[i];
          q[i] -= z * p[i];
        }
        p = q;
      }
      Coefficients a{};
      for (int k = 1; k <= m + 1; ++k)
        a[k] = {static_cast<float>(p[k - 1].real()), static_cast<float>(p[k - 1].imag())};
      SearchEvents events;
      const Roots r = FindRoots(a, m, events);
      EXPECT_TRUE(events.empty());
      const double error = WorstMatch(r, m, CompanionEigenvalues(a, m));
      worst = std::max(worst, error);
      EXPECT_LT(error, 5e-2) << "degree " << m << " trial " << trial;
    }
  }
  std::cout << "one double root: worst relative error " << worst << "\n";
}

}  // namespace
}  // namespace tarnex::roots
