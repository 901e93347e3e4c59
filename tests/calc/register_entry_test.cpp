/*
 * Scripts key sequences through the register dialogue and checks the registers, the restore copies
 * and the cells left on the screen. Each test calls Enter, which draws the register screen, queues
 * the keys and runs EnterRegister. A script that stops inside the dialogue makes Enter return
 * false, so tests end scripts early on purpose to look at a chooser or field that is still open. A
 * full script passes the chooser, two value fields and a symbol field, in that order, and leaves
 * its result in the session.
 */
#include "calc/register_entry.h"

#include <gtest/gtest.h>

#include "calc/register_display.h"
#include "calc/restore_copy.h"
#include "calc_fixture.h"
#include "console/number_text.h"

namespace tarnex::calc {
namespace {

class RegisterEntryTest : public CalcFixture {
 protected:
  // The dialogue over a freshly drawn register screen; false when the keys ran out first.
  bool Enter(std::string_view keys) {
    int blank = 0;
    ShowRegister(console, session, 0, 1, blank);
    backend.Type(keys);
    return !RunsOut([&] { EnterRegister(console, session, 1, 7, 177); });
  }
  std::string Shown(float value) const { return NumberText(value); }
};

TEST_F(RegisterEntryTest, PolarTwoAtNinetyDegrees) {
  // 7 picks the register, Right moves to its polar half and Enter opens the fields; 2 is the
  // magnitude, 90 the angle, and the last Enter passes the symbol field.
  ASSERT_TRUE(Enter("7{Right}{Enter}2{Enter}90{Enter}{Enter}"));
  const Complex value = session.registers.Value(7);
  // The angle becomes 90 * 3.14159265 / 180 = 1.570796325, about 1.795E-09 short of a right angle,
  // so 2 * cos of it leaves 3.59E-09 and not zero.
  EXPECT_EQ(NumberText(value.re), " 3.589794E-09");  // 3.14159265 is just below pi
  EXPECT_EQ(value.im, 2.0f);
  EXPECT_EQ(session.global.Slot(RestoreSlot(7)), value);
  EXPECT_EQ(Text(14, 16, 28), " 3.589794E-09   2           ");
  EXPECT_EQ(Text(14, 46, 28), " 2              90          ");
}

TEST_F(RegisterEntryTest, PhysicalConstantsEndTheDialogueAtOnce) {
  struct Case {
    char key;
    const char* value;
    const char* symbol;
  };
  const Case cases[] = {
      {'H', " 6.626076E-34", "h"}, {'C', " 2.997925E+08", "c"}, {'E', " 1.602177E-19", "e"},
      {'M', " 9.10939E-31", "me"}, {'U', " 1.256637E-06", "µ"}, {'P', " 8.854188E-12", "ε"},
      {'K', " 1.380658E-23", "k"},
  };
  for (const Case& c : cases) {
    session.registers.Set(3, {1, 1});
    // The letter ends the dialogue from inside the real field: the 12 already typed is dropped,
    // and no keys are needed for the imaginary or symbol field.
    ASSERT_TRUE(Enter(std::string("3{Enter}12") + c.key)) << c.key;
    EXPECT_EQ(NumberText(session.registers.re[3]), c.value) << c.key;
    EXPECT_EQ(session.registers.im[3], 0.0f) << c.key;
    EXPECT_EQ(session.registers.symbol[3], Cp437(c.symbol)) << c.key;
    EXPECT_EQ(session.global.Slot(RestoreSlot(3)), (Complex{})) << c.key;  // no restore copy
  }
  // The screen still shows the last case, K; its one-character symbol is followed by a shade cell
  // in the two-cell column.
  EXPECT_EQ(Text(6, 13, 2), "k▒");
  EXPECT_EQ(Text(6, 16, 14), " 1.380658E-23 ");
  EXPECT_EQ(Trimmed(22), "│" + std::string(78, ' ') + "│");  // the box is cleared
}

TEST_F(RegisterEntryTest, ChooserMarkersAndMoves) {
  ASSERT_FALSE(Enter(""));
  EXPECT_EQ(Text(20, 20, 38), "Select register: cursor or number keys");
  EXPECT_EQ(Text(4, 15, 1), "►");
  EXPECT_EQ(Text(4, 44, 1), "◄");
  EXPECT_EQ(console.CellAttribute(4, 15), kFrameColours);
  EXPECT_EQ(Text(25, 18, 43), " Press 'Enter' key to enter values │ 'Esc' ");

  ASSERT_FALSE(Enter("{Up}{Right}"));  // from 4 up to 16, then the polar half
  EXPECT_EQ(Text(16, 45, 1), "►");
  EXPECT_EQ(Text(16, 74, 1), "◄");
  EXPECT_EQ(Text(4, 15, 1), "▒");
  EXPECT_EQ(Text(16, 15, 1), "▒");

  // Registers stand in three blocks, rows 4-6, 9-11 and 14-16, so Up from 14 skips to 11, and rows
  // 4 and 16 join up.
  ASSERT_FALSE(Enter("9{Up}{Up}{Up}{Left}"));  // 16 -> 15 -> 14 -> 11
  EXPECT_EQ(Text(11, 15, 1), "►");
  ASSERT_FALSE(Enter("6{Down}"));  // 11 -> 14
  EXPECT_EQ(Text(14, 15, 1), "►");
  ASSERT_FALSE(Enter("4{Up}"));  // 9 -> 6
  EXPECT_EQ(Text(6, 15, 1), "►");
  ASSERT_FALSE(Enter("9{Down}"));  // 16 -> 4
  EXPECT_EQ(Text(4, 15, 1), "►");
  ASSERT_FALSE(Enter("x"));
  EXPECT_EQ(Beeps(), 1);
}

// The chooser's legend names no help: F10 beeps there, and help comes once a field is open.
TEST_F(RegisterEntryTest, F10BeepsInTheChooser) {
  ASSERT_FALSE(Enter("{F10}"));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Text(20, 20, 38), "Select register: cursor or number keys");
  EXPECT_EQ(Text(25, 18, 43), " Press 'Enter' key to enter values │ 'Esc' ");
}

TEST_F(RegisterEntryTest, CartesianFieldsShowTheValueAndGoBackWithUp) {
  session.registers.Set(2, {1.5f, -2});
  ASSERT_FALSE(Enter("2{Enter}"));
  EXPECT_EQ(Text(20, 25, 34), "Enter Cartesian valuesinto Reg# 2 ");
  EXPECT_EQ(Text(25, 13, 54), " Press 'Enter' key to enter values │ F10-Help │ 'Esc' ");
  EXPECT_EQ(Text(22, 25, 31), "Enter Real..► 1.5              ");
  EXPECT_EQ(Text(5, 16, 28), " 1.5           -2           ");
  EXPECT_EQ(console.CellAttribute(5, 16), MakeAttribute(15, 1));
  EXPECT_EQ(console.CellAttribute(5, 43), MakeAttribute(7, 1));

  // Up in the Real field stays there; Up in Imaginary goes back with the real text typed.
  ASSERT_TRUE(
      Enter("2{Enter}{Up}{Ctrl+Backspace}7{Enter}{Up}{Enter}{Ctrl+Backspace}8{Enter}"
            "{Up}{Ctrl+Backspace}9{Enter}{Esc}"));
  // The 8 was stored in the field first, then Up from the symbol field reopened the imaginary
  // field for the 9; Esc at the symbol keeps both values.
  EXPECT_EQ(session.registers.Value(2), (Complex{7, 9}));
  EXPECT_EQ(session.global.Slot(RestoreSlot(2)), (Complex{7, 9}));
}

TEST_F(RegisterEntryTest, EscInTheSymbolFieldKeepsTheValues) {
  session.registers.symbol[1] = "Q";
  ASSERT_TRUE(Enter("{Enter}5{Enter}{Enter}{Esc}"));
  EXPECT_EQ(session.registers.Value(1), (Complex{5, 0}));
  EXPECT_EQ(session.registers.symbol[1], "Q");
  // Three Enters accept the register and both stored values, so only the symbol is emptied; an
  // empty symbol is stored and shown as two shade cells.
  ASSERT_TRUE(Enter("{Enter}{Enter}{Enter}{Ctrl+Backspace}{Enter}"));
  EXPECT_EQ(session.registers.symbol[1], "");
  EXPECT_EQ(Text(4, 13, 2), "▒▒");
}

TEST_F(RegisterEntryTest, RegisterThatEndsZeroIsShaded) {
  session.registers.Set(5, {2, 2});
  ASSERT_TRUE(Enter("5{Enter}{Ctrl+Backspace}{Enter}{Ctrl+Backspace}{Enter}{Enter}"));
  EXPECT_EQ(session.registers.Value(5), (Complex{}));
  EXPECT_EQ(Text(10, 16, 3), "░░░");
}

TEST_F(RegisterEntryTest, NumberBeyondSingleRangeIsReportedAndNotStored) {
  session.registers.Set(1, {4, 0});
  ASSERT_TRUE(Enter("{Enter}{Ctrl+Backspace}1e39{Enter}3{Enter}{Enter}"));
  // 1e39 is above the largest float, about 3.4e38, so the real part keeps its old 4, while the
  // dialogue goes on and stores the 3.
  EXPECT_EQ(session.registers.Value(1), (Complex{4, 3}));
  EXPECT_EQ(session.faults.code(), 6);
}

}  // namespace
}  // namespace tarnex::calc
