/*
 * Checks the register screen cell by cell: the frame, the rows of register values, the summary
 * line on row 18 and the run error box. ShowRegister draws the frame when its fourth argument is 1
 * and leaves it standing for kRowOnly, so many tests draw the frame first and then a single row.
 * Values, symbols and the summary come from the session, and the blank flag is handed over by
 * reference and reset by the call. ShowRunError writes into the box on rows 20 to 24.
 */
#include "calc/register_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/headless/headless.h"
#include "console/number_text.h"
#include "console/text_screen.h"

namespace tarnex::calc {
namespace {

constexpr uint8_t kFrame = MakeAttribute(1, 7);
constexpr uint8_t kGreyOnBlack = MakeAttribute(7, 0);
constexpr uint8_t kBlank = MakeAttribute(0, 0);

class RegisterDisplayTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
  Session session;
  // Passed to ShowRegister as a variable because the call changes it: 1 hides the values for one
  // drawing, after which it is 0 again.
  int blank = 0;

  // Columns from..to of a row as UTF-8.
  std::string Text(int row, int from = 1, int to = 80) {
    std::string s;
    // A cell holds one CP437 byte. The row is collected first and converted as a whole, so its
    // UTF-8 length can exceed its number of columns.
    for (int c = from; c <= to; ++c) s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  // Whether every cell from..to of a row has this attribute.
  bool AllAttributes(int row, int from, int to, uint8_t attr) {
    for (int c = from; c <= to; ++c)
      if (console.CellAttribute(row, c) != attr) return false;
    return true;
  }
  // Takes a string because shading and line characters need several bytes in UTF-8, which rules
  // out the fill constructor of std::string.
  static std::string Repeat(const char* utf8, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += utf8;
    return s;
  }
  int Beeps() {
    return static_cast<int>(std::count(backend.log().begin(), backend.log().end(), "beep"));
  }
};

TEST_F(RegisterDisplayTest, WholeFrameRowsToTheCell) {
  // Register 0 stands for no register: the frame is drawn and the value fields stay shaded.
  ShowRegister(console, session, 0, 1, blank);

  EXPECT_EQ(Text(1), std::string(33, ' ') + "Program RAZUZ" + std::string(34, ' '));
  EXPECT_TRUE(AllAttributes(1, 1, 80, kFrame));

  EXPECT_EQ(Text(3),
            "▒▒▒▒ ENTER  ▒▒▒REAL           IMAGINARY    ▒▒MAGNITUDE      ANGLE(DEG)   ▒▒▒▒▒▒▒");
  EXPECT_TRUE(AllAttributes(3, 1, 4, kFrame));
  EXPECT_TRUE(AllAttributes(3, 5, 12, kGreyOnBlack));
  EXPECT_TRUE(AllAttributes(3, 13, 80, kFrame));

  EXPECT_EQ(Text(19), "┌" + Repeat("─", 78) + "┐");
  EXPECT_TRUE(AllAttributes(19, 1, 80, kFrame));
  for (int r = 20; r <= 24; ++r) {
    EXPECT_EQ(Text(r), "│" + std::string(78, ' ') + "│") << r;
    EXPECT_EQ(console.CellAttribute(r, 1), kFrame) << r;
    // The inside of the box, columns 2 to 79, is black on black, while its sides keep the frame
    // colours.
    EXPECT_TRUE(AllAttributes(r, 2, 79, kBlank)) << r;
    EXPECT_EQ(console.CellAttribute(r, 80), kFrame) << r;
  }
  // Register rows show only their label and shading; the divider splits them.
  EXPECT_EQ(Text(4), "▒▒▒▒ Reg# 1 ▒▒▒" + Repeat("░", 28) + "▒▒" + Repeat("░", 28) + "▒▒▒▒▒▒▒");
  EXPECT_EQ(Text(16, 1, 12), "▒▒▒▒ Reg# 9 ");
  EXPECT_EQ(Text(8, 5, 12), " STORE  ");
  EXPECT_EQ(Text(13, 5, 12), " RESULT ");
  EXPECT_EQ(Text(7), Repeat("▒", 80));
  EXPECT_EQ(Text(18), Repeat("▒", 80));
  // Drawing the frame also sets the text window to rows 20 to 24, the rows below the top edge of
  // the box.
  EXPECT_EQ(console.WindowTop(), 20);
  EXPECT_EQ(console.WindowBottom(), 24);
}

TEST_F(RegisterDisplayTest, ZeroedRegisterShowsZeroInFourColumns) {
  ShowRegister(console, session, 0, 1, blank);
  ShowRegister(console, session, 5, kRowOnly, blank);
  const int row = RegisterRow(5);
  EXPECT_EQ(row, 10);
  // The fields start at columns 16, 31, 46 and 61, with the divider at 44 and 45. Each zero takes
  // two characters and blanks fill the rest of its field, so no shading is left between the
  // values.
  EXPECT_EQ(Text(row, 16, 73), " 0" + std::string(13, ' ') + " 0" + std::string(11, ' ') + "▒▒" +
                                   " 0" + std::string(13, ' ') + " 0" + std::string(11, ' '));
  EXPECT_TRUE(AllAttributes(row, 16, 43, kGreyOnBlack));
  EXPECT_TRUE(AllAttributes(row, 44, 45, kFrame));
  // The register drawn last carries a blinking number.
  EXPECT_EQ(console.CellCharacter(row, 11), '5');
  // Foreground 23 is 7 + 16: the same grey, with 16 added for blinking.
  EXPECT_EQ(console.CellAttribute(row, 11), MakeAttribute(23, 0));
  EXPECT_EQ(Text(row, 13, 14), "▒▒");  // no symbol: what the frame left
}

TEST_F(RegisterDisplayTest, ValuesAndPolarForm) {
  // Both parts are negative, so the angle must come out as -135 and not the 45 that the plain
  // quotient of the parts would give.
  session.registers.re[2] = -1;
  session.registers.im[2] = -1;
  ShowRegister(console, session, 2, 1, blank);
  const int row = RegisterRow(2);
  EXPECT_EQ(Text(row, 16, 18), "-1 ");
  EXPECT_EQ(Text(row, 31, 33), "-1 ");
  EXPECT_EQ(Text(row, 46, 55), " 1.414214 ");
  EXPECT_EQ(Text(row, 61, 65), "-135 ");
  EXPECT_EQ(session.faults.code(), 0);
}

TEST_F(RegisterDisplayTest, LongImaginaryPartNeverCoversTheDivider) {
  session.registers.re[7] = 1;
  session.registers.im[7] = -1.234567e37f;
  ShowRegister(console, session, 0, 1, blank);
  ShowRegister(console, session, 7, kRowOnly, blank);
  const int row = RegisterRow(7);
  // The text is 13 characters long and fills columns 31 to 43 exactly. One trailing blank more
  // would overwrite the divider at column 44.
  EXPECT_EQ(Text(row, 31, 43), "-1.234567E+37");
  EXPECT_EQ(Text(row, 44, 45), "▒▒");
  EXPECT_TRUE(AllAttributes(row, 44, 45, kFrame));
}

TEST_F(RegisterDisplayTest, BlankFlagShowsShadingOnlyAndIsReset) {
  session.registers.re[1] = 3;
  session.registers.symbol[1] = "Z1";
  ShowRegister(console, session, 0, 1, blank);
  blank = 1;
  ShowRegister(console, session, 1, kRowOnly, blank);
  EXPECT_EQ(blank, 0);
  const int row = RegisterRow(1);
  // The symbol is hidden along with the values: columns 13 and 14 show shading although register 1
  // is called Z1.
  EXPECT_EQ(Text(row, 13, 73), "▒▒▒" + Repeat("░", 28) + "▒▒" + Repeat("░", 28));
  EXPECT_TRUE(AllAttributes(row, 13, 73, kFrame));
  EXPECT_EQ(session.registers.re[1], 3);  // hidden, not changed

  ShowRegister(console, session, 1, kRowOnly, blank);  // flag 0 again: the value returns
  EXPECT_EQ(Text(row, 16, 18), " 3 ");
}

TEST_F(RegisterDisplayTest, SymbolsOfOneAndTwoCharacters) {
  ShowRegister(console, session, 0, 1, blank);
  session.registers.symbol[3] = "Z1";
  ShowRegister(console, session, 3, kRowOnly, blank);
  const int row = RegisterRow(3);
  EXPECT_EQ(Text(row, 13, 14), "Z1");
  EXPECT_TRUE(AllAttributes(row, 13, 14, MakeAttribute(0, 7)));

  // A one-character symbol is followed by one fill character, covering the old second one.
  session.registers.symbol[3] = "µ"_cp;
  // The new symbol is a single CP437 byte. Without the fill character after it, the 1 of the old
  // Z1 would stay at column 14.
  ShowRegister(console, session, 3, kRowOnly, blank);
  EXPECT_EQ(Text(row, 13, 15), "µ▒▒");
  EXPECT_EQ(console.CellAttribute(row, 13), MakeAttribute(0, 7));
}

TEST_F(RegisterDisplayTest, RowOnlyLeavesTheFrameAndOtherRows) {
  session.registers.re[4] = 6;
  ShowRegister(console, session, 4, 1, blank);
  console.SetCursor(1, 1);
  // Drawing the frame again would put the title row over this marker, so finding it intact proves
  // that the frame was left alone.
  console.WriteText("marker");
  ShowRegister(console, session, 5, kRowOnly, blank);
  EXPECT_EQ(Text(1, 1, 6), "marker");
  // Register 4 keeps its values but loses the blink, which moved to register 5.
  EXPECT_EQ(Text(RegisterRow(4), 16, 18), " 6 ");
  EXPECT_EQ(console.CellAttribute(RegisterRow(4), 11), kGreyOnBlack);
  EXPECT_EQ(console.CellAttribute(RegisterRow(5), 11), MakeAttribute(23, 0));
}

TEST_F(RegisterDisplayTest, SummaryLineIsCentredHalvesToEven) {
  session.registers.re[9] = 10;
  session.calc.expression = "9=1+2";
  session.calc.result_register_text = "9";
  session.calc.summary = true;
  // No frame has been drawn in this test, yet the shading around the summary is expected, so a
  // row-only call must redraw the whole of row 18.
  ShowRegister(console, session, 9, kRowOnly, blank);
  const std::string summary = " 9=1+2 ---► Reg# 9 ";  // 19 characters: (80 - 19) / 2 = 30.5
  EXPECT_EQ(Text(18, 30, 48), summary);
  EXPECT_TRUE(AllAttributes(18, 30, 48, kGreyOnBlack));
  EXPECT_EQ(Text(18, 1, 29), Repeat("▒", 29));
  EXPECT_EQ(Text(18, 49, 80), Repeat("▒", 32));

  // With the flag off, the next drawing must turn the summary back into shading, even though the
  // expression text is still set.
  session.calc.summary = false;
  ShowRegister(console, session, 9, kRowOnly, blank);
  EXPECT_EQ(Text(18), Repeat("▒", 80));
}

TEST_F(RegisterDisplayTest, OverlongSummaryStaysOnItsRow) {
  // With its surrounding text the summary is 104 characters wide, too long for the row. It must
  // start at column 1 and be cut off, not run on into the top edge of the box on row 19.
  session.calc.expression = std::string(90, '1');
  session.calc.result_register_text = "9";
  session.calc.summary = true;
  ShowRegister(console, session, 0, 1, blank);
  EXPECT_EQ(Text(19, 1, 1), "┌");
  EXPECT_EQ(Text(18, 1, 2), " 1");
}

TEST_F(RegisterDisplayTest, RunErrorRowsForEachKindOfCode) {
  struct Case {
    int code;
    const char* row21;
    const char* row22;
    const char* row23;
  };
  // The arithmetic codes 5, 6 and 11 add "Result invalid" on row 21, and the device and file codes
  // leave that row empty. Code 12 stands for a code without a text of its own: it gets just the
  // number, after one blank instead of two.
  const Case cases[] = {
      {5, "Result invalid", "Illegal function call/divide by zero", "Error  5 "},
      {6, "Result invalid", "Overflow/Div by zero", "Error  6 "},
      {11, "Result invalid", "Div by zero/Overflow", "Error  11 "},
      {25, "", "Printer/Device fault", "Error  25 "},
      {53, "", "File not found", "Error  53 "},
      {68, "", "Device unavailable", "Error  68 "},
      {71, "", "Disk not ready", "Error  71 "},
      {12, "", "", "Error 12 "},
  };
  for (const Case& c : cases) {
    ShowRegister(console, session, 0, 1, blank);
    // Text in odd colours is left in the box so that the checks below show it being cleared, not
    // merely written over.
    console.SetColours(4, 2);
    console.SetCursor(20, 2);
    console.WriteText("junk in the box");
    // Empties the log so that the two beeps counted below belong to this case alone.
    backend.ClearLog();

    ShowRunError(console, c.code);
    EXPECT_EQ(Beeps(), 2) << c.code;
    EXPECT_EQ(Text(20, 2, 79), std::string(78, ' ')) << c.code;
    const char* rows[] = {c.row21, c.row22, c.row23};
    for (int k = 0; k < 3; ++k) {
      const std::string expected = rows[k];
      EXPECT_EQ(Text(21 + k, 2, 29), std::string(28, ' ')) << c.code;
      // Columns 30 to 79 are 50 cells, so the expected text is padded with blanks to 50; anything
      // left behind it would show.
      EXPECT_EQ(Text(21 + k, 30, 79), expected + std::string(50 - expected.size(), ' '))
          << c.code << " row " << 21 + k;
      if (!expected.empty()) {
        // Grey on black is expected just under the characters of the message, 30 to 43 for the 14
        // of "Result invalid".
        EXPECT_TRUE(
            AllAttributes(21 + k, 30, 29 + static_cast<int>(expected.size()), kGreyOnBlack));
      }
    }
    EXPECT_TRUE(AllAttributes(24, 2, 79, kBlank)) << c.code;
  }
}

}  // namespace
}  // namespace tarnex::calc
