#include "roots/root_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "console/number_text.h"

namespace tarnex::roots {
namespace {

using calc::Complex;

// Real coefficients from the highest power down, as the user types them.
Coefficients Real(std::initializer_list<float> highest_first) {
  Coefficients a{};
  int k = static_cast<int>(highest_first.size());
  for (float v : highest_first) a[k--] = {v, 0};
  return a;
}

TEST(ArgRadians, FollowsItsThresholdRules) {
  const float pi = static_cast<float>(3.14159265);
  struct Case {
    float re, im, angle;
  };
  const Case cases[] = {
      {-1, 0, pi},
      {0, -2, -pi / 2},
      {1e-37f, 0, -pi / 2},  // below 1E-36 but not exactly zero
      {0, 0, 0},
      {0, 3, pi / 2},
      {1, 0, 0},
      {1, 1, pi / 4},
      {-1, 1, 3 * pi / 4},
      {-1, -1, -3 * pi / 4},
      {1, -1, -pi / 4},
      {-1e-36f, 0, pi},  // at the threshold the quotient's rules apply
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ArgRadians(c.re, c.im), c.angle) << c.re << "," << c.im;
}

TEST(RefineRoot, QuadraticTakesOneLaguerreStepFromZero) {
  // x² - 3x + 2 from 0: g = -1.5, h = 1.25, s = .25, gm = -2 is chosen, dx = -1.
  Complex x{};
  SearchEvents events;
  RefineRoot(Real({1, -3, 2}), 2, x, false, events);
  EXPECT_EQ(x, (Complex{1, 0}));
  EXPECT_TRUE(events.empty());
}

TEST(RefineRoot, LinearPolynomialTakesANewtonStep) {
  struct Case {
    float a2, a1, root;
  };
  for (const Case& c : {Case{2, 4, -2}, Case{4, -1, 0.25f}, Case{-5, 10, 2}, Case{3, 1, -1.0f / 3}}) {
    Complex x{};
    SearchEvents events;
    RefineRoot(Real({c.a2, c.a1}), 1, x, false, events);
    EXPECT_FLOAT_EQ(x.re, c.root) << c.a2 << "x + " << c.a1;
    EXPECT_EQ(x.im, 0);
    EXPECT_TRUE(events.empty());
  }
}

TEST(RefineRoot, StallRuleCanStopARealStartAwayFromARoot) {
  // A real polynomial whose complex roots the iteration from 0 only reaches after leaving the
  // real axis; the step grows at iteration 7 and the run ends there, far from any root.
  const Coefficients a =
      Real({-3.92274475f, 8.93017578f, -7.25664949f, 1.20970631f, 0.745714188f, -1.56328392f,
            -8.9216156f});
  Complex x{};
  SearchEvents events;
  RefineRoot(a, 6, x, false, events);
  EXPECT_NEAR(x.re, -1.192, 1e-3);
  EXPECT_NEAR(x.im, -2.211, 1e-3);
  EXPECT_TRUE(events.empty());
}

TEST(RefineRoot, StartAtZeroFaultsWhenBothDerivativesVanishThere) {
  // x³ - 1 at 0: p' = p'' = 0, so g, h, s and both denominators are 0 and m/0 faults; the step
  // keeps its previous value 0 and the run ends where it started.
  Complex x{};
  SearchEvents events;
  RefineRoot(Real({1, 0, 0, -1}), 3, x, false, events);
  EXPECT_EQ(x, (Complex{}));
  EXPECT_EQ(events, (SearchEvents{11}));
}

TEST(FindRoots, QuadraticRootsAreExactAndSorted) {
  SearchEvents events;
  const Roots r = FindRoots(Real({1, -3, 2}), 2, events);
  EXPECT_EQ(r[1], (Complex{1, 0}));
  EXPECT_EQ(r[2], (Complex{2, 0}));
  EXPECT_FALSE(std::signbit(r[1].im));
  EXPECT_FALSE(std::signbit(r[2].im));
  EXPECT_TRUE(events.empty());
}

TEST(FindRoots, SpecialCoefficients) {
  struct Case {
    const char* name;
    Coefficients a;
    int m;
    std::vector<Complex> roots;
  };
  const Case cases[] = {
      {"linear 2x + 4", Real({2, 4}), 1, {{-2, 0}}},
      {"zero constant term x² - 3x", Real({1, -3, 0}), 2, {{0, 0}, {3, 0}}},
      {"all coefficients zero", Real({0, 0, 0, 0}), 3, {{0, 0}, {0, 0}, {0, 0}}},
      {"ascending real parts", Real({1, -4, 1, 6}), 3, {{-1, 0}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SearchEvents events;
    const Roots r = FindRoots(c.a, c.m, events);
    for (int i = 1; i <= c.m; ++i) {
      EXPECT_FLOAT_EQ(r[i].re, c.roots[i - 1].re) << c.name << " root " << i;
      EXPECT_FLOAT_EQ(r[i].im, c.roots[i - 1].im) << c.name << " root " << i;
    }
    EXPECT_TRUE(events.empty()) << c.name;
  }
}

TEST(FindRoots, ComplexCoefficients) {
  // (x - j)(x - 2) = x² - (2 + j)x + 2j.
  Coefficients a{};
  a[3] = {1, 0};
  a[2] = {-2, -1};
  a[1] = {0, 2};
  SearchEvents events;
  const Roots r = FindRoots(a, 2, events);
  EXPECT_NEAR(r[1].re, 0, 1e-6);
  EXPECT_NEAR(r[1].im, 1, 1e-6);
  EXPECT_NEAR(r[2].re, 2, 1e-6);
  EXPECT_NEAR(r[2].im, 0, 1e-6);
  EXPECT_TRUE(events.empty());
}

TEST(FindRoots, EqualRealPartsKeepTheirOrder) {
  // x² + 1: deflation finds one of ±j first; after sorting both have real part 0.
  SearchEvents events;
  const Roots r = FindRoots(Real({1, 0, 1}), 2, events);
  EXPECT_NEAR(std::fabs(r[1].im), 1, 1e-6);
  EXPECT_FLOAT_EQ(r[1].im, -r[2].im);
  EXPECT_EQ(r[1].re, r[2].re);
}

TEST(FindRoots, ZeroLeadingCoefficientFaults) {
  // Accepted as typed; the missing highest power makes a later step divide by zero, so the
  // program reports it and keeps nothing.
  struct Case {
    Coefficients a;
    int m;
  };
  for (const Case& c : {Case{Real({0, 1, -2}), 2}, Case{Real({0, 5}), 1}, Case{Real({0, 1, -3, 2}), 3}}) {
    SearchEvents events;
    FindRoots(c.a, c.m, events);
    EXPECT_NE(std::find(events.begin(), events.end(), 11), events.end()) << "degree " << c.m;
  }
}

}  // namespace
}  // namespace tarnex::roots
