#include "calc/draw_expression.h"

#include <gtest/gtest.h>

#include "calc_fixture.h"

namespace tarnex::calc {
namespace {

constexpr uint8_t kRedOnGrey = MakeAttribute(4, 7);

using DrawExpressionTest = CalcFixture;

TEST_F(DrawExpressionTest, CentredWithTheSymbolsInRed) {
  session.registers.symbol[1] = "Z1";
  console.SetColours(1, 7);
  console.SetCursor(19, 1);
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
  const Case cases[] = {{"", 0}, {"#1+3", 4}, {"(3*4)", 5}, {"AS1", 3}, {"#", 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ExpressionWidth(session.registers, c.text), c.width) << c.text;
}

TEST_F(DrawExpressionTest, LeftAlignedAfterARule) {
  session.registers.symbol[2] = "V";
  console.SetColours(7, 0);
  DrawExpression(console, session.registers, 5, 10, 15, 1, "#2*2");
  EXPECT_EQ(Text(5, 8, 7), "─ #2*V ");
  EXPECT_EQ(console.CellAttribute(5, 8), MakeAttribute(7, 0));
  EXPECT_EQ(console.CellAttribute(5, 10), MakeAttribute(15, 1));
  EXPECT_EQ(console.CellAttribute(5, 13), kRedOnGrey);
  EXPECT_EQ(console.CellAttribute(5, 14), MakeAttribute(15, 1));
}

TEST_F(DrawExpressionTest, WiderThanTheRowStaysOnIt) {
  for (int n = 1; n <= 9; ++n) session.registers.symbol[n] = "ab";
  const std::string text = std::string(65, '5');  // 130 columns of symbols
  console.SetCursor(20, 1);
  console.WriteText("below");
  DrawExpression(console, session.registers, 19, -1, 1, 7, text);
  EXPECT_EQ(Text(19, 1, 5), " abab");
  EXPECT_EQ(Text(19, 79, 2), "ba");
  EXPECT_EQ(Text(20, 1, 5), "below");
}

}  // namespace
}  // namespace tarnex::calc
