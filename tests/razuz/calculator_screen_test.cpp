/*
 * Plays key scripts through the RAZUZ calculator and then reads the screen, the registers and the
 * restore copies. Run is true when the calculator still waits for keys at the script's end, false
 * when the script left it. What backend.Type and backend.At have queued comes before the keys of
 * Run, so an At sees the screen as it stands at that point, before later keys change it. The
 * session lives through the Runs of one test, so values carry over, while each Run begins at the
 * bar. Rows and columns count from 1.
 */
#include "razuz/calculator_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "calc/register_display.h"
#include "calc/restore_copy.h"
#include "calc/calc_fixture.h"
#include "console/number_text.h"
#include "shell/main_loop.h"

namespace tarnex::razuz {
using namespace calc;
namespace {

using CalculatorTest = CalcFixture;

// Appends a string for each cell, as the character takes three bytes in UTF-8 and does not fit a
// char.
std::string Shading(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "░";
  return s;
}

TEST_F(CalculatorTest, StartsWithShadedRowsTheBoxAndTheBar) {
  EXPECT_TRUE(Run(""));
  // A row has 69 cells: 8 of label, 3 of shading where the symbol goes, 28 for real and imaginary
  // part, 2 of gap, 28 for magnitude and angle.
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(Text(RegisterRow(n), 5, 69),
              " Reg# " + std::to_string(n) + " ▒▒▒" + Shading(28) + "▒▒" + Shading(28))
        << n;
  EXPECT_EQ(Text(21, 1, 13), "│ Expression►");
  EXPECT_EQ(console.CellAttribute(21, 3), kGreyOnBlack);
  // The input field covers columns 14 to 78, 65 cells, right after the arrow in column 13.
  for (int c = 14; c <= 78; ++c) EXPECT_EQ(console.CellAttribute(21, c), MakeAttribute(15, 1)) << c;
  EXPECT_EQ(console.CellAttribute(21, 79), MakeAttribute(0, 0));
  EXPECT_EQ(Text(25),
            "└─── Enter eValuate Clear Restore Zero RLC Global Main-Menu Plot-Graph Help ───┘");
  EXPECT_EQ(console.CellAttribute(25, 1), kFrameColours);
  EXPECT_EQ(console.CellAttribute(25, 5), MakeAttribute(0, 0));
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
  // The empty expression still opens a band of two blanks in the top border.
  EXPECT_EQ(Text(19, 38, 4), "─  ─");
}

// Every lit letter of the bar starts its own item.
TEST_F(CalculatorTest, EveryHotLetterOfTheBarAnswersWithItsItem) {
  struct Case {
    char key;
    int row;
    int column;
    const char* shows;
  };
  const Case cases[] = {
      {'e', 20, 20, "Select register: cursor or number keys"},
      {'v', 20, 3, "Enter/Edit"},
      {'c', 21, 25, "Clear:"},
      {'r', 21, 25, "Restore:"},
      {'z', 21, 25, "Zero:"},
      {'p', 25, 19, "VGA adaptor required for display of graphs"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Run(std::string(1, c.key))) << c.key;
    EXPECT_EQ(Text(c.row, c.column, static_cast<int>(Cp437(c.shows).size())), c.shows) << c.key;
  }
  // M and Esc leave; L opens RLC, whose Esc comes back to the bar.
  for (const char* leave : {"m", "{Esc}"}) EXPECT_FALSE(Run(leave)) << leave;
  std::string rlc_title;
  backend.Type("l");
  // Read while RLC is open; the Esc typed by Run brings the calculator's screen back before the
  // check.
  backend.At([&] { rlc_title = Text(1, 1, 12); });
  EXPECT_TRUE(Run("{Esc}"));
  EXPECT_EQ(rlc_title, " PROGRAM RLC");
  // Help opens topic 4.
  dir.Put("THELP32.qkh", testing::CompileFixture("basic"));
  std::string help_page;
  backend.Type("h");
  backend.At([&] {
    for (int row = 2; row <= 24; ++row) help_page += Trimmed(row) + "\n";
  });
  EXPECT_TRUE(Run("{Esc}"));
  EXPECT_NE(help_page.find("Symbols: √ π ε ≤ ≥ ±"), std::string::npos) << help_page;
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
  EXPECT_EQ(backend.log(), std::vector<std::string>{});
}

TEST_F(CalculatorTest, PlotGraphMenuLightsTheKeyOfEachItem) {
  EXPECT_TRUE(Run("p"));
  EXPECT_EQ(Text(20, 30, 34), "X-Y Parameters      Argand        ");
  EXPECT_EQ(Text(22, 30, 14), "X-Y PaRametric");
  // Row 20 holds two items, X-Y Parameters and Argand, hence its two letters. P is then taken, so
  // X-Y PaRametric answers to R.
  const char* lit[] = {"PA", "F", "R", "N", "B"};
  for (int row = 20; row <= 24; ++row) EXPECT_EQ(HotLetters(row), lit[row - 20]) << row;
  // Each choice comes back to the bar when its program is left: the function graphs with X,
  // the parameter graphs (after the F1 notice) and the Argand diagram with Esc.
  for (const char* keys : {"pp{Space}{Esc}", "pfx", "prx", "pnx", "pbx", "pa{Esc}", "p{Esc}"}) {
    EXPECT_TRUE(Run(keys)) << keys;
    EXPECT_EQ(HotLetters(25), "EVCRZLGMPH") << keys;
  }
}

TEST_F(CalculatorTest, GlobalShowsTheStoreAndComesBack) {
  session.registers.Set(4, {4, 4});
  EXPECT_TRUE(Run("g"));
  EXPECT_EQ(Text(1, 1, 8), " Global ");
  EXPECT_TRUE(Run("g{Esc}"));
  EXPECT_EQ(Text(1, 34, 13), "Program RAZUZ");
  // Register 4 stands in row 9. Elsewhere in these tests register 1 is read in row 4, 2 in row 5,
  // 5 in row 10, 8 in row 15 and 9 in row 16.
  EXPECT_EQ(Text(9, 16, 3), " 4 ");
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
}

TEST_F(CalculatorTest, TypedRegisterShowsMagnitudeAndAngleAndKeepsARestoreCopy) {
  // The keys pick register 5 and fill its fields in order: real part 3, imaginary part 4, symbol
  // Z. The row then adds magnitude and angle, sqrt(9 + 16) = 5 and atan(4 / 3) = 53.1301 degrees.
  EXPECT_TRUE(Run("e5{Left}{Enter}3{Enter}4{Enter}Z{Enter}"));
  EXPECT_EQ(Text(10, 5, 69),
            " Reg# 5 Z▒▒ 3              4           ▒▒ 5              53.1301     ");
  EXPECT_EQ(session.registers.Value(5), (Complex{3, 4}));
  EXPECT_EQ(session.registers.symbol[5], "Z");
  EXPECT_EQ(session.global.Slot(RestoreSlot(5)), (Complex{3, 4}));
  EXPECT_EQ(console.CellAttribute(10, 10), MakeAttribute(23, 0));  // drawn last: blinks
  EXPECT_EQ(console.CellAttribute(10, 13), MakeAttribute(0, 7));
}

TEST_F(CalculatorTest, AssignmentStoresWithoutAPromptAndNamesTheRegister) {
  session.registers.Set(1, {8, 0});
  session.registers.Set(2, {2, 1});
  // The digits in an expression name registers: 9=1+2 adds registers 1 and 2, 8 + (2 + 1j) = 10 +
  // 1j, and stores the sum in 9. The same result goes to the restore slot.
  EXPECT_TRUE(Run(Evaluate("9=1+2")));
  EXPECT_EQ(session.registers.Value(9), (Complex{10, 1}));
  EXPECT_EQ(session.global.Slot(RestoreSlot(9)), (Complex{10, 1}));
  const std::string summary = " 9=1+2 ---► Reg# 9 ";
  EXPECT_EQ(Text(18, 30, 19), summary);  // 19 characters: (80 - 19) / 2 = 30.5 gives 30
  EXPECT_EQ(console.CellAttribute(18, 30), kGreyOnBlack);
  EXPECT_EQ(Text(18, 29, 1), "▒");
  EXPECT_EQ(Text(16, 16, 28), " 10             1           ");
  // Straight back to editing: no prompt was shown.
  EXPECT_EQ(Text(20, 3, 10), "Enter/Edit");
  EXPECT_EQ(Text(23, 27, 10), "          ");
}

TEST_F(CalculatorTest, ResultRegisterPrompt) {
  session.registers.Set(1, {8, 0});
  session.registers.Set(2, {2, 0});
  // The prompt, then Enter for the default register 9; a digit chooses another.
  EXPECT_TRUE(Run("v1+2{Enter}"));
  EXPECT_EQ(Text(23, 27, 27), "Enter Result Reg# (1-9)..► ");
  EXPECT_EQ(Text(25, 22, 36), "▒ Default Reg# 9...'Esc' to escape ▒");
  EXPECT_TRUE(Run(Evaluate("1+2") + "{Enter}"));
  EXPECT_EQ(session.registers.Value(9), (Complex{10, 0}));

  // Registers 1 and 2 give 8 * 2 = 16; the digit 4 is taken at once, without an Enter.
  EXPECT_TRUE(Run(Evaluate("1*2") + "4"));
  EXPECT_EQ(session.registers.Value(4), (Complex{16, 0}));
  EXPECT_EQ(session.calc.result_register_text, "4");
  // Esc at the prompt stores nothing and edits again.
  EXPECT_TRUE(Run(Evaluate("1-2") + "{Esc}"));
  // The difference would be 6; 10 is still there from the sum above.
  EXPECT_EQ(session.registers.Value(9), (Complex{10, 0}));
  EXPECT_EQ(Text(20, 3, 10), "Enter/Edit");
}

TEST_F(CalculatorTest, DivisionByZeroReportsAndStoresNothing) {
  session.registers.Set(1, {8, 0});
  session.registers.Set(9, {7, 2});
  session.global.Set(RestoreSlot(9), {7, 2});
  // Register 2 was never set and is zero, so this is 8 / 0. While the error waits for a key the
  // bar shows no lit letters, and the x typed next serves merely as that key.
  backend.Type(Evaluate("9=1/2"));
  backend.At([&] { EXPECT_EQ(HotLetters(25), ""); });
  backend.Type("x");
  backend.At([&] { EXPECT_EQ(HotLetters(25), "EVCRZLGMPH"); });
  // The next evaluation starts from a clean result.
  backend.Type(Evaluate("9=1+1") + "{Esc}");
  // Runs the loop directly on the queued script. 8 + 8 = 16 arrives in register 9, which shows
  // that the earlier error does not stick.
  EXPECT_TRUE(RunsOut([&] { CalculatorLoop(session, console); }));
  EXPECT_EQ(session.registers.Value(9), (Complex{16, 0}));
}

TEST_F(CalculatorTest, DivisionByZeroShowsTheErrorAndWaits) {
  session.registers.Set(1, {8, 0});
  session.registers.Set(9, {7, 2});
  session.global.Set(RestoreSlot(9), {7, 2});
  EXPECT_TRUE(Run(Evaluate("9=1/2")));
  EXPECT_EQ(Text(21, 30, 14), "Result invalid");
  EXPECT_EQ(Text(22, 30, 20), "Div by zero/Overflow");
  EXPECT_EQ(Text(23, 30, 10), "Error  11 ");
  EXPECT_EQ(Text(25, 25, 30), " Press any key to continue... ");
  EXPECT_EQ(session.registers.Value(9), (Complex{7, 2}));
  EXPECT_EQ(session.global.Slot(RestoreSlot(9)), (Complex{7, 2}));
  EXPECT_EQ(Text(16, 16, 28), " 7              2           ");
  EXPECT_EQ(Trimmed(18), Cp437ToUtf8(std::string(80, '\xb1')));  // no summary
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(CalculatorTest, CtrlEnterEntersARegisterAndEditsTheSameLine) {
  session.registers.Set(2, {2, 0});
  // Step by step: 1+ is typed, Ctrl+Enter opens the register entry, Enter takes register 1, then
  // come 5 and Enter for the real part and one Enter each for imaginary part and symbol. Back on
  // the line, 2 completes 1+2, Enter evaluates, and the last Enter accepts the default register 9:
  // 5 + 2 = 7.
  EXPECT_TRUE(Run("v{Ctrl+Backspace}1+{Ctrl+Enter}{Enter}5{Enter}{Enter}{Enter}2{Enter}{Enter}"));
  EXPECT_EQ(session.registers.Value(1), (Complex{5, 0}));
  EXPECT_EQ(session.registers.Value(9), (Complex{7, 0}));
  EXPECT_EQ(session.calc.expression, "1+2");
}

TEST_F(CalculatorTest, FunctionKeysTypeTheirSymbolsOnlyWhileEvaluating) {
  EXPECT_TRUE(Run("v{Ctrl+Backspace}{F5}{F6}{F7}"));
  EXPECT_EQ(Text(21, 14, 4), "√π¢ ");
  // After Esc they type nothing: the symbol field, which takes any character, stays empty.
  EXPECT_TRUE(Run("v{Esc}e{Enter}{Enter}{Enter}{F5}{F6}{F7}{Enter}"));
  EXPECT_EQ(session.registers.symbol[1], "");
}

TEST_F(CalculatorTest, SyntaxErrorStoresNothingAndEditsAgain) {
  session.registers.Set(9, {5, 0});
  // A minus right after the times sign is a syntax error here, not a negative operand. This Run
  // ends with the message on screen; the second one below adds a key to dismiss it.
  EXPECT_TRUE(Run(Evaluate("9=1*-2")));
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(Text(25, 21, 38), " Syntax error: ...any key to continue ");
  EXPECT_EQ(session.registers.Value(9), (Complex{5, 0}));
  EXPECT_TRUE(Run(Evaluate("9=1*-2") + "x"));
  EXPECT_EQ(Text(21, 14, 6), "9=1*-2");
  EXPECT_EQ(Text(20, 3, 10), "Enter/Edit");
}

TEST_F(CalculatorTest, RefusedExpressionComesBackForEditing) {
  std::string message;
  // Registers have one digit, so 12 reads as two numbers, 1 and 2, with no operator between them.
  backend.Type(Evaluate("12+3"));
  backend.At([&] { message = Text(22, 16, 50); });
  EXPECT_TRUE(Run("x"));
  EXPECT_EQ(message, "Operator missing between numbers; edit expression ");
  EXPECT_EQ(Text(20, 3, 10), "Enter/Edit");
  EXPECT_EQ(session.calc.expression, "12+3");
  EXPECT_EQ(Text(21, 14, 4), "12+3");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(CalculatorTest, RefusalMessageLeavesTheBoxBorder) {
  // While the message waits for its key and after, back in the editor, the box stays whole.
  std::string waiting;
  backend.Type(Evaluate("12+3"));
  backend.At([&] { waiting = Text(22, 1, 1) + Text(22, 80, 1); });
  EXPECT_TRUE(Run("x"));
  EXPECT_EQ(waiting, "││");
  EXPECT_EQ(Text(22, 1, 1), "│");
  EXPECT_EQ(console.CellAttribute(22, 1), kFrameColours);
  EXPECT_EQ(Text(21, 1, 1), "│");
}

// A macro file's line longer than the field is inserted whole, but neither the editing line
// nor the expression drawn on the top border after Enter reaches the box's sides or corners.
TEST_F(CalculatorTest, ALongMacroLineStaysInsideTheBox) {
  { std::ofstream(dir.path() / "MACROF2", std::ios::binary) << std::string(3000, '1') << "\r\n"; }
  // Collects the two top corners and then the left and right border of rows 20 to 24, ten bars, to
  // be compared with whole.
  auto box_whole = [&] {
    std::string sides;
    for (int row = 20; row <= 24; ++row) sides += Text(row, 1, 1) + Text(row, 80, 1);
    return Text(19, 1, 1) + Text(19, 80, 1) + sides;
  };
  const std::string whole = "┌┐" + std::string("││││││││││");
  std::string editing, after;
  backend.Type("v{Ctrl+Backspace}{F2}{Alt+L}");
  backend.At([&] { editing = box_whole(); });
  backend.Type("{Enter}");
  backend.At([&] { after = box_whole(); });
  EXPECT_TRUE(Run("x"));
  // The array counts from 0, so MACROF2 is entry 1; the CR and LF of the file are not kept in it.
  EXPECT_EQ(session.calc.macros[1], std::string(3000, '1'));
  EXPECT_EQ(editing, whole);
  EXPECT_EQ(after, whole);
  EXPECT_EQ(Text(21, 14, 65), std::string(65, '1'));
}

TEST_F(CalculatorTest, ClearHidesAndRestoreShowsAgain) {
  EXPECT_TRUE(Run(Enter(2, "3", "4") + "c2"));
  EXPECT_EQ(Text(5, 13, 31), "▒▒▒" + Shading(28));
  // Clear hides the row and leaves the value alone, so Restore can show it again.
  EXPECT_EQ(session.registers.Value(2), (Complex{3, 4}));
  EXPECT_TRUE(Run("r2"));
  EXPECT_EQ(Text(5, 16, 15), " 3             ");
  EXPECT_EQ(Trimmed(22), "│" + std::string(78, ' ') + "│");

  // After Zero, Restore brings back the last typed value; a register never given one stays.
  EXPECT_TRUE(Run("z2"));
  EXPECT_EQ(session.registers.Value(2), (Complex{}));
  EXPECT_EQ(Text(5, 16, 15), " 0             ");
  // Set directly and not typed, so this register has no restore copy; restoring all must then pass
  // it over and not write zero into it.
  session.registers.Set(7, {1, 1});
  EXPECT_TRUE(Run("ra"));
  EXPECT_EQ(session.registers.Value(2), (Complex{3, 4}));
  EXPECT_EQ(session.registers.Value(7), (Complex{1, 1}));
}

TEST_F(CalculatorTest, AllOfZeroAndClear) {
  session.registers.Set(1, {1, 0});
  session.registers.Set(9, {0, 9});
  EXPECT_TRUE(Run("c"));
  EXPECT_EQ(Text(21, 25, 20), "Clear:    Reg# 1...9");
  EXPECT_EQ(Text(22, 40, 3), "All");
  EXPECT_EQ(HotLetters(22), "A");
  EXPECT_EQ(Text(25, 28, 23), " Press 'Esc' to escape ");
  EXPECT_TRUE(Run("ca"));
  for (int n : {1, 9}) EXPECT_EQ(Text(RegisterRow(n), 16, 28), Shading(28)) << n;
  // Zero also brings the rows hidden by Clear back into view, showing 0.
  EXPECT_TRUE(Run("za"));
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(session.registers.Value(n), (Complex{})) << n;
    EXPECT_EQ(Text(RegisterRow(n), 16, 3), " 0 ") << n;
  }
  // Esc at the register choice changes nothing.
  session.registers.Set(3, {3, 0});
  EXPECT_TRUE(Run("z{Esc}"));
  EXPECT_EQ(session.registers.Value(3), (Complex{3, 0}));
}

TEST_F(CalculatorTest, TransferRequestFillsRegistersFromTheRlcGroup) {
  session.global.Set(1, {10, -5});
  session.global.Set(2, {20, 6});
  session.global.Set(3, {30, 7});
  // A request of 2 copies slot 2 into register 2 alone; the 4 used further down copies slots 1 to
  // 3. It is set back to 0 once served, so the next entry does not copy again.
  session.calc.transfer_request = 2;
  EXPECT_TRUE(Run(""));
  EXPECT_EQ(session.registers.Value(2), (Complex{20, 6}));
  EXPECT_EQ(session.registers.Value(1), (Complex{}));
  EXPECT_EQ(Text(5, 16, 28), " 20             6           ");
  EXPECT_EQ(session.calc.transfer_request, 0);

  session.calc.transfer_request = 4;
  EXPECT_TRUE(Run(""));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(session.registers.Value(n), session.global.Slot(n)) << n;
}

TEST_F(CalculatorTest, LeavingAndComingBackShowsEveryRegisterAsItWas) {
  EXPECT_FALSE(Run(Enter(1, "1.5", "-2") + Enter(8, "7", "0") + "m"));
  // Rows 1 to 18 take in the register table and the summary line and leave out the expression box
  // below.
  auto rows = [&] {
    std::vector<std::string> r;
    for (int row = 1; row <= 18; ++row) r.push_back(Text(row));
    return r;
  };
  // Through the main menu: the calculator, Shell To Dos, the calculator again.
  backend.QueueProgramResult(ProgramResult{0, ""});
  // M is queued before each calculator run, because the screen needs a key to end; the program
  // result queued above is for Shell To Dos, selection 52.
  backend.Type("m");
  EXPECT_TRUE(RunSelection(session, console, 1));
  const auto first = rows();
  EXPECT_TRUE(RunSelection(session, console, 52));
  backend.Type("m");
  EXPECT_TRUE(RunSelection(session, console, 1));
  EXPECT_EQ(rows(), first);
  EXPECT_EQ(Text(4, 16, 28), " 1.5           -2           ");
  EXPECT_EQ(Text(15, 16, 15), " 7             ");
}

}  // namespace
}  // namespace tarnex::razuz
