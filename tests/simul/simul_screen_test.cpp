/*
 * Drives the SIMUL program from its submenu through entry, solution and storing, and checks the
 * screen along the way. Type and When queue keys and checks in order, and each check runs when the
 * program waits after the keys queued before it. Nothing happens until Run starts the program; it
 * returns true if the program ended by itself and false if it was still waiting when the keys ran
 * out. The session outlives a Run, so a second one in the same test finds what the first left
 * behind.
 */
#include "simul/simul_screen.h"

#include <gtest/gtest.h>

#include "simul/solver_fixture.h"

namespace tarnex {
namespace {

class SimulScreenTest : public SolverFixture {
 protected:
  SimulScreenTest() : SolverFixture(RunSimul) {}
};

TEST_F(SimulScreenTest, SubmenuAsDrawn) {
  // Queued ahead of any key, so it sees the submenu at its first wait.
  When([&] {
    EXPECT_EQ(Text(1, 33, 13), "PROGRAM SIMUL");
    EXPECT_EQ(console.CellAttribute(1, 33), 0x70);
    EXPECT_EQ(console.CellAttribute(1, 32), 0x07);
    EXPECT_EQ(Trimmed(2), "                 Select:");
    EXPECT_EQ(Text(3, 30, 17), "Real coefficients");
    EXPECT_EQ(Text(4, 30, 20), "Complex coefficients");
    EXPECT_EQ(Text(5, 30, 6), "Global");
    EXPECT_EQ(Text(6, 30, 4), "Help");
    EXPECT_EQ(Text(7, 30, 9), "Main Menu");
    for (int row = 3; row <= 7; ++row) {
      // Only the first letter of an item is bright; the tests choose items by that letter, as with
      // "r", "c", "h" and "m".
      EXPECT_EQ(console.CellAttribute(row, 30), 0x0F) << row;
      EXPECT_EQ(console.CellAttribute(row, 31), 0x07) << row;
    }
    EXPECT_EQ(Text(25, 28, 23), " *** SubMenu SIMUL *** ");
    EXPECT_EQ(console.CellAttribute(25, 1), 0x71);
    EXPECT_EQ(console.WindowTop(), 2);
    EXPECT_EQ(console.WindowBottom(), 24);
  });
  EXPECT_TRUE(Run("x{Esc}"));
  EXPECT_EQ(LogCount("beep"), 1);  // "x" is no item
}

TEST_F(SimulScreenTest, EscKeepsTheProgramSourceAndMainMenuEmptiesIt) {
  session.global.program_source = "ROOTS";
  EXPECT_TRUE(Run("{Esc}"));
  EXPECT_EQ(session.global.program_source, "ROOTS");
  // The second run starts with "ROOTS" still in place, so the empty string below is the work of
  // the Main Menu item.
  EXPECT_TRUE(Run("m"));
  EXPECT_EQ(session.global.program_source, "");
}

TEST_F(SimulScreenTest, OneRealEquationIsSolvedShownAndStored) {
  // With slots 1 to 19 filled beforehand, a slot that was cleared can be told from one that was
  // never set.
  FillGlobal();
  backend.Type("r1");
  When([&] {  // the entry form's first field
    EXPECT_EQ(Trimmed(2), "Enter number of equations (N) 1                   Solutions are:");
    EXPECT_EQ(Text(4, 51, 4), "REAL");
    EXPECT_EQ(Text(4, 66, 9), "IMAGINARY");
    EXPECT_EQ(Text(10, 51, 9), "MAGNITUDE");
    EXPECT_EQ(Text(10, 66, 10), "PHASE(DEG)");
    EXPECT_EQ(Trimmed(4), "Row1         A11..►                               REAL           IMAGINARY");
    EXPECT_EQ(Trimmed(25), "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Enter real coefficients (A) │ F10-Help │ 'Esc' ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
    EXPECT_EQ(console.CursorRow(), 4);
    EXPECT_EQ(console.CursorColumn(), 20);
  });
  // Enters 2·X1 = 10, so the solution is 5 with no imaginary part, and its magnitude is 5 at 0
  // degrees.
  backend.Type("2{Enter}10{Enter}");
  When([&] {
    EXPECT_EQ(Trimmed(25), "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ Entry complete; coefficients OK (Y/N)? ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒");
  });
  backend.Type("y");
  When([&] {
    EXPECT_EQ(Text(5, 48, 20), "X1  5              0");
    EXPECT_EQ(Text(11, 48, 20), "X1  5              0");
    EXPECT_EQ(Trimmed(5), "              C1..►10                          X1  5              0");
    EXPECT_NE(Trimmed(25).find(" Do you wish to change coefficients (Y/N)? "), std::string::npos);
    // The solution is on the screen but not yet stored: the source is still empty while the user
    // may change coefficients.
    EXPECT_EQ(session.global.program_source, "");
  });
  backend.Type("n");
  When([&] {
    EXPECT_NE(Trimmed(25).find(" Press 'Print Screen' key to print results...any key to continue "),
              std::string::npos);
  });
  backend.Type(" ");
  When([&] { EXPECT_EQ(Text(1, 33, 13), "PROGRAM SIMUL"); });
  EXPECT_TRUE(Run("{Esc}"));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{5, 0}));
  // Storing puts X1 in slot 11 and empties the rest of the filled range.
  for (int k = 1; k <= 19; ++k)
    if (k != 11) {
      EXPECT_EQ(session.global.Slot(k), (calc::Complex{})) << k;
    }
  EXPECT_EQ(session.global.Slot(20), (calc::Complex{}));
  EXPECT_EQ(session.global.program_source, "SIMUL");
}

TEST_F(SimulScreenTest, ComplexModeLaysOutFourEquationsOnRowsFourTo23) {
  std::string keys = "c4";
  // Each of the four equations has 4 A, 4 B, one C and one Θ field, 40 in all; 39 Enters pass over
  // the others and stop in the last, Θ4.
  for (int field = 0; field < 4 * 10 - 1; ++field) keys += "{Enter}";
  backend.Type(keys);
  When([&] {
    EXPECT_EQ(Trimmed(4), "Row1 A11..►               B11..►                  REAL           IMAGINARY");
    // An equation takes five rows, so the fourth starts on row 4 + 3·5 = 19 and its right side is
    // on row 23.
    EXPECT_EQ(Text(19, 1, 32), "Row4 A41..►               B41..►");
    EXPECT_EQ(Text(23, 1, 32), "      C4..►                Θ4..►");
    EXPECT_EQ(console.CursorRow(), 23);
    EXPECT_EQ(console.CursorColumn(), 33);
  });
  EXPECT_FALSE(Run(""));
}

TEST_F(SimulScreenTest, NoToTheQuestionPrefillsEveryField) {
  // The number of equations takes one key without Enter, so "c1" opens the form and ".5" is
  // already A11. After "n", three Enters pass A11, B11 and C1 and stop in Θ1, so all four fields
  // have been reached again. Prefilled values are in the program's own number format: 1.5e8 comes
  // back as 1.5E+08.
  backend.Type("c1.5{Enter}-3{Enter}1.5e8{Enter}45{Enter}n{Enter}{Enter}{Enter}");
  When([&] {
    EXPECT_EQ(Text(4, 6, 12), "A11..►.5    ");
    EXPECT_EQ(Text(4, 27, 9), "B11..►-3 ");
    EXPECT_EQ(Text(5, 7, 12), "C1..►1.5E+08");
    EXPECT_EQ(Text(5, 28, 8), "Θ1..►45 ");
    EXPECT_NE(Trimmed(25).find(" Edit coefficients │ F10-Help │ 'Esc' "), std::string::npos);
  });
  EXPECT_FALSE(Run(""));
}

TEST_F(SimulScreenTest, EscInTheLastFieldDiscardsTheProblem) {
  FillGlobal();
  backend.Type("r1");
  // A11 is complete and Esc is pressed in C1, the last field of a single real equation.
  backend.Type("2{Enter}{Esc}");
  When([&] { EXPECT_EQ(Text(1, 33, 13), "PROGRAM SIMUL"); });
  backend.Type("r1");
  When([&] { EXPECT_EQ(Text(4, 14, 12), "A11..►      "); });  // a fresh problem starts empty
  EXPECT_FALSE(Run(""));
  // Slot 11 still has its fill value, so the abandoned problem neither stored a result nor cleared
  // the slots.
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{11, 1}));
  EXPECT_EQ(session.global.program_source, "");
}

