#include "teepi/tee_pi.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <complex>

namespace tarnex::teepi {
namespace {

using C = std::complex<double>;

ImpedanceTable WithSources(Direction direction, C a, C b, C c) {
  ImpedanceTable table{};
  const int first = SourceFirst(direction);
  const C values[] = {a, b, c};
  for (int i = 0; i < kBranches; ++i) table[first + i] = {values[i].real(), values[i].imag()};
  return table;
}

// A store whose TEEPI slots hold something recognisable.
global::GlobalStore MarkedStore() {
  global::GlobalStore store;
  for (int k = 0; k < global::kSlots; ++k) store.Set(k, {100.0f + k, -1.0f - k});
  return store;
}

// Cases whose results are exact in single precision, both ways, and what reaches the store.
TEST(TeePi, ExactCasesBothWaysAndIntoTheStore) {
  const C j(0, 1);
  struct Case {
    Direction direction;
    C given[3], expected[3];
  };
  const Case cases[] = {
      {Direction::kPiToTee, {30, 30, 30}, {10, 10, 10}},
      {Direction::kTeeToPi, {10, 10, 10}, {30, 30, 30}},
      {Direction::kPiToTee, {10, 10.0 * j, -10.0 * j}, {10.0 * j, 10, -10.0 * j}},
      {Direction::kTeeToPi, {10.0 * j, 10, -10.0 * j}, {10, 10.0 * j, -10.0 * j}},
  };
  for (const Case& c : cases) {
    FaultTrap trap;
    global::GlobalStore store = MarkedStore();
    ImpedanceTable table = WithSources(c.direction, c.given[0], c.given[1], c.given[2]);
    EXPECT_TRUE(TransformAndStore(trap, c.direction, table, store));
    EXPECT_EQ(trap.code(), 0);
    for (int i = 0; i < kBranches; ++i) {
      const Impedance& z = table[ResultFirst(c.direction) + i];
      EXPECT_EQ(C(z.re, z.im), c.expected[i]) << i;
      EXPECT_EQ(store.Slot(global::kTeepiFirst + i),
                (calc::Complex{float(c.expected[i].real()), float(c.expected[i].imag())}));
    }
    // Nothing but the TEEPI slots changes.
    EXPECT_EQ(store.Slot(3), (calc::Complex{103, -4}));
    EXPECT_EQ(store.Slot(7), (calc::Complex{107, -8}));
  }
}

// Unequal complex branches against the formulas in double precision: each result comes from
// the right operands and lands in the right place, in both directions.
TEST(TeePi, UnequalBranchesFollowTheFormulas) {
  const C z1(3, 4), z2(1, -2), z3(5, 1);
  FaultTrap trap;
  ImpedanceTable table = WithSources(Direction::kPiToTee, z1, z2, z3);
  Transform(trap, Direction::kPiToTee, table);
  const C s = z1 + z2 + z3;
  const C tee[] = {z1 * z2 / s, z2 * z3 / s, z3 * z1 / s};
  for (int i = 0; i < kBranches; ++i) {
    EXPECT_NEAR(table[kZA + i].re, tee[i].real(), 1e-6 * std::abs(tee[i])) << i;
    EXPECT_NEAR(table[kZA + i].im, tee[i].imag(), 1e-6 * std::abs(tee[i])) << i;
  }

  const C za(2, -1), zb(4, 3), zc(-1, 6);
  table = WithSources(Direction::kTeeToPi, za, zb, zc);
  Transform(trap, Direction::kTeeToPi, table);
  const C pi[] = {za + zc + za * zc / zb, zb + za + zb * za / zc, zc + zb + zc * zb / za};
  for (int i = 0; i < kBranches; ++i) {
    EXPECT_NEAR(table[kZ1 + i].re, pi[i].real(), 1e-6 * std::abs(pi[i])) << i;
    EXPECT_NEAR(table[kZ1 + i].im, pi[i].imag(), 1e-6 * std::abs(pi[i])) << i;
  }
  EXPECT_EQ(trap.code(), 0);
}

// Terms are rounded to single, sums are double: 1 + 1 + 1·1/3 is 2 plus a single-precision
// third, and 1·1/(1 + 1 + 1) is a single-precision third.
TEST(TeePi, TermsAreSingleAndSumsDouble) {
  FaultTrap trap;
  ImpedanceTable table = WithSources(Direction::kTeeToPi, 1, 3, 1);
  Transform(trap, Direction::kTeeToPi, table);
  EXPECT_EQ(table[kZ1].re, 2.0 + double{1.0f / 3.0f});
  EXPECT_NE(table[kZ1].re, 2.0 + 1.0 / 3.0);
  EXPECT_NE(table[kZ1].re, double{2.0f + 1.0f / 3.0f});

  table = WithSources(Direction::kPiToTee, 1, 1, 1);
  Transform(trap, Direction::kPiToTee, table);
  EXPECT_EQ(table[kZA].re, double{1.0f / 3.0f});
  EXPECT_EQ(trap.code(), 0);
}

// A pi whose branches sum to zero: every quotient is 0/0. The results keep what they held,
// the failure is 5, and the store is not touched.
TEST(TeePi, ZeroSumRecordsFiveAndStoresNothing) {
  for (const Impedance before : {Impedance{0, 0}, Impedance{7, -7}}) {
    FaultTrap trap;
    global::GlobalStore store = MarkedStore();
    ImpedanceTable table = WithSources(Direction::kPiToTee, C(1, 1), C(-2, 0), C(1, -1));
    for (int i = kZA; i <= kZC; ++i) table[i] = before;
    EXPECT_FALSE(TransformAndStore(trap, Direction::kPiToTee, table, store));
    EXPECT_EQ(trap.code(), 5);
    for (int i = kZA; i <= kZC; ++i) {
      EXPECT_EQ(table[i].re, before.re);
      EXPECT_EQ(table[i].im, before.im);
    }
    for (int k = 0; k < global::kSlots; ++k)
      EXPECT_EQ(store.Slot(k), (calc::Complex{100.0f + k, -1.0f - k})) << k;
  }
}

TEST(TeePi, FaultRecordedBeforeTheTransformationAlsoStoresNothing) {
  FaultTrap trap;
  trap.Raise(kOverflow);
  global::GlobalStore store = MarkedStore();
  ImpedanceTable table = WithSources(Direction::kPiToTee, 30, 30, 30);
  EXPECT_FALSE(TransformAndStore(trap, Direction::kPiToTee, table, store));
  EXPECT_EQ(table[kZA].re, 10);
  EXPECT_EQ(store.Slot(4), (calc::Complex{104, -5}));
}

TEST(TeePi, ResultsBeyondSingleRange) {
  // A term beyond single range is abandoned: Z1 keeps its value, the failure is 6.
  FaultTrap trap;
  ImpedanceTable table = WithSources(Direction::kTeeToPi, 1e30, 1, 1e30);
  table[kZ1] = {5, 5};
  Transform(trap, Direction::kTeeToPi, table);
  EXPECT_EQ(trap.code(), 6);
  EXPECT_EQ(table[kZ1].re, 5);
  EXPECT_EQ(table[kZ1].im, 0);  // the imaginary part of the term is 0 and fits

  // Each term fits but the double sums do not fit a slot: 6, and no slot is written.
  trap.Clear();
  global::GlobalStore store = MarkedStore();
  table = WithSources(Direction::kTeeToPi, 3e38, 3e38, 3e38);
  EXPECT_FALSE(TransformAndStore(trap, Direction::kTeeToPi, table, store));
  EXPECT_EQ(trap.code(), 6);
  EXPECT_GT(table[kZ1].re, FLT_MAX);
  EXPECT_EQ(store.Slot(4), (calc::Complex{104, -5}));
  EXPECT_EQ(store.Slot(6), (calc::Complex{106, -7}));
}

TEST(TeePi, ZeroBranchNeedsBothPartsExactlyZero) {
  struct Case {
    C a, b, c;
    bool zero;
  };
  const Case cases[] = {
      {C(1, 0), C(0, 1), C(-1, -1), false},   {C(1, 0), C(0, 0), C(2, 0), true},
      {C(-0.0, 0), C(1, 0), C(1, 0), true},   {C(1, 0), C(1, 0), C(0, 1e-30), false},
      {C(1e-38, 0), C(1, 0), C(1, 0), false},
  };
  for (const Case& c : cases) {
    for (Direction d : {Direction::kPiToTee, Direction::kTeeToPi}) {
      ImpedanceTable table = WithSources(d, c.a, c.b, c.c);
      EXPECT_EQ(HasZeroBranch(table, SourceFirst(d)), c.zero) << c.a << c.b << c.c;
      // The other half of the table is all zero and does not count.
      EXPECT_TRUE(HasZeroBranch(table, ResultFirst(d)));
    }
  }
}

}  // namespace
}  // namespace tarnex::teepi
