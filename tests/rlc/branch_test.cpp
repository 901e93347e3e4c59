/*
 * Runs ComputeBranch on fixed R, L, C, f inputs and checks the figures, the displayed texts and
 * the fault code. The call updates a BranchQuantities in place and returns an outcome; both then
 * go to BranchResultTexts, which turns them into the result rows. A quantity without a value keeps
 * what it held before, so several tests start from marked or earlier values to tell a kept field
 * from a computed one.
 */
#include "rlc/branch.h"

#include <gtest/gtest.h>

#include <string>

#include "console/number_text.h"

namespace tarnex::rlc {
namespace {

// The words are padded to 14 characters while the expected numbers are not, so these trailing
// blanks take part in the comparison.
const std::string U = " Undefined    ";
const std::string I = " Infinite     ";
const std::string Z0 = " Zero         ";
const std::string RES = " Resonance    ";

// Working quantities left by some earlier branch: no case may show any of them.
BranchQuantities Stale() {
  // 777 is not a result of the cases below, so it shows up at once in a text and also marks a
  // field that a call left unwritten.
  BranchQuantities q;
  q.rs = q.x = q.z = q.az = q.g = q.b = q.y = q.ay = q.fo = q.q = q.bw = 777;
  return q;
}

// One branch and what must come of it: failure is the code left in the trap, 0 for none, and shown
// has one text per result row in the order given below.
struct Case {
  const char* name;
  char type;
  BranchInputs in;
  int failure;
  // Rs X Z AZ G B Y AY fo Q Bw, resonance row
  ResultTexts shown;
};

// The series case at 500 Hz can be checked by hand: ωL is 31.416 and 1/(ωC) is 318.310, so X is
// -286.894, and with R = 10 the magnitude of Z is 287.068.
const Case kCases[] = {
    {"series resonance snapped", 'S', {10, 0.1f, 1e-6f, 503.2921f}, 0,
     {" 10", Z0, " 10", " 0", " .1", Z0, " .1", " 0", " 503.2921", " 31.62278", " 15.91549", RES}},
    {"pure resistor at d.c.", 'S', {100, 0, 0, 0}, 0,
     {" 100", " 0", " 100", " 0", " .01", " 0", " .01", " 0", U, U, U, ""}},
    {"series without R above resonance", 'S', {0, 1, 1, 1}, 0,
     {" 0", " 6.124031", " 6.124031", " 90", " 0", "-.1632912", " .1632912", "-90", " .1591549", I,
      Z0, ""}},
    // The admittance angle has no value either; it must not show an earlier branch's.
    {"series resonance without R", 'S', {0, 0.1f, 1e-6f, 503.2921f}, 5,
     {" 0", Z0, Z0, " 0", U, U, U, U, " 503.2921", I, Z0, RES}},
    {"parallel resonance without R", 'P', {0, 0.1f, 1e-6f, 503.2921f}, 5,
     {U, U, U, U, " 0", Z0, Z0, " 0", " 503.2921", I, Z0, RES}},
    {"parallel R and C", 'P', {1000, 0, 1e-6f, 1000}, 0,
     {" 24.70452", "-155.2231", " 157.1767", "-80.95694", " .001", " 6.283185E-03",
      " 6.362265E-03", " 80.95694", U, U, U, ""}},
    {"series worked example at resonance", 'S', {10, 0.01f, 1e-6f, 1591.549f}, 0,
     {" 10", Z0, " 10", " 0", " .1", Z0, " .1", " 0", " 1591.549", " 10", " 159.1549", RES}},
    {"series worked example below resonance", 'S', {10, 0.01f, 1e-6f, 500}, 0,
     {" 10", "-286.894", " 287.0682", "-88.0037", " 1.213472E-04", " 3.481379E-03",
      " 3.483493E-03", " 88.0037", " 1591.549", " 10", " 159.1549", ""}},
    {"parallel worked example at resonance", 'P', {10000, 0.01f, 1e-6f, 1591.549f}, 0,
     {" 10000", Z0, " 10000", " 0", " .0001", Z0, " .0001", " 0", " 1591.549", " 100",
      " 15.91549", RES}},
    // A branch of nothing: a series short, a parallel open circuit.
    {"empty series branch", 'S', {0, 0, 0, 50}, 5,
     {" 0", " 0", " 0", " 0", U, U, U, U, U, U, U, ""}},
    {"empty parallel branch", 'P', {0, 0, 0, 50}, 5,
     {U, U, U, U, " 0", " 0", " 0", " 0", U, U, U, ""}},
    // Q and Bw are not computed for a negative resistance; they must not show old values.
    {"negative series resistance", 'S', {-10, 0.1f, 1e-6f, 503.2921f}, 0,
     {"-10", Z0, " 10", " 180", "-.1", Z0, " .1", " 180", " 503.2921", U, U, RES}},
    {"negative parallel resistance", 'P', {-1000, 0, 1e-6f, 1000}, 0,
     {"-24.70452", "-155.2231", " 157.1767", "-99.04306", "-.001", " 6.283185E-03",
      " 6.362265E-03", " 99.04306", U, U, U, ""}},
};

TEST(ComputeBranch, CasesAsTheScreenShowsThem) {
  for (const Case& c : kCases) {
    FaultTrap trap;
    BranchQuantities q = Stale();
    BranchOutcome outcome = ComputeBranch(trap, c.type, c.in, q);
    ResultTexts shown = BranchResultTexts(c.type, c.in, q, outcome);
    const char* rows[] = {"Rs", "X", "Z", "AZ", "G", "B", "Y", "AY", "fo", "Q", "Bw", "f=fo"};
    for (int k = 0; k < kResultRows; ++k) EXPECT_EQ(shown[k], c.shown[k]) << c.name << ": " << rows[k];
    EXPECT_EQ(trap.code(), c.failure) << c.name;
  }
}

// At the snap fo takes the value of f itself, which is why exact float equality is right here and
// X is exactly 0 instead of a small remainder.
TEST(ComputeBranch, TheSnapMakesFoEqualF) {
  FaultTrap trap;
  BranchQuantities q;
  ComputeBranch(trap, 'S', {10, 0.1f, 1e-6f, 503.2921f}, q);
  EXPECT_EQ(q.fo, 503.2921f);
  EXPECT_EQ(q.x, 0.0f);
  // Two millionths away is no longer resonance.
  ComputeBranch(trap, 'S', {10, 0.1f, 1e-6f, 503.2921f * 1.000002f}, q);
  EXPECT_NE(q.fo, 503.2921f * 1.000002f);
  EXPECT_NE(q.x, 0.0f);
  EXPECT_EQ(BranchResultTexts('S', {10, 0.1f, 1e-6f, 503.2921f * 1.000002f}, q, {})[11], "");
}

// One q passes through three calls, so the later two can only show the first call's Q and Bw if
// they leave both fields alone.
TEST(ComputeBranch, QAndBwKeepTheirValuesWhenUndefined) {
  FaultTrap trap;
  BranchQuantities q;
  ComputeBranch(trap, 'S', {10, 0.1f, 1e-6f, 100}, q);
  const float q_before = q.q, bw_before = q.bw;
  // Q follows from resonance, not from the 100 Hz applied: 2π·503.2921·0.1/10 = 31.62278.
  EXPECT_EQ(NumberText(q_before), " 31.62278");
  ComputeBranch(trap, 'S', {100, 0, 0, 0}, q);  // no resonance
  EXPECT_EQ(q.q, q_before);
  EXPECT_EQ(q.bw, bw_before);
  // Resonance lies near 0.159 Hz and f is 1 Hz, so the susceptance is not 0, its reciprocal exists
  // and no fault is raised.
  ComputeBranch(trap, 'P', {0, 1, 1, 1}, q);  // resonance, no R
  EXPECT_EQ(q.q, q_before);
  EXPECT_EQ(trap.code(), 0);
}

// A parallel branch gets G and B first, and here both are 0. The reciprocal that would give Rs and
// X then fails with code 5, so those two still hold 777.
TEST(ComputeBranch, AFailedReciprocalKeepsItsTargets) {
  FaultTrap trap;
  BranchQuantities q = Stale();
  BranchOutcome outcome = ComputeBranch(trap, 'P', {0, 0.1f, 1e-6f, 503.2921f}, q);
  EXPECT_TRUE(outcome.reciprocal_of_zero);
  EXPECT_EQ(trap.code(), 5);
  EXPECT_EQ(q.rs, 777.0f);
  EXPECT_EQ(q.x, 777.0f);
  EXPECT_EQ(q.g, 0.0f);
  EXPECT_EQ(q.b, 0.0f);
}

// A type of 0, which marks a column without data, must leave the quantities untouched and raise no
// fault.
TEST(ComputeBranch, AnUnknownTypeComputesNothing) {
  FaultTrap trap;
  BranchQuantities q = Stale();
  ComputeBranch(trap, 0, {10, 1, 1, 1}, q);
  EXPECT_EQ(q.fo, 777.0f);
  EXPECT_EQ(q.rs, 777.0f);
  EXPECT_EQ(trap.code(), 0);
}

TEST(ComputeBranch, ResultsBeyondSingleRangeRaiseOverflow) {
  FaultTrap trap;
  BranchQuantities q;
  // ω is about 6.28e6, so the product is near 1.9e45 while a single ends near 3.4e38.
  ComputeBranch(trap, 'S', {1, 3e38f, 0, 1e6f}, q);  // X = L·ω far beyond single range
  EXPECT_EQ(trap.code(), 6);
  EXPECT_EQ(q.x, 0.0f);  // kept its previous value
}

}  // namespace
}  // namespace tarnex::rlc
