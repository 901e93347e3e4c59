// The Argand diagram: the point list and its scale, and the diagram run from the
// calculator's Plot-Graph menu with its phasors, labels, cursor and readout.
#include "graph/argand_diagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_fixture.h"
#include "golden_image.h"

namespace tarnex::graph {
namespace {

// Register 7 holds the largest parts of all, yet "25" leaves it out, so the scale must be 4 from
// register 2 and not 100. Each digit of the selection names one register.
TEST(ArgandPointsTest, LinearScaleIsTheLargestPartOfTheChosenRegisters) {
  FaultTrap trap;
  calc::RegisterFile regs;
  regs.Set(2, {3, 4});
  regs.Set(5, {-1, 0});
  regs.Set(7, {100, 100});  // not chosen
  ArgandPoints p = ArgandPointList(trap, regs, "25", true);
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.scale, 4);
  EXPECT_EQ(p.entries[0].reg, 2);
  EXPECT_EQ(p.entries[0].x, 3);
  EXPECT_EQ(p.entries[0].y, 4);
  EXPECT_EQ(p.entries[1].reg, 5);
  EXPECT_EQ(p.entries[1].x, -1);
  EXPECT_EQ(p.entries[1].y, 0);
  // The larger |x| decides when it exceeds every |y|.
  regs.Set(2, {-6, 4});
  EXPECT_EQ(ArgandPointList(trap, regs, "25", true).scale, 6);
}

TEST(ArgandPointsTest, NonLinearRadiusIsTheRootOfMagnitudePlusOne) {
  FaultTrap trap;
  calc::RegisterFile regs;
  regs.Set(1, {0, 8});
  ArgandPoints p = ArgandPointList(trap, regs, kAllRegisters, false);
  ASSERT_EQ(p.entries.size(), 1u);
  EXPECT_EQ(p.entries[0].x, 0);  // exactly, though cos(90 x 0.0174533) is not 0
  EXPECT_FLOAT_EQ(p.entries[0].y, 3);
  EXPECT_FLOAT_EQ(p.scale, 3);
  regs.Set(1, {3, 4});  // magnitude 5: radius sqrt(6) at 53.13 degrees
  p = ArgandPointList(trap, regs, "1", false);
  // The angle is kept and only the radius changes: 3/5 = 0.6 and 4/5 = 0.8 are the cosine and
  // sine, so sqrt(6) = 2.449 gives about (1.470, 1.960).
  EXPECT_NEAR(p.entries[0].x, 0.6f * std::sqrt(6.0f), 1e-5f);
  EXPECT_NEAR(p.entries[0].y, 0.8f * std::sqrt(6.0f), 1e-5f);
  regs.Set(1, {-8, 0});
  p = ArgandPointList(trap, regs, "1", false);
  EXPECT_FLOAT_EQ(p.entries[0].x, -3);
  EXPECT_EQ(p.entries[0].y, 0);  // exactly
  EXPECT_EQ(trap.code(), kNoFailure);
}

TEST(ArgandPointsTest, ZeroRegistersAndUnchosenOnesAreLeftOut) {
  FaultTrap trap;
  calc::RegisterFile regs;
  // A new register file is all zero, so even the selection of all registers gives no entry; scale
  // 0 is how that shows.
  ArgandPoints none = ArgandPointList(trap, regs, kAllRegisters, true);
  EXPECT_TRUE(none.entries.empty());
  EXPECT_EQ(none.scale, 0);
  // One non-zero part is enough to keep a register, and the scale takes its absolute value: -2
  // gives 2.
  regs.Set(3, {0, -2});
  EXPECT_EQ(ArgandPointList(trap, regs, "1245", true).scale, 0);
  EXPECT_EQ(ArgandPointList(trap, regs, "H", true).scale, 0);  // an Up key's code
  EXPECT_EQ(ArgandPointList(trap, regs, "3", true).scale, 2);
}

TEST(ArgandPointsTest, ALetterAOrNothingMeansAllRegisters) {
  // An A in either case wins over the digits around it, so "1A3" is all registers and not just 1
  // and 3.
  for (const char* typed : {"A", "a", "", "1A3", "12a"})
    EXPECT_EQ(ArgandSelection(typed), kAllRegisters) << typed;
  EXPECT_EQ(ArgandSelection("135"), "135");
  EXPECT_EQ(ArgandSelection("H"), "H");
}

class ArgandDiagramTest : public calc::CalcFixture {
 protected:
  std::string Grid(int row, int column, int count) const {
    std::string s;
    // A cell that holds 0 counts as a blank. The codes are converted together at the end because
    // one CP437 code can become several UTF-8 bytes; `count` is thus cells, not bytes.
    for (int c = column; c < column + count; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    return Cp437ToUtf8(s);
  }
  // A pixel at offset (px, py) of the plot area.
  int Pixel(int px, int py) const { return console.graphics().Pixel(px + 1, py + 1); }
  // Whether the 7 x 7 square centred on plot offset (px, py) is painted solid.
  bool SolidSquare(int px, int py) const {
    for (int y = py - 3; y <= py + 3; ++y)
      for (int x = px - 3; x <= px + 3; ++x)
        if (!Pixel(x, y)) return false;
    // One pixel just outside the left edge and one off the lower right corner must be clear, or a
    // larger painted area would pass as the square.
    return !Pixel(px - 4, py) && !Pixel(px + 4, py + 4);
  }
  static bool Has(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
  }
  void TwoRegisters() {
    session.registers.Set(2, {3, 4});
    session.registers.Set(5, {-1, 0});
    session.registers.symbol[5] = "V";
  }
};

TEST_F(ArgandDiagramTest, LinearPhasorsWithSquaresLabelsAndTheCursorOnTheFirst) {
  TwoRegisters();
  // `p` opens the Plot-Graph menu, `a` takes the Argand diagram, 25 answers the register question
  // and 1 the scale question with linear; 2 would be non-linear.
  EXPECT_TRUE(Run("pa25{Enter}1"));
  EXPECT_TRUE(console.graphics_mode());
  // m = 4: (3, 4) is drawn at (1.89, 3.6), offset (469, 20), under the cursor; (-1, 0) at
  // (-0.63, 0), offset (268, 203).
  EXPECT_TRUE(SolidSquare(268, 203));
  EXPECT_EQ(Pixel(469, 20), 1);
  EXPECT_EQ(Grid(13, 36, 3), "5:V");
  EXPECT_EQ(Grid(1, 61, 3), "2: ");
  EXPECT_EQ(Grid(27, 20, 8), "Reg#...2");
  EXPECT_EQ(Grid(27, 35, 20), "Real......(2) =  3  ");
  EXPECT_EQ(Grid(28, 35, 20), "Imaginary (2) =  4  ");
  EXPECT_EQ(Grid(29, 35, 20), "Magnitude (2) =  5  ");
  EXPECT_EQ(Grid(30, 35, 24), "Angle.....(2) =  53.1301");
  EXPECT_EQ(Grid(30, 3, 14), "Argand diagram");
  EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, "argand_linear"));
}

