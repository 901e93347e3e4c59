/*
 * Drives EditField on a headless backend with scripted keys and checks the value, the exit, the
 * cells, the cursor and the beeps. Type queues keys and At queues a check among them, which runs
 * once the editor has used up the keys before it; Edit then queues its own keys and starts the
 * editor. So checks on the running editor must be queued before the call to Edit. The console, the
 * key queue and the beep log last for a whole test, and one Edit call can affect the next.
 */
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "backends/headless/headless.h"
#include "help/help_test_support.h"
#include "help/help_viewer.h"

namespace tarnex {
namespace {

// Arguments for EditField. The column is where the value starts, not the label: with 42, the
// label's 8 characters cover columns 34 to 41, a full value of 17 covers 42 to 58, and the cursor
// then stands at 59.
struct Field {
  std::string label = "R(Ω)..► ";  // UTF-8: 8 characters on the screen
  std::string allowed = "E.-1234567890";
  int max_length = 17;
  int row = 10;
  int column = 42;
  int foreground = 7;
  int background = 0;
  int topic = 3;
  std::string mode;
};

class FieldEditorTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
  std::string value;

  FieldEditorTest() { InstallHelp(console); }

  // Runs the editor on `initial` with the keys; nothing when the keys ran out first.
  std::optional<FieldExit> Edit(const std::string& initial, std::string_view keys,
                                const Field& f = Field{}) {
    value = initial;
    backend.Type(keys);
    try {
      return EditField(console, value, f.label.c_str(), f.allowed, f.max_length, f.row, f.column,
                       f.foreground, f.background, f.topic, f.mode);
    } catch (const KeysExhausted&) {
      // A script that runs out means the editor still waited for a key. An empty optional equals
      // no FieldExit, so the caller's comparison fails instead of the test hanging.
      return std::nullopt;
    }
  }
  // Cells hold code page 437 bytes; converting them lets the expected text be written in UTF-8.
  // Both end columns are included.
  std::string Text(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  // Counts over the whole log, so the number is a running total across the Edit calls of a test
  // unless ClearLog comes between.
  int Beeps() const {
    return static_cast<int>(std::count(backend.log().begin(), backend.log().end(), "beep"));
  }
};

TEST_F(FieldEditorTest, CursorStartsAfterTheValueAndHomeGoesToTheStart) {
  backend.At([&] {
    EXPECT_EQ(Text(10, 34, 58), "R(Ω)..► 12.5             ");
    EXPECT_EQ(console.CursorColumn(), 46);
    EXPECT_EQ(console.CursorRow(), 10);
    EXPECT_TRUE(console.screen().cursor.visible);
    EXPECT_EQ(console.screen().cursor.first_scan_line, 3);
    EXPECT_EQ(console.screen().cursor.last_scan_line, 7);
  });
  EXPECT_EQ(Edit("12.5", "{Home}-{Enter}"), FieldExit::kEnter);
  EXPECT_EQ(value, "-12.5");
  EXPECT_EQ(Text(10, 42, 47), "-12.5 ");
  EXPECT_FALSE(console.screen().cursor.visible);
  EXPECT_EQ(console.screen().cursor.first_scan_line, 6);
  EXPECT_EQ(console.screen().cursor.last_scan_line, 7);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldEditorTest, CharactersOutsideTheAllowedSetBeep) {
  // The set holds only a capital E, yet e is accepted and stays lower case in the value: case is
  // ignored for the comparison, not changed. The one beep is for x.
  EXPECT_EQ(Edit("1", "xe5{Enter}"), FieldExit::kEnter);
  EXPECT_EQ(value, "1e5");
  EXPECT_EQ(Beeps(), 1);
  Field f;
  // The word All stands for no restriction rather than for three letters, so the blank, ~ and code
  // 152 enter without a beep.
  f.allowed = "All";
  EXPECT_EQ(Edit("", "x ~\xC3\xBF{Enter}", f), FieldExit::kEnter);  // ÿ is code 152
  EXPECT_EQ(value, "x ~\x98");
  EXPECT_EQ(Beeps(), 1);
  f.allowed = "a123";  // compared in upper case both ways
  EXPECT_EQ(Edit("", "Aa1b{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "Aa1");
  EXPECT_EQ(Beeps(), 2);
}

// In const mode one of these capitals drops what was typed, stores its own lower-case letter and
// ends the field without Enter: 1.5 and then H leaves h. Of the seven only E is in the allowed
// set, yet none of them beeps.
TEST_F(FieldEditorTest, ConstantKeysEndTheFieldInConstMode) {
  Field f;
  f.mode = "const";
  const std::string keys = "HCEMUPK";
  for (char key : keys) {
    EXPECT_EQ(Edit("", std::string("1.5") + key, f), FieldExit::kConstant) << key;
    EXPECT_EQ(value, std::string(1, static_cast<char>(key - 'A' + 'a'))) << key;
  }
  EXPECT_EQ(Edit("", "1.5e3{Enter}", f), FieldExit::kEnter);  // lower case still types
  EXPECT_EQ(value, "1.5e3");
  f.max_length = 2;
  EXPECT_EQ(Edit("12", "E{Enter}", f), FieldExit::kEnter);  // a full field ignores them
  EXPECT_EQ(value, "12");
  // The mode is compared with its case, so Const is not const and E is typed like any other
  // character.
  f.mode = "Const";
  f.max_length = 17;
  EXPECT_EQ(Edit("1", "E{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "1E");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldEditorTest, EditingAtTheEndsChangesNothing) {
  Field f;
  f.allowed = "All";
  TextScreen before;
  backend.At([&] { before = console.screen(); });
  // Del is pressed at the end of the value, Backspace and Left at its start. None may change a
  // cell, so the screen must equal the snapshot taken before them.
  backend.Type("{Del}{Home}{Backspace}{Left}");
  backend.At([&] {
    EXPECT_EQ(console.screen().cells, before.cells);
    EXPECT_EQ(console.CursorColumn(), 42);
  });
  EXPECT_EQ(Edit("ab", "{End}{Right}{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "ab");
  // With two of two characters used, c is dropped silently although the set allows it, and the
  // cursor's spare cell at column 44 stays blank.
  f.max_length = 2;
  EXPECT_EQ(Edit("ab", "c{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "ab");
  EXPECT_EQ(Text(10, 42, 44), "ab ");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldEditorTest, DeleteBackspaceAndInsertionInTheMiddle) {
  // Starting from 12345, Home and Right put the cursor after the 1, and Del takes the 2. End and
  // Left then put it between 4 and 5, Backspace takes the 4, and the 9 goes in at column 44: 1345,
  // 135, 1395.
  backend.Type("{Home}{Right}{Del}");
  backend.At([&] {
    EXPECT_EQ(Text(10, 42, 47), "1345  ");
    EXPECT_EQ(console.CursorColumn(), 43);
  });
  backend.Type("{End}{Left}{Backspace}");
  backend.At([&] {
    EXPECT_EQ(Text(10, 42, 47), "135   ");
    EXPECT_EQ(console.CursorColumn(), 44);
  });
  EXPECT_EQ(Edit("12345", "9{Enter}"), FieldExit::kEnter);
  EXPECT_EQ(value, "1395");
  EXPECT_EQ(Text(10, 42, 47), "1395  ");
}

TEST_F(FieldEditorTest, CtrlBackspaceEmptiesTheField) {
  backend.Type("{Ctrl+Backspace}");
  backend.At([&] {
    EXPECT_EQ(Text(10, 34, 47), "R(Ω)..►       ");
    EXPECT_EQ(console.CursorColumn(), 42);
  });
  EXPECT_EQ(Edit("12.5", "7{Enter}"), FieldExit::kEnter);
  EXPECT_EQ(value, "7");
  EXPECT_EQ(Text(10, 42, 46), "7    ");
}

// The topic decides whether Up and Down leave the field. A key that leaves replaces the value with
// its code, 0x48 for Up, 0x50 for Down and 0x1b for Esc, while an ignored one keeps 1.5. Topic 4,
// for example, lets Up leave but needs an Enter after Down.
TEST_F(FieldEditorTest, EscUpAndDownBecomeExitCodesAsTheFormAllows) {
  struct Case {
    int topic;
    bool up_leaves;
    bool down_leaves;
  };
  const Case cases[] = {{3, true, true},    {4, true, false},   {11, false, false},
                        {12, false, false}, {14, false, false}, {17, true, false},
                        {18, true, false},  {20, true, true}};
  for (const Case& c : cases) {
    Field f;
    f.topic = c.topic;
    // A key left unread would reach the next run, so Enter follows only an ignored key.
    auto up = Edit("1.5", c.up_leaves ? "{Up}" : "{Up}{Enter}", f);
    EXPECT_EQ(up, c.up_leaves ? FieldExit::kUp : FieldExit::kEnter) << c.topic;
    EXPECT_EQ(value, c.up_leaves ? "\x48" : "1.5") << c.topic;
    auto down = Edit("1.5", c.down_leaves ? "{Down}" : "{Down}{Enter}", f);
    EXPECT_EQ(down, c.down_leaves ? FieldExit::kDown : FieldExit::kEnter) << c.topic;
    EXPECT_EQ(value, c.down_leaves ? "\x50" : "1.5") << c.topic;
    EXPECT_EQ(Edit("1.5", "{Esc}", f), FieldExit::kEsc);
    EXPECT_EQ(value, "\x1b");
  }
  EXPECT_FALSE(backend.keys_pending());
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldEditorTest, ATypedHOrPIsToldApartFromUpAndDown) {
  Field f;
  f.allowed = "All";
  EXPECT_EQ(Edit("", "H{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "H");
  EXPECT_EQ(Edit("", "{Up}", f), FieldExit::kUp);
  EXPECT_EQ(value, "H");  // the same text: only the exit tells them apart
  EXPECT_EQ(Edit("", "P{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "P");
  EXPECT_EQ(Edit("", "{Down}", f), FieldExit::kDown);
  EXPECT_EQ(value, "P");
}

TEST_F(FieldEditorTest, OtherKeysAreIgnoredWithoutABeep) {
  EXPECT_EQ(Edit("1", "{Tab}{F1}{PgUp}{Ins}{Ctrl+Left}{#255}{#7}2{Enter}"), FieldExit::kEnter);
  // The 2 lands after the 1, so Ctrl+Left did not move the cursor either.
  EXPECT_EQ(value, "12");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldEditorTest, FieldsThatDoNotFitBeepAndReturnAtOnce) {
  struct Case {
    int column;
    int max_length;
    int row;
    bool fits;
  };
  // Label of 8 characters; the cursor needs the column after a full field.
  const Case cases[] = {{9, 10, 10, true},   {8, 10, 10, false}, {63, 17, 10, true},
                        {64, 17, 10, false}, {42, 17, 0, false}, {42, 17, 26, false}};
  for (const Case& c : cases) {
    Field f;
    f.column = c.column;
    f.max_length = c.max_length;
    f.row = c.row;
    backend.ClearLog();
    TextScreen before = console.screen();
    // A field that does not fit gets no keys at all: had the editor waited for one, the result
    // would be empty rather than kDidNotFit.
    auto exit = Edit("12", c.fits ? "{Enter}" : "", f);
    EXPECT_EQ(exit, c.fits ? FieldExit::kEnter : FieldExit::kDidNotFit) << c.column;
    EXPECT_EQ(value, "12");
    EXPECT_EQ(Beeps(), c.fits ? 0 : 1) << c.column;
    if (!c.fits) {
      EXPECT_EQ(console.screen().cells, before.cells) << c.column;
    }
  }
}

TEST_F(FieldEditorTest, EntryColoursComeBackAndNegativeColoursKeepTheCurrentOnes) {
  console.SetColours(30, 9);
  // Backspace and 6 make the editor repaint cells after its first drawing, so the attributes below
  // cover both kinds of output.
  EXPECT_EQ(Edit("5", "{Backspace}6{Enter}"), FieldExit::kEnter);
  EXPECT_EQ(console.CellAttribute(10, 34), MakeAttribute(7, 0));
  EXPECT_EQ(console.CellAttribute(10, 42), MakeAttribute(7, 0));
  EXPECT_EQ(console.CellAttribute(10, 58), MakeAttribute(7, 0));
  EXPECT_EQ(console.Foreground(), 30);
  EXPECT_EQ(console.Background(), 9);

  Field f;
  // Only the foreground is negative and the background is still 0, yet the cells come out as 30 on
  // 9: a negative foreground keeps both current colours.
  f.foreground = -1;
  EXPECT_EQ(Edit("5", "{Backspace}6{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(console.CellAttribute(10, 34), MakeAttribute(30, 9));
  EXPECT_EQ(console.CellAttribute(10, 42), MakeAttribute(30, 9));
  EXPECT_EQ(console.Foreground(), 30);
  EXPECT_EQ(console.Background(), 9);
}

TEST_F(FieldEditorTest, AFieldOnTheTextWindowsLastRowScrollsNothing) {
  console.SetTextWindow(20, 24);
  for (int r = 20; r <= 23; ++r) {
    console.SetCursor(r, 1);
    console.WriteText("row" + std::to_string(r));
  }
  TextScreen before = console.screen();
  Field f;
  // Row 24 is the last of the text window, where a line end or a wrap would push rows 20 to 23 up.
  f.row = 24;
  EXPECT_EQ(Edit("12.5", "{Ctrl+Backspace}3{Enter}", f), FieldExit::kEnter);
  for (int r = 20; r <= 23; ++r) EXPECT_EQ(console.screen().cells[r - 1], before.cells[r - 1]) << r;
  EXPECT_EQ(Text(24, 34, 43), "R(Ω)..► 3 ");
}

TEST_F(FieldEditorTest, F10ShowsHelpAndReturnsToTheSameTextAndCursor) {
  testing::ScratchDir scratch;
  scratch.Put("THELP32.qkh", testing::CompileFixture("basic"));
  Field f;  // topic 3: "Nineteen lines"
  TextScreen field_shown;
  // Left moves the cursor from 45 to 44, in front of the 5. If the help sent it back to the end,
  // the 9 typed later would give 1.59 instead of 1.95.
  backend.Type("{Left}");
  backend.At([&] { field_shown = console.screen(); });
  backend.Type("{F10}");
  backend.At([&] {
    EXPECT_EQ(Text(4, 4, 9), "Row 01");
    EXPECT_FALSE(console.screen().cursor.visible);
  });
  // This Esc must close the help alone; if it reached the field, Edit would return kEsc.
  backend.Type("{Esc}");
  backend.At([&] {
    EXPECT_EQ(console.screen().cells, field_shown.cells);
    EXPECT_EQ(console.CursorColumn(), 44);
    EXPECT_TRUE(console.screen().cursor.visible);
    EXPECT_EQ(console.screen().cursor.first_scan_line, 3);
  });
  EXPECT_EQ(Edit("1.5", "9{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(value, "1.95");
  // Column 45 holds the 5 that the 9 pushed right after the help had closed, so it shows that the
  // field's colours came back too.
  EXPECT_EQ(console.CellAttribute(10, 45), MakeAttribute(7, 0));
}

TEST_F(FieldEditorTest, F10InTheMessageWindowKeepsItsTextWindow) {
  testing::ScratchDir scratch;
  scratch.Put("THELP32.qkh", testing::CompileFixture("basic"));
  console.SetTextWindow(20, 24);
  Field f;
  f.row = 24;
  EXPECT_EQ(Edit("1.5", "{F10}{Esc}{Enter}", f), FieldExit::kEnter);
  EXPECT_EQ(console.WindowTop(), 20);
  EXPECT_EQ(console.WindowBottom(), 24);
  // The form's next line end scrolls the message window, not the whole screen.
  console.PaintCells(25, 1, {Cell{'S', MakeAttribute(1, 7)}});
  console.PaintCells(19, 1, {Cell{'T', MakeAttribute(7, 0)}});
  // S on row 25 and T on row 19 lie just outside the window of rows 20 to 24. The line end on row
  // 24 moves the new text up to row 23 and must leave both letters alone.
  console.SetCursor(24, 1);
  console.WriteLine("next");
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(Text(23, 1, 4), "next");
  EXPECT_EQ(Text(25, 1, 1) + Text(19, 1, 1), "ST");
}

}  // namespace
}  // namespace tarnex
