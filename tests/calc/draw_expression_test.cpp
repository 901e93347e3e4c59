/*
 * Checks how an expression is written on the screen, with register digits replaced by the
 * registers' symbols and shown in red on grey. The tests fill the rows first, draw over them, then
 * read back characters and attributes to see where the drawn band begins and ends. Column -1 asks
 * for centring; any other column tested is where the text itself starts.
 */
#include "calc/draw_expression.h"

#include <gtest/gtest.h>

#include "calc/calculator_frame.h"
#include "calc_fixture.h"

namespace tarnex::calc {
namespace {

constexpr uint8_t kRedOnGrey = MakeAttribute(4, 7);

using DrawExpressionTest = CalcFixture;

TEST_F(DrawExpressionTest, CentredWithTheSymbolsInRed) {
  session.registers.symbol[1] = "Z1";
  console.SetColours(1, 7);
  console.SetCursor(19, 1);
  // The dashes make the edges of the band visible: columns 36 and 43 must keep theirs.
  console.WriteText(std::string(80, '-'));
  DrawExpression(console, session.registers, 19, -1, 1, 7, "1+2");
  EXPECT_EQ(ExpressionWidth(session.registers, "1+2"), 4);
  EXPECT_EQ(Text(19, 36, 8), "- Z1+2 -");  // a band of 6 blanks from column 37
  // Register 2 has no symbol: its digit is red too.
  for (int c : {38, 39, 41}) EXPECT_EQ(console.CellAttribute(19, c), kRedOnGrey) << c;
  for (int c : {37, 40, 42}) EXPECT_EQ(console.CellAttribute(19, c), MakeAttribute(1, 7)) << c;
}

TEST_F(DrawExpressionTest, WidthCountsConstantsAndSymbols) {
  session.registers.symbol[3] = "c";
  struct Case {
    const char* text;
    int width;
  };
  // "#1+3" counts 2 for the constant, 1 for the plus and 1 for the symbol "c", 4 in all. A "#"
  // without a digit still counts as 2.
  const Case cases[] = {{"", 0}, {"#1+3", 4}, {"(3*4)", 5}, {"AS1", 3}, {"#", 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ExpressionWidth(session.registers, c.text), c.width) << c.text;
}

TEST_F(DrawExpressionTest, LeftAlignedAfterARule) {
  session.registers.symbol[2] = "V";
  console.SetColours(7, 0);
  // With the text at column 10, column 9 is a blank and column 8 the rule. The 2 after "#" is part
  // of a constant and stays, while the second 2 becomes V at column 13.
  DrawExpression(console, session.registers, 5, 10, 15, 1, "#2*2");
  EXPECT_EQ(Text(5, 8, 7), "─ #2*V ");
  EXPECT_EQ(console.CellAttribute(5, 8), MakeAttribute(7, 0));
  EXPECT_EQ(console.CellAttribute(5, 10), MakeAttribute(15, 1));
  EXPECT_EQ(console.CellAttribute(5, 13), kRedOnGrey);
  EXPECT_EQ(console.CellAttribute(5, 14), MakeAttribute(15, 1));
}

// Wider than the box (130 columns of symbols, or a long line from a macro file): the text
// stays on its row and inside the box, whose corners and sides are never written.
TEST_F(DrawExpressionTest, WiderThanTheBoxStaysInsideIt) {
  // Two-character symbols make 65 digits 130 columns wide. Centred text starts at column 3, so
  // column 79 holds the 77th character, an "a"; started at column 14 it holds the 66th, a "b".
  for (int n = 1; n <= 9; ++n) session.registers.symbol[n] = "ab";
  for (const std::string& text : {std::string(65, '5'), std::string(5000, '+')}) {
    SCOPED_TRACE(text.size());
    console.SetCursor(19, 1);
    console.WriteText(BoxRule("┌", "┐"));
    console.SetCursor(20, 1);
    console.WriteText("│below");
    console.SetCursor(20, 80);
    console.WriteText("│");
    DrawExpression(console, session.registers, 19, -1, 1, 7, text);
    EXPECT_EQ(Text(19, 1, 1), "┌");
    EXPECT_EQ(Text(19, 80, 1), "┐");
    EXPECT_EQ(Text(19, 2, 4), text.size() == 65 ? " aba" : " +++");
    EXPECT_EQ(Text(19, 79, 1), text.size() == 65 ? "a" : "+");
    EXPECT_EQ(Text(20, 1, 6), "│below");
    EXPECT_EQ(Text(20, 80, 1), "│");
    DrawExpression(console, session.registers, 17, 14, 1, 7, text);
    EXPECT_EQ(Text(17, 79, 2), std::string(text.size() == 65 ? "b" : "+") + " ");
  }
}

}  // namespace
}  // namespace tarnex::calc