TEST_F(ArgandDiagramTest, TheCursorWrapsBothWaysAndOtherKeysRepeatTheStep) {
  TwoRegisters();
  session.registers.Set(9, {0, -1});
  // Each entry gives a key and the register under the cursor after it. Right goes from 2 to 5,
  // Enter repeats it to 9, Up repeats it and wraps to 2; Left wraps back to 9 and then goes to 5,
  // and Down repeats Left to 2.
  struct Step {
    const char* key;
    const char* reg;
  };
  // Registers 2, 5, 9; the cursor starts on 2.
  const Step steps[] = {{"{Right}", "5"}, {"{Enter}", "9"}, {"{Up}", "2"},  {"{Left}", "9"},
                        {"{Left}", "5"},  {"{Down}", "2"},  {"{Ctrl+Left}", "9"}};
  backend.Type("pa{Enter}1");
  std::vector<std::string> seen;
  for (const Step& s : steps) {
    backend.Type(s.key);
    // The reading is queued between the keys and happens while Run plays them, so `seen` fills
    // only during the Run below.
    backend.At([&] { seen.push_back(Grid(27, 27, 1)); });
  }
  EXPECT_TRUE(Run(""));
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], steps[k].reg) << k;
}

TEST_F(ArgandDiagramTest, NonLinearPointOnTheAxisWithItsTrueValuesInTheReadout) {
  session.registers.Set(1, {0, 8});
  EXPECT_TRUE(Run("pa{Enter}2"));
  // m = 3: the point (0, 2.7) lands on offset (318, 20); x is exactly on the y-axis.
  EXPECT_EQ(console.graphics().Pixel(319, 21), 1);
  // The readout keeps the register's own magnitude 8, though the point is drawn at radius 3.
  EXPECT_EQ(Grid(29, 35, 20), "Magnitude (1) =  8  ");
  EXPECT_EQ(Grid(30, 35, 20), "Angle.....(1) =  90 ");
  EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, "argand_non_linear"));
}