TEST_F(SimulScreenTest, SingularSystemIsShownThenReportedAndNotStored) {
  FillGlobal();
  backend.Type("r2");
  // Fields are filled row by row: 0·X1 + 1·X2 = 1 and 0·X1 + 2·X2 = 4. X2 = 4 / 2 = 2 can still be
  // shown, but X1 = (1 - 1·2) / 0 records the division by zero.
  backend.Type("0{Enter}1{Enter}1{Enter}0{Enter}2{Enter}4{Enter}y");
  When([&] {
    EXPECT_EQ(Text(22, 30, 20), "Div by zero/Overflow");
    EXPECT_EQ(Text(23, 30, 10), "Error  11 ");
    EXPECT_EQ(Text(5, 48, 3), "X1 ");
    EXPECT_EQ(Text(6, 48, 20), "X2  2              0");
    EXPECT_NE(Trimmed(25).find(" Press any key to continue... "), std::string::npos);
    EXPECT_EQ(LogCount("beep"), 2);
  });
  backend.Type("x");
  // The key that acknowledges the message also clears the fault, so it does not carry over to the
  // next problem.
  When([&] { EXPECT_EQ(session.faults.code(), 0); });
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{11, 1}));
  EXPECT_EQ(session.global.program_source, "");
}

// 1E99 does not fit a single: the field keeps its value, the solve is reported as an
// overflow and nothing is stored; typed again within range, the next solve is clean.
TEST_F(SimulScreenTest, ANumberBeyondSingleRangeIsReportedAndNotStored) {
  FillGlobal();
  // After "r1" the next "1" is A11, and 1E99 goes into C1.
  backend.Type("r11{Enter}1E99{Enter}y");
  When([&] {
    EXPECT_EQ(Text(23, 30, 9), "Error  6 ");
    EXPECT_TRUE(StatusShows(" Press any key to continue... "));
  });
  backend.Type("x");
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{11, 1}));

  // "n" and one Enter lead back to C1, which shows the 0 it held before the rejected number.
  backend.Type("r11{Enter}1E99{Enter}n{Enter}");
  When([&] { EXPECT_EQ(Text(5, 14, 12), " C1..►0     "); });
  // Ctrl+Backspace empties the prefilled field first, so that the 4 replaces the 0; then 1·X1 = 4.
  backend.Type("{Ctrl+Backspace}4{Enter}y");
  When([&] { EXPECT_TRUE(StatusShows(" Do you wish to change coefficients (Y/N)? ")); });
  // "n" declines further changes and the blank answers "any key"; the result is in the store once
  // the submenu is back.
  backend.Type("n ");
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{4, 0}));
}

