// RLC started from the calculator's L: the transfer into the registers on return, and the
// Main Menu item that leaves both programs.
#include <gtest/gtest.h>

#include <string>

#include "calc/calc_fixture.h"

namespace tarnex::calc {
namespace {

class RlcFromCalculatorTest : public CalcFixture {
 protected:
  // L, then the series branch R 10, L .01, C 1E-6 at 500 Hz entered as branch n.
  static std::string BranchFromTheBar(int n) {
    return "lNS" + std::to_string(n) + "10{Enter}.01{Enter}1E-6{Enter}500{Enter}Y{Space}";
  }
};

TEST_F(RlcFromCalculatorTest, TransferOfBranch2FillsRegister2AndDrawsIt) {
  session.registers.Set(1, {1, 1});
  EXPECT_TRUE(Run(BranchFromTheBar(2) + "TY2"));
  EXPECT_EQ(Text(5, 5, 69),
            " Reg# 2 ▒▒▒ 10            -286.894     ▒▒ 287.0682      -88.0037     ");
  EXPECT_EQ(session.registers.Value(2), session.global.Slot(2));
  EXPECT_EQ(session.registers.Value(1), (Complex{1, 1}));  // only the branch asked for
  EXPECT_EQ(session.calc.transfer_request, 0);
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
}

TEST_F(RlcFromCalculatorTest, TransferAllFillsRegisters1To3) {
  session.registers.Set(3, {3, 3});
  EXPECT_TRUE(Run(BranchFromTheBar(1) + "TYA"));
  EXPECT_EQ(session.registers.Value(1), session.global.Slot(1));
  EXPECT_EQ(session.registers.Value(2), (Complex{}));  // a branch without data gives 0
  EXPECT_EQ(session.registers.Value(3), (Complex{}));
}

TEST_F(RlcFromCalculatorTest, ARefusedTransferLeavesTheRegistersWhicheverWayRlcIsLeft) {
  session.registers.Set(2, {5, 6});
  for (const char* leave : {"X", "{Esc}", "Z"}) {
    EXPECT_TRUE(Run(BranchFromTheBar(1) + "TY2{Space}" + leave)) << leave;
    EXPECT_EQ(session.registers.Value(2), (Complex{5, 6})) << leave;
    EXPECT_EQ(session.registers.Value(1), (Complex{})) << leave;
    EXPECT_EQ(HotLetters(25), "EVCRZLGMPH") << leave;
  }
  EXPECT_FALSE(Run("lTY2{Space}M"));
  EXPECT_EQ(session.registers.Value(2), (Complex{5, 6}));
  EXPECT_EQ(session.calc.transfer_request, 0);
}

TEST_F(RlcFromCalculatorTest, MainMenuInRlcLeavesTheCalculatorToo) {
  EXPECT_FALSE(Run("lM"));
  EXPECT_EQ(session.calc.leave_request, 1);
  // The next L starts with the request cleared.
  EXPECT_TRUE(Run("l{Esc}"));
  EXPECT_EQ(session.calc.leave_request, 0);
}

}  // namespace
}  // namespace tarnex::calc