TEST_F(ArgandDiagramTest, EscFromThePlotReturnsToTheCalculatorScreen) {
  TwoRegisters();
  EXPECT_TRUE(Run("pa{Enter}1{Esc}"));
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_EQ(Text(5, 5, 20), " Reg# 2 ▒▒▒ 3       ");
  // These hot letters on row 25 belong to the calculator's menu, so finding them shows that the
  // plot has been left.
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
  EXPECT_EQ(session.registers.Value(2), (calc::Complex{3, 4}));  // read, never changed
}

TEST_F(ArgandDiagramTest, TheSelectionIsKeptAndAllIsOfferedAsA) {
  TwoRegisters();
  EXPECT_TRUE(Run("pa{Ctrl+Backspace}a{Enter}{Esc}"));
  EXPECT_EQ(session.argand_selection, kAllRegisters);
  EXPECT_TRUE(Run("pa"));
  EXPECT_EQ(Text(22, 13, 28), "Enter Reg# 1...9 or All.► A ");
  EXPECT_TRUE(Run("pa{Ctrl+Backspace}5{Enter}{Esc}"));
  EXPECT_EQ(session.argand_selection, "5");
  EXPECT_TRUE(Run("pa"));
  EXPECT_EQ(Text(22, 39, 2), "5 ");
  EXPECT_TRUE(Has(Text(25), "Enter register numbers for display, or A for all"));
}

TEST_F(ArgandDiagramTest, AllChosenRegistersNullSaySoWithoutTheGraphicsScreen) {
  session.registers.Set(4, {1, 1});
  // Register 4 is non-zero but only 3 is chosen, so the list is empty. The scale question is still
  // answered first; the x given to Run is the "any key" for the message.
  backend.Type("pa3{Enter}1");
  std::string legend;
  backend.At([&] { legend = Text(25); });
  EXPECT_TRUE(Run("x"));
  EXPECT_TRUE(Has(legend, " Cannot plot - all registers null...any key to continue "));
  // No frame may reach the screen: the check for an empty list has to come before the switch to
  // graphics.
  EXPECT_EQ(backend.graphics_presents(), 0);
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
}

TEST_F(ArgandDiagramTest, UpInTheRegisterFieldLeavesNoRegisterChosen) {
  session.registers.Set(4, {1, 1});
  // Up puts its key code H in the field; it is kept as the selection and matches no register, so
  // the message comes although register 4 is non-zero.
  backend.Type("pa{Up}1");
  std::string legend;
  backend.At([&] { legend = Text(25); });
  EXPECT_TRUE(Run("x"));
  EXPECT_TRUE(Has(legend, " Cannot plot - all registers null...any key to continue "));
  EXPECT_EQ(session.argand_selection, "H");
}

TEST_F(ArgandDiagramTest, EscInEitherQuestionReturnsWithoutDrawing) {
  session.registers.Set(4, {1, 1});
  // The first script leaves at the register question, the second accepts that one and leaves at
  // the scale question.
  for (const char* keys : {"pa{Esc}", "pa{Enter}{Esc}"}) {
    EXPECT_TRUE(Run(keys)) << keys;
    EXPECT_EQ(backend.graphics_presents(), 0) << keys;
    EXPECT_EQ(HotLetters(25), "EVCRZLGMPH") << keys;
  }
}

}  // namespace
}  // namespace tarnex::graph