TEST_F(SimulScreenTest, ChangingCoefficientsClearsTheEarlierSolution) {
  backend.Type("r1");
  // A long negative result comes first, so that leftovers of it would show behind the short one
  // that follows.
  backend.Type("1{Enter}-1.234567{Enter}y");
  When([&] { EXPECT_EQ(Text(5, 51, 15), "-1.234567      "); });
  backend.Type("y");
  When([&] { EXPECT_EQ(Text(24, 1, 75), std::string(75, ' ')); });
  backend.Type("{Enter}{Ctrl+Backspace}5{Enter}y");
  When([&] {
    // The blanks after the 5 are part of the check: digits of -1.234567 left in the cells would
    // fail it. In the same way the phase must read 0 with nothing left of the 180 that belongs to
    // a negative number.
    EXPECT_EQ(Text(5, 51, 15), " 5             ");
    EXPECT_EQ(Text(11, 51, 15), " 5             ");
    EXPECT_EQ(Text(11, 66, 14), " 0            ");
  });
  EXPECT_FALSE(Run(""));
}

TEST_F(SimulScreenTest, HelpItemAndF10OpenTopic12) {
  testing::ScratchDir scratch;
  // The help file has to be in place before Run starts the program, as the queued keys open it
  // from there.
  NumberedHelpTopics(scratch);
  backend.Type("h");
  When([&] { EXPECT_TRUE(Shows("Text of topic 12")); });
  backend.Type("{Esc}");
  When([&] { EXPECT_EQ(Text(1, 33, 13), "PROGRAM SIMUL"); });
  // F10 is pressed inside the entry form this time, and Esc must lead back to the form, not to the
  // submenu.
  backend.Type("r1{F10}");
  When([&] { EXPECT_TRUE(Shows("Text of topic 12")); });
  backend.Type("{Esc}");
  When([&] { EXPECT_TRUE(Shows("A11..►")); });
  EXPECT_FALSE(Run(""));
}

}  // namespace
}  // namespace tarnex
