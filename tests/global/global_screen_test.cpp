/*
 * Checks what the Global values screen draws and what its keys do to the store, from the frame and
 * the menus to transfers, zeroing and help. Keys and callbacks are queued and then played by
 * Run(), so a check inside a callback sees the screen at one particular wait. Slots 1 to 3 belong
 * to RLC, 4 to 6 to TEEPI and 11 to 19 to RAZUZ, and these last are shown on the rows of the same
 * number. Tests that run the screen repeatedly refill the store before each pass, because the
 * session keeps its values.
 */
#include "global/global_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "razuz/calculator_screen.h"
#include "global_fixture.h"
#include "help/help_source.h"

namespace tarnex {
namespace {

using GlobalScreenTest = GlobalFixture;

TEST_F(GlobalScreenTest, FrameLabelsAndValueCellsSitInTheirCellsAndColours) {
  // The values cover the number forms: a blank in place of a plus sign, a minus sign, an exponent
  // with seven digits, and a fraction without its leading 0.
  SetSlot(1, 12.5f, -3);
  SetSlot(19, -1.234568e7f, 0.5f);
  // The expectations sit in a callback, and one that never ran would fail nothing. The flag is
  // tested after the run for that reason.
  bool checked = false;
  backend.At([&] {
    checked = true;
    // The headings stand over their cells: 8 + 31 characters put "Real [Rs]" at column 40, and 9 +
    // 7 more put "Imaginary [X]" at 56, where the second value cell starts.
    EXPECT_EQ(Text(1), " Global " + std::string(31, ' ') + "Real [Rs]" + std::string(7, ' ') +
                           "Imaginary [X]" + std::string(12, ' '));
    for (int c : {1, 39, 80}) EXPECT_EQ(console.CellAttribute(1, c), kFrame) << c;
    // 177 is the fill character that Run() passes to the screen, and 176 the lighter shade used
    // beside the cells.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console.CellCharacter(2, c), 177) << c;
    EXPECT_EQ(Text(3, 11, 11), "░   RLC   ░");
    EXPECT_EQ(Text(3, 22, 14), "░  Branch# 1 ░");
    EXPECT_EQ(Text(4, 11, 11), "░ RESULTS ░");
    EXPECT_EQ(Text(5, 11, 11), "▒▒▒▒▒▒▒▒▒▒▒");  // the group label is on the rows above
    EXPECT_EQ(console.CellAttribute(5, 11), kFrame);
    EXPECT_EQ(Text(9, 22, 14), "░  Z3 or ZC  ░");
    EXPECT_EQ(Text(15, 11, 11), "░  STORE  ░");
    EXPECT_EQ(Text(19, 22, 14), "░   Reg# 9   ░");
    EXPECT_EQ(console.CellAttribute(3, 11), kReverse);
    EXPECT_EQ(console.CellAttribute(19, 35), kReverse);
    EXPECT_EQ(console.CellCharacter(6, 11), 177);  // a row without values keeps the fill
    // Shading at 37 and 52, 55 and 70 around the value cells 38-51 and 56-69.
    for (int c : {37, 52, 55, 70}) {
      EXPECT_EQ(console.CellCharacter(3, c), 176) << c;
      EXPECT_EQ(console.CellAttribute(3, c), kReverse) << c;
    }
    EXPECT_EQ(console.CellCharacter(3, 36), 177);
    EXPECT_EQ(console.CellCharacter(3, 53), 177);
    // A value is padded to the cell's 14 columns, so a shorter number leaves no rest of a longer
    // one.
    EXPECT_EQ(Text(3, 38, 14), " 12.5         ");
    EXPECT_EQ(Text(3, 56, 14), "-3            ");
    EXPECT_EQ(Text(19, 38, 14), "-1.234568E+07 ");
    EXPECT_EQ(Text(19, 56, 14), " .5           ");
    EXPECT_EQ(Text(11, 38, 14), " 0            ");
    for (int c : {38, 51, 56, 69}) EXPECT_EQ(console.CellAttribute(3, c), kCell) << c;
    // Row 20 keeps the frame while no program filled the RAZUZ group.
    EXPECT_EQ(Text(20), Text(2));
    // The menu and its legend.
    EXPECT_EQ(Trimmed(21), "            Transfer:   RLC   Values to 'RAZUZ ENTER'      Zero");
    EXPECT_EQ(Trimmed(22), "                        TEEPI Values to 'RAZUZ ENTER'      Print");
    EXPECT_EQ(Trimmed(23), "                        ENTER Values to 'STORE' Values");
    EXPECT_EQ(Trimmed(24), "                  or:   Save/Load                          Help");
    // These are the letters that act as keys: R, T, E, S and L on the left, Z, P and H on the
    // right. Column 26, tested below, shows that the highlight stops after one letter.
    for (auto [r, c] : std::vector<std::pair<int, int>>{
             {21, 25}, {22, 25}, {23, 25}, {24, 25}, {24, 30}, {21, 60}, {22, 60}, {24, 60}})
      EXPECT_EQ(console.CellAttribute(r, c), kHot) << r << "," << c;
    EXPECT_EQ(console.CellAttribute(21, 26), kCell);
    EXPECT_EQ(Text(25, 19, 40), "▒ Press 'Esc' to return to calling menu ");  // centred at 20
    EXPECT_EQ(console.CellAttribute(25, 1), kFrame);
  });
  backend.Type("{Esc}");
  EXPECT_TRUE(Run());
  EXPECT_TRUE(checked);
}

TEST_F(GlobalScreenTest, TransfersCopyTheirGroupsBothParts) {
  struct Case {
    const char* key;
    int target, source;
  };
  // R copies slots 1-3 to 11-13, T copies 4-6 to 11-13, and E copies 11-13 to 14-16. The mixed
  // case of the keys shows that both cases are taken.
  for (const Case& c : {Case{"r", 11, 1}, Case{"T", 11, 4}, Case{"e", 14, 11}}) {
    session.global = {};
    // A slot holds its own number, so the value found after a transfer names the slot it came
    // from.
    for (int k = 1; k <= 19; ++k) SetSlot(k, static_cast<float>(k), -static_cast<float>(k));
    backend.Type(std::string(c.key) + "{Esc}");
    ASSERT_TRUE(Run());
    for (int k = 1; k <= 19; ++k) {
      bool copied = k >= c.target && k < c.target + 3;
      // For "e", slot 15 must hold 15 - 14 + 11 = 12; slots outside the target group keep their
      // own number, the source group included.
      float expected = copied ? static_cast<float>(k - c.target + c.source) : static_cast<float>(k);
      EXPECT_EQ(session.global.re[k], expected) << c.key << " slot " << k;
      EXPECT_EQ(session.global.im[k], -expected) << c.key << " slot " << k;
    }
  }
  // The screen shows what the store holds after the transfer.
  session.global = {};
  SetSlot(1, 7, 8);
  std::string shown;
  backend.Type("R");
  // The 32 columns are two cells of 14 with the 4 shading and fill characters between them, so one
  // capture shows both parts.
  Snap(shown, 11, 38, 32);
  backend.Type("{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(shown, " 7            ░▒▒░ 8            ");
}

TEST_F(GlobalScreenTest, RlcValuesTransferredReachTheCalculatorThroughItsRestore) {
  SetSlot(1, 10, -2.5f);  // RLC computed branch 1 only
  std::string shown;
  backend.Type("R");
  Snap(shown, 11, 38, 32);
  backend.Type("{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(shown, " 10           ░▒▒░-2.5          ");
  // The transfer takes the group as a whole, empty branches too, and the calculator's registers 2
  // and 3 are then 0 as well.
  EXPECT_EQ(session.global.Slot(12), (calc::Complex{0, 0}));
  backend.Type("ra");
  // No key leaves the calculator here, so running out of keys is the expected end, the opposite of
  // what Run() reports as success.
  EXPECT_TRUE(RunsOut([&] { razuz::CalculatorLoop(session, console); }));
  EXPECT_EQ(session.registers.Value(1), (calc::Complex{10, -2.5f}));
  EXPECT_EQ(session.registers.Value(2), (calc::Complex{0, 0}));
  EXPECT_EQ(session.registers.Value(3), (calc::Complex{0, 0}));
}

TEST_F(GlobalScreenTest, ZeroMenuClearsEachGroupAndLightsALetterOfItsOwnItem) {
  std::string row23, legend;
  bool hot_checked = false;
  backend.Type("z");
  backend.At([&] {
    hot_checked = true;
    // Five blanks from column 30 put the R at 35 and the Z at 37, the two columns whose colours
    // are compared below.
    row23 = Text(23, 30, 12);
    legend = Text(25, 27, 24);
    EXPECT_EQ(Text(21, 1, 40), "                 Zero:            RLC   ");
    EXPECT_EQ(console.CellAttribute(21, 35), kHot);  // R of RLC
    EXPECT_EQ(console.CellAttribute(22, 35), kHot);  // T of TEEPI
    EXPECT_EQ(console.CellAttribute(24, 35), kHot);  // A of All
    // RAZUZ lights its Z: its R is RLC's key.
    EXPECT_EQ(console.CellAttribute(23, 35), kCell);
    EXPECT_EQ(console.CellAttribute(23, 37), kHot);
    EXPECT_EQ(console.CellAttribute(25, 1), kFrame);
  });
  // The first Esc closes the zero menu and the second leaves the screen.
  backend.Type("{Esc}{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_TRUE(hot_checked);
  EXPECT_EQ(row23, "     RAZUZ  ");
  EXPECT_EQ(legend, "▒ Press 'Esc' to escape ");

  struct Case {
    const char* key;
    int first, last;  // slots cleared; -1 for none
  };
  // C and Z clear the same nine slots. With -1 as both bounds, no slot from 0 to 20 counts as
  // cleared, so Esc must leave them all.
  for (const Case& c : {Case{"r", 1, 3}, Case{"t", 4, 6}, Case{"c", 11, 19}, Case{"z", 11, 19},
                        Case{"a", 1, 19}, Case{"{Esc}", -1, -1}}) {
    // Slots 0 and 20 are filled as well, to show that even "a" stops at 1 and 19.
    for (int k = 0; k <= 20; ++k) SetSlot(k, 1, 2);
    backend.Type(std::string("Z") + c.key + "{Esc}");
    ASSERT_TRUE(Run()) << c.key;
    for (int k = 0; k <= 20; ++k) {
      bool cleared = k >= c.first && k <= c.last;
      EXPECT_EQ(session.global.Slot(k), (cleared ? calc::Complex{0, 0} : calc::Complex{1, 2}))
          << c.key << " slot " << k;
    }
  }
}

TEST_F(GlobalScreenTest, ProgramSourceLineIsCentredAndSurvivesZeroAll) {
  std::vector<calc::Complex> x = {{1, 2}, {3, 4}};
  // The solver's values go in from slot 11 on, so the second one, 3 and 4, appears on row 12.
  session.global.StoreSolverResults(x, 2, global::kSourceSimul);
  std::string before, after, reg2;
  Snap(before, 20);
  Snap(reg2, 12, 38, 32);
  backend.Type("ZA");
  Snap(after, 20);
  backend.Type("{Esc}");
  ASSERT_TRUE(Run());
  const std::string line = " Program source ---► SIMUL ";
  // The line is 27 characters long and fills columns 26 to 52; the frame's fill must resume
  // directly to its left.
  EXPECT_EQ(Text(20, 26, 27), line);
  EXPECT_EQ(console.CellAttribute(20, 26), kFrame);
  EXPECT_EQ(console.CellCharacter(20, 25), 177);
  EXPECT_EQ(after, before);
  EXPECT_EQ(reg2, " 3            ░▒▒░ 4            ");
  // The zeroing did take place, so the unchanged source line is not the result of a key that was
  // ignored.
  EXPECT_EQ(session.global.Slot(12), (calc::Complex{0, 0}));
  EXPECT_EQ(session.global.program_source, "SIMUL");
}

TEST_F(GlobalScreenTest, KeysOutsideTheBarBeepAndDoNothing) {
  SetSlot(1, 5, 6);
  backend.Type("g{Enter}{Up}9{Esc}");
  ASSERT_TRUE(Run());
  // One beep for each of g, Enter, Up and 9.
  EXPECT_EQ(LogCount("beep"), 4);
  // A transfer set off by mistake would have brought 5, 6 here from slot 1.
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{0, 0}));
}

TEST_F(GlobalScreenTest, HelpOpensTopicEightAndTheScreenComesBack) {
  std::vector<HelpSourceTopic> topics;
  // The topics differ in their number, so the text found below tells which one was opened.
  for (int k = 1; k <= 10; ++k)
    topics.push_back({"Topic " + std::to_string(k), {"Text of topic " + std::to_string(k)}});
  scratch.Put("THELP32.qkh", EncodeHelpFile(topics));
  std::string shown, back;
  backend.Type("h");
  backend.At([&] {
    // The rows are joined because the test asks which topic is shown and not where its text
    // stands.
    for (int r = 2; r <= 24; ++r) shown += Text(r) + "\n";
  });
  backend.Type("{Esc}");
  Snap(back, 21);
  backend.Type("{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_NE(shown.find("Text of topic 8"), std::string::npos) << shown;
  // Index 12 is column 13, where the menu's first word stands, so the menu was drawn again after
  // the help closed.
  EXPECT_EQ(back.substr(12, 9), "Transfer:");
}

}  // namespace
}  // namespace tarnex
