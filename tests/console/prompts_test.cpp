/*
 * Drives the menu, key and message helpers against a headless backend and checks the resulting
 * screen cell by cell. A test scripts its keys on the backend, calls a prompt on the console built
 * over it, then reads back characters, attributes, cursor, text window and the logged beeps. Keys
 * have to be queued before the prompt that consumes them, and they are taken in the order typed.
 * Rows and columns count from 1 on a screen of 25 by 80.
 */
#include "console/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/headless/headless.h"
#include "console/number_text.h"

namespace tarnex {
namespace {

class PromptsTest : public ::testing::Test {
 protected:
  // Declared before the console, which is constructed from it: members are built in declaration
  // order and destroyed in reverse.
  HeadlessBackend backend;
  Console console{backend};

  // The characters of row `row` from `column` on, `count` of them, as UTF-8.
  std::string Text(int row, int column, int count) {
    // Gathers raw code page 437 bytes, one per cell, and converts them together at the end. The
    // count is therefore in cells: three cells of shade come back as nine bytes of UTF-8.
    std::string s;
    for (int c = column; c < column + count; ++c)
      s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  // The count runs over the whole test, so a test with several prompts has to read it between
  // calls to tell their beeps apart.
  int Beeps() {
    return static_cast<int>(std::count(backend.log().begin(), backend.log().end(), "beep"));
  }
};

TEST_F(PromptsTest, ItemWithHotLetterFirst) {
  console.SetColours(1, 7);
  // An item starts with three pairs of digits: row 25, column 06, hot letter 01. The label follows
  // them.
  DrawItem(console, "250601Enter");
  EXPECT_EQ(Text(25, 6, 5), "Enter");
  EXPECT_EQ(console.CellAttribute(25, 6), MakeAttribute(15, 0));
  for (int c = 7; c <= 10; ++c) EXPECT_EQ(console.CellAttribute(25, c), MakeAttribute(7, 0)) << c;
  EXPECT_EQ(console.CellCharacter(25, 5), ' ');  // nothing before the column
  EXPECT_EQ(console.Foreground(), 7);
  EXPECT_EQ(console.Background(), 0);
}

TEST_F(PromptsTest, ItemPartBeforeHotLetterKeepsCurrentColours) {
  console.SetColours(1, 7);
  // The hot letter is the 16th character of the label, so it falls on column 25 + 16 - 1 = 40.
  // What stands before it keeps colours 1 on 7, and what follows is drawn in 7 on 0.
  DrawItem(console, "232516      Transfer All");
  EXPECT_EQ(Text(23, 25, 18), "      Transfer All");
  EXPECT_EQ(console.CellAttribute(23, 25), MakeAttribute(1, 7));
  EXPECT_EQ(console.CellAttribute(23, 39), MakeAttribute(1, 7));  // the blank before "A"
  EXPECT_EQ(console.CellCharacter(23, 40), 'A');
  EXPECT_EQ(console.CellAttribute(23, 40), MakeAttribute(15, 0));
  EXPECT_EQ(console.CellAttribute(23, 41), MakeAttribute(7, 0));
  EXPECT_EQ(console.CellAttribute(23, 42), MakeAttribute(7, 0));
}

TEST_F(PromptsTest, TitleItemIsWhollyInCurrentColours) {
  console.SetColours(14, 1);
  // Hot position 00 means no hot letter, so no part of the label switches to the menu colours. The
  // current colours still end up as 7 on 0.
  DrawItem(console, "212500Restore:");
  EXPECT_EQ(Text(21, 25, 8), "Restore:");
  for (int c = 25; c < 33; ++c) EXPECT_EQ(console.CellAttribute(21, c), MakeAttribute(14, 1)) << c;
  EXPECT_EQ(console.Foreground(), 7);
  EXPECT_EQ(console.Background(), 0);
}

TEST_F(PromptsTest, ItemLabelIsUtf8SourceAndNeverWrapsPastColumn80) {
  DrawItem(console, "057801√ab");  // "b" would fall on column 81
  // The root sign is three bytes in the source but a single cell, so positions in a label count
  // characters and not bytes.
  EXPECT_EQ(console.CellCharacter(5, 78), 251);
  EXPECT_EQ(console.CellAttribute(5, 78), MakeAttribute(15, 0));
  EXPECT_EQ(Text(5, 79, 2), "ab");
  EXPECT_EQ(console.CellCharacter(6, 1), ' ');
}

TEST_F(PromptsTest, MalformedItemsDrawNothing) {
  // In turn: a letter among the digits, fewer than six digits, and row 0, which is off the screen.
  for (const char* item : {"2x0601Enter", "25060", "000601Enter"}) {
    DrawItem(console, item);
  }
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Text(r, 1, 80), std::string(80, ' ')) << r;
}

// One scripted prompt: the navigation keys allowed, the characters allowed, what is typed, the
// character returned, and one beep for each key refused on the way.
struct KeyCase {
  const char* navigation;
  const char* keys;
  const char* typed;
  char result;
  int beeps;
};

class ChooseKeyTest : public PromptsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChooseKeyTest, AcceptsOnlyKeysAndAllowedNavigation) {
  const KeyCase& k = GetParam();
  backend.Type(k.typed);
  EXPECT_EQ(ChooseKey(console, k.navigation, k.keys), k.result);
  EXPECT_EQ(Beeps(), k.beeps);
  // A prompt must have read the script to its end, which shows that the result came from the last
  // key and not from an earlier one.
  EXPECT_FALSE(backend.keys_pending());
}

// E lets Esc through, and ENUDLR adds Enter and the four arrows, which return their scan codes.
// Ctrl+Left and Ctrl+Right come back as 115 and 116 even when not listed. Letters match in either
// case and return as capitals.
INSTANTIATE_TEST_SUITE_P(Cases, ChooseKeyTest,
                         ::testing::Values(KeyCase{"E", "MHVECLRGZP", "v", 'V', 0},
                                           KeyCase{"E", "MHVECLRGZP", "{Esc}", 27, 0},
                                           KeyCase{"E", "MHVECLRGZP",
                                                   "{Enter}{Up}{Down}{Left}{Right}xV", 'V', 6},
                                           KeyCase{"E", "MHVECLRGZP", "{F1}{Home}m", 'M', 2},
                                           KeyCase{"ENUDLR", "123456789", "{Down}", 80, 0},
                                           KeyCase{"ENUDLR", "123456789", "5", '5', 0},
                                           KeyCase{"ENUDLR", "123456789", "{Up}", 72, 0},
                                           KeyCase{"ENUDLR", "123456789", "{Left}", 75, 0},
                                           KeyCase{"ENUDLR", "123456789", "{Right}", 77, 0},
                                           KeyCase{"ENUDLR", "123456789", "{Enter}", 13, 0},
                                           KeyCase{"E", "123456789", "{Ctrl+Right}", 116, 0},
                                           KeyCase{"", "YN", "{Esc}{Ctrl+Left}", 115, 1},
                                           KeyCase{"", "yn", "Y", 'Y', 0}));

TEST_F(PromptsTest, KeyPromptsSleepUntilAKeyComes) {
  // A minute without a key costs a prompt about one wake a second, not forty.
  backend.Idle(60);
  backend.Type("Y");
  EXPECT_EQ(ChooseKey(console, "", "YN"), 'Y');
  backend.Idle(60);
  backend.Type("3");
  EXPECT_EQ(ChooseRegister(console), 3);
  backend.Idle(60);
  backend.Type("x");
  WaitAnyKey(console);
  // The bound is 189 waits for three idle minutes, with three spare waits for each prompt. Polling
  // forty times a second would need about 7200.
  EXPECT_LE(backend.waits(), 3 * (60 + 3));
}

TEST_F(PromptsTest, ArrowAndLetterGiveTheSameResult) {
  // The documented ambiguity: Up is character 72, which is "H".
  backend.Type("h{Up}");
  char letter = ChooseKey(console, "U", "H");
  char arrow = ChooseKey(console, "U", "H");
  EXPECT_EQ(letter, 'H');
  EXPECT_EQ(arrow, 'H');
}

TEST_F(PromptsTest, ChooseFromUpperCasesAndBeepsOnOthers) {
  backend.Type("xy");
  EXPECT_EQ(ChooseFrom(console, "YN"), 'Y');
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(PromptsTest, ChooseFromTakesAnExtendedKeyAsOneRejectedKey) {
  // Up's scan code is the code of "H"; it must not count as the letter.
  backend.Type("{Up}{Down}n");
  // Up is 72 and Down is 80, the codes of H and P, which are both allowed here. Taking the scan
  // code as a separate key would return H at once, so the N and the two beeps show that each arrow
  // is swallowed whole.
  EXPECT_EQ(ChooseFrom(console, "HPN"), 'N');
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(PromptsTest, ChooseRegisterEnterMeansNineAndWritesIt) {
  console.SetCursor(21, 30);
  backend.Type("{Enter}");
  EXPECT_EQ(ChooseRegister(console), 9);
  EXPECT_EQ(console.CellCharacter(21, 30), '9');
  // The digit is followed by a line end, which takes the cursor to the start of the next row.
  EXPECT_EQ(console.CursorRow(), 22);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(PromptsTest, ChooseRegisterEscWritesNothing) {
  console.SetCursor(21, 30);
  backend.Type("{Esc}");
  // 10 lies outside the registers 1 to 9, so callers can tell Esc from a choice.
  EXPECT_EQ(ChooseRegister(console), 10);
  EXPECT_EQ(console.CellCharacter(21, 30), ' ');
  EXPECT_EQ(console.CursorRow(), 21);
  EXPECT_EQ(console.CursorColumn(), 30);
}

TEST_F(PromptsTest, ChooseRegisterRejectsZeroLettersAndExtendedKeys) {
  console.SetCursor(21, 30);
  // Alt+M is the extended key whose scan code (50) is the code of "2".
  backend.Type("0a{Alt+M}{F1}3");
  EXPECT_EQ(ChooseRegister(console), 3);
  EXPECT_EQ(Beeps(), 4);
  EXPECT_EQ(console.CellCharacter(21, 30), '3');
}

TEST_F(PromptsTest, ChooseFunctionKeyNumbers) {
  // Results are strings because F10 gives two characters. The second argument says whether Esc is
  // accepted.
  backend.Type("{F1}{F10}{F4}");
  EXPECT_EQ(ChooseFunctionKey(console, false), "1");
  EXPECT_EQ(ChooseFunctionKey(console, false), "10");
  EXPECT_EQ(ChooseFunctionKey(console, true), "4");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(PromptsTest, ChooseFunctionKeyEscOnlyWhenAllowed) {
  backend.Type("{Esc}a{F11}{F3}{Esc}");
  EXPECT_EQ(ChooseFunctionKey(console, false), "3");
  // Read before the second call: Esc, the letter and F11 were refused, one beep each.
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(ChooseFunctionKey(console, true), "\x1b");
}

TEST_F(PromptsTest, WaitAnyKeyIgnoresKeysTypedBeforeIt) {
  backend.TypeAhead("abc");
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(console.PollKey(), "a");  // "b" and "c" now wait in the keyboard buffer
  backend.Type("d");
  backend.Type("e");
  WaitAnyKey(console);  // discards b and c, waits for d
  // Only one key after the discard may be used up, so e must still be there for the next reader.
  EXPECT_EQ(console.WaitKey(), 'e');
}

TEST_F(PromptsTest, StatusLineCentresWithHalvesToEven) {
  // Both lengths start at column 22: (80 - 35) / 2 is 22.5 and goes to the even 22, while 36 gives
  // exactly 22. Code 177 is the shade character on either side.
  for (int length : {35, 36}) {
    StatusLine(console, std::string(static_cast<size_t>(length), 'x'), 1, 7, "▒");
    EXPECT_EQ(console.CellCharacter(25, 21), 177) << length;
    EXPECT_EQ(console.CellCharacter(25, 22), 'x') << length;
    EXPECT_EQ(console.CellCharacter(25, 21 + length), 'x') << length;
    EXPECT_EQ(console.CellCharacter(25, 22 + length), 177) << length;
  }
  StatusLine(console, "x", 1, 7, "▒");  // 79 / 2 = 39.5 goes to 40
  EXPECT_EQ(console.CellCharacter(25, 40), 'x');
}

TEST_F(PromptsTest, StatusLineColoursWindowAndFill) {
  console.SetCursor(24, 1);
  console.WriteText("below");
  StatusLine(console, " Press any key to continue... ", 1, 7, "▒▒");
  EXPECT_EQ(Text(25, 1, 3), "▒▒▒");
  EXPECT_EQ(Text(25, 80, 1), "▒");
  EXPECT_EQ(Text(25, 25, 30), " Press any key to continue... ");
  for (int c : {1, 25, 40, 80}) EXPECT_EQ(console.CellAttribute(25, c), MakeAttribute(1, 7)) << c;
  EXPECT_EQ(console.WindowTop(), 20);
  EXPECT_EQ(console.WindowBottom(), 24);
  EXPECT_EQ(console.Foreground(), 7);
  EXPECT_EQ(console.Background(), 0);
  // Line ends written now scroll only the message window.
  console.SetCursor(24, 1);
  // Row 24 is the bottom of the window 20 to 24, so this line end moves the text up to row 23
  // while the status line on row 25 stays.
  console.WriteLine("next");
  EXPECT_EQ(Text(23, 1, 4), "next");
  EXPECT_EQ(Text(25, 25, 6), " Press");
}

TEST_F(PromptsTest, StatusLineTooLongIsCutAndDoesNotScroll) {
  console.SetCursor(24, 1);
  console.WriteText("keep");
  // Filling the last cell of row 25 could scroll the screen, which would carry "keep" up to row
  // 23.
  StatusLine(console, std::string(90, 'y'), 7, 0, " ");
  EXPECT_EQ(Text(24, 1, 4), "keep");
  EXPECT_EQ(Text(25, 1, 80), std::string(80, 'y'));
}

TEST_F(PromptsTest, KeyLegendIsBlueOnGreyShadeAndLeavesFullWindow) {
  // Narrowed first, so that the full window found afterwards must come from KeyLegend itself.
  // StatusLine, in contrast, leaves the window at 20 to 24.
  console.SetTextWindow(20, 24);
  KeyLegend(console, "F10-Help │ Esc");
  int column = CentredColumn(14);
  EXPECT_EQ(Text(25, column, 14), "F10-Help │ Esc");
  EXPECT_EQ(console.CellCharacter(25, 1), 177);
  EXPECT_EQ(console.CellCharacter(25, column - 1), 177);
  EXPECT_EQ(console.CellAttribute(25, 1), MakeAttribute(1, 7));
  EXPECT_EQ(console.CellAttribute(25, column), MakeAttribute(1, 7));
  EXPECT_EQ(console.WindowTop(), 1);
  EXPECT_EQ(console.WindowBottom(), 25);
  EXPECT_EQ(console.Foreground(), 7);
  EXPECT_EQ(console.Background(), 0);
}

TEST_F(PromptsTest, FillBoxFillsExactlyItsCells) {
  // The arguments are row, column, width, height, background, foreground and character. The
  // background comes first here, the reverse of SetColours. Columns 81 and 82 of the box are
  // dropped.
  FillBox(console, 3, 78, 5, 2, 1, 14, 219);  // runs past column 80: clipped
  for (int r : {3, 4}) {
    EXPECT_EQ(console.CellCharacter(r, 77), ' ');
    for (int c = 78; c <= 80; ++c) {
      EXPECT_EQ(console.CellCharacter(r, c), 219);
      EXPECT_EQ(console.CellAttribute(r, c), MakeAttribute(14, 1));
    }
  }
  EXPECT_EQ(console.CellCharacter(5, 78), ' ');
  EXPECT_EQ(console.CellCharacter(4, 1), ' ');  // nothing wrapped onto the next row
}

TEST_F(PromptsTest, ClearMessageRowsBlanksRows20To24Only) {
  // Seven rows from 19 reach row 25, so there is a filled row on either side of the area to be
  // cleared.
  FillBox(console, 19, 1, 80, 7, 1, 7, 'z');
  ClearMessageRows(console);
  EXPECT_EQ(Text(19, 1, 80), std::string(80, 'z'));
  EXPECT_EQ(Text(25, 1, 80), std::string(80, 'z'));
  for (int r = 20; r <= 24; ++r) {
    EXPECT_EQ(Text(r, 1, 80), std::string(80, ' '));
    EXPECT_EQ(console.CellAttribute(r, 80), MakeAttribute(7, 0));
  }
}

TEST_F(PromptsTest, ShowMessageInCurrentColoursCentredOrBlank) {
  console.SetColours(14, 1);
  ShowMessage(console, 21, 5, "Overflow");
  EXPECT_EQ(Text(21, 5, 8), "Overflow");
  EXPECT_EQ(console.CellAttribute(21, 5), MakeAttribute(14, 1));

  // Set again so that the 7 on 0 found below can only be the doing of the centred form, which
  // column -1 asks for.
  console.SetColours(14, 1);
  ShowMessage(console, 22, -1, "Division by zero");  // 16 characters: column 32
  EXPECT_EQ(Text(22, 32, 16), "Division by zero");
  EXPECT_EQ(console.CellAttribute(22, 32), MakeAttribute(7, 0));

  FillBox(console, 23, 1, 80, 1, 1, 7, 'z');
  // An empty text blanks the row from the given column to the right edge, here 70 cells, and
  // leaves the columns before it alone.
  ShowMessage(console, 23, 11, "");
  EXPECT_EQ(Text(23, 1, 10), std::string(10, 'z'));
  EXPECT_EQ(Text(23, 11, 70), std::string(70, ' '));
  EXPECT_EQ(console.CellAttribute(23, 80), MakeAttribute(7, 0));
  EXPECT_EQ(console.CellCharacter(24, 1), ' ');
}

TEST_F(PromptsTest, CellColoursIncludeBlinking) {
  // Foreground 31 is 15 plus 16 for blinking, and reading the cell has to put that 16 back.
  console.SetColours(31, 4);
  ShowMessage(console, 2, 2, "!");
  EXPECT_EQ(CellForeground(console, 2, 2), 31);
  EXPECT_EQ(CellBackground(console, 2, 2), 4);
  // Only three bits hold the background, so 12 loses its 8. That bit must not turn into blinking
  // either, which would make the foreground 25 instead of 9.
  console.SetColours(9, 12);  // background 12 shows as 4
  ShowMessage(console, 2, 3, "!");
  EXPECT_EQ(CellForeground(console, 2, 3), 9);
  EXPECT_EQ(CellBackground(console, 2, 3), 4);
}

}  // namespace
}  // namespace tarnex
