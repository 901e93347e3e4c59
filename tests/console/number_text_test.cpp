/*
 * Pins down how numbers turn into text and back, and how halves round when a text is centred.
 * Formatting leaves a blank where a minus sign would stand, and parsing takes the number at the
 * start of a text and ignores the rest. Float results are compared exactly, so a parsed value must
 * be the very float of the literal.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace tarnex {
namespace {

struct TextCase {
  float value;
  const char* text;
};

TEST(NumberText, FormatsAsTheProgramShowsNumbers) {
  // Seven digits decide the form: 9999999 stays plain, 10000000 takes an exponent. A small value
  // stays plain if its digits fit in seven decimals: .0871557 does, .00012345 needs eight and
  // becomes 1.2345E-04.
  const TextCase cases[] = {
      {0.5f, " .5"},
      {-3.0f, "-3"},
      {100.0f, " 100"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {1e-6f, " .000001"},  // stored as 9.99999997E-07
      {1e-7f, " .0000001"},
      {1.5e-8f, " 1.5E-08"},
      {0.1f, " .1"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {-0.25f, "-.25"},
      {3.1415927f, " 3.141593"},
      {0.0871557f, " .0871557"},
      {1.414214f, " 1.414214"},
      {-135.0f, "-135"},
      {9999999.0f, " 9999999"},
      {999999995904.0f, " 1E+12"},  // carry through every digit
      {262144.0f, " 262144"},
      {0.00012345f, " 1.2345E-04"},
      {123.456f, " 123.456"},
      {1.0e-37f, " 1E-37"},
      {3.402823e38f, " 3.402823E+38"},
      {1.2345675e7f, " 1.234568E+07"},  // eighth digit 5 rounds up, not to even
      {1.2345665e7f, " 1.234567E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
}

TEST(NumberText, IntegersAreWrittenInFull) {
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(12), " 12");
  EXPECT_EQ(NumberText(-7), "-7");
  EXPECT_EQ(NumberText(123456789), " 123456789");
  EXPECT_EQ(TrimmedNumberText(0.5f), ".5");
  EXPECT_EQ(TrimmedNumberText(-2.0f), "-2");
}

TEST(ParseNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    float value;
  };
  // Reading stops where the number cannot go on: "12-22-2026" gives 12, and "1E+", with no
  // exponent digits, gives 1. D marks an exponent as E does.
  const Case cases[] = {
      {"", 0},          {"abc", 0},       {"2.5E3", 2500},   {"  -7x", -7},
      {"12-22-2026", 12}, {"07", 7},      {"1.5D2", 150},    {"+.5", 0.5f},
      {"1E", 1},        {"1E+", 1},       {"-", 0},          {".", 0},
      {"3.25e-2", 0.0325f}, {"1 2", 1},   {"0.1", 0.1f},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(ParseNumber, ReportsOverflowBeyondSingleRange) {
  int failure = 0;
  EXPECT_EQ(ParseNumber("1E39", &failure), 3.4028235e38f);
  EXPECT_EQ(failure, 6);
  failure = 0;
  EXPECT_EQ(ParseNumber("-1E40", &failure), -3.4028235e38f);
  EXPECT_EQ(failure, 6);
  // Cleared so that the 6 from the call before cannot pass for this call's result.
  failure = 0;
  EXPECT_EQ(ParseNumber("1E38", &failure), 1e38f);
  EXPECT_EQ(failure, 0);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(22.5), 22);
  EXPECT_EQ(RoundHalfEven(23.5), 24);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  // Counts read from files or typed can be far outside int: they saturate, never wrap.
  EXPECT_EQ(RoundHalfEven(1e21), INT_MAX);
  EXPECT_EQ(RoundHalfEven(-3.402822e38), INT_MIN);
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
  // The column is (80 - length) / 2 with halves to even: 35 gives 22.5, hence 22.
  EXPECT_EQ(CentredColumn(35), 22);
  EXPECT_EQ(CentredColumn(36), 22);
  EXPECT_EQ(CentredColumn(37), 22);  // 21.5 → 22
  EXPECT_EQ(CentredColumn(39), 20);  // 20.5 → 20
}

}  // namespace
}  // namespace tarnex
