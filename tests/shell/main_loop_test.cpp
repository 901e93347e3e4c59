/*
 * Drives the main loop and the dispatch of selection codes with scripted keys, and judges them by
 * the screen, the text window and the back end's log. Keys and callbacks wait in one queue: a
 * callback placed with At sees the screen at that point of the script, before the next key changes
 * it. RunMainLoop has no end of its own in these tests, so RunsOut stops it when the script is
 * used up, while RunSelection returns after one entry. The help tests put files of numbered topics
 * in place first, so that the text shown identifies the topic opened.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "help/help_source.h"
#include "help/help_test_support.h"
#include "shell_fixture.h"

namespace tarnex {
namespace {

class MainLoopTest : public ShellFixture {
 protected:
  // Whether the CALC column is the open one, as after every fresh start of the menu.
  bool CalcOpen() const {
    // Column 5 lies in the CALC title and column 11 in the TEEPI title, so this fails when CALC is
    // closed and also when both are highlighted. The corner pair is the gap in the box under CALC.
    return console.CellAttribute(3, 5) == 0x1F && console.CellAttribute(3, 11) == 0x71 &&
           Text(5, 4, 2) == "┌┘";
  }
};

TEST_F(MainLoopTest, EscShowsTheMenuAgainAtOnce) {
  // {Right} opens TEEPI first, so finding CALC open afterwards proves a fresh start of the menu
  // and not just an unchanged screen.
  backend.Type("{Right}{Esc}");
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  EXPECT_TRUE(CalcOpen());
  EXPECT_TRUE(backend.log().empty());
}

TEST_F(MainLoopTest, MenuIsFullScreenWhateverWindowWasLeft) {
  // A window of rows 20 to 24 and a visible cursor stand for what a program may leave behind. Row
  // 1 lies outside that window, so the shade there shows that the menu widened it.
  console.SetTextWindow(20, 24);
  console.SetCursor(0, 0, true, 3, 7);
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  EXPECT_EQ(Text(1, 1, 1), "▒");
  EXPECT_TRUE(CalcOpen());
  EXPECT_FALSE(console.screen().cursor.visible);
}

TEST_F(MainLoopTest, ProgramEntriesResetTheTextWindow) {
  for (int code : {1, 11}) {
    console.SetTextWindow(20, 24);
    if (code == 1 || code == 11) backend.Type("m");  // the program's Main Menu
    EXPECT_TRUE(RunSelection(session, console, code));
    EXPECT_EQ(console.WindowTop(), 1) << code;
    EXPECT_EQ(console.WindowBottom(), 25) << code;
  }
  EXPECT_TRUE(backend.log().empty());
}

TEST_F(MainLoopTest, GlobalRunProgramOpensTheGlobalValuesAndReturnsToAClearScreen) {
  session.global.re[1] = 2.5f;
  std::string title, value;
  // Queued ahead of {Esc}, so both texts are taken while the values are on the screen; by the time
  // RunSelection returns, the screen has been cleared.
  backend.At([&] {
    title = Text(1, 1, 8);
    value = Text(3, 38, 5);
  });
  backend.Type("{Esc}");
  console.SetTextWindow(20, 24);
  EXPECT_TRUE(RunSelection(session, console, 41));
  EXPECT_EQ(title, " Global ");
  EXPECT_EQ(value, " 2.5 ");
  EXPECT_EQ(console.WindowTop(), 1);
  EXPECT_EQ(console.WindowBottom(), 25);
  EXPECT_EQ(Trimmed(1), "");
  EXPECT_EQ(Trimmed(25), "");
}

TEST_F(MainLoopTest, TeepiRunsFromTheMenuAndReturnsToIt) {
  std::string title;
  backend.Type("t{Enter}");
  // The title has to be caught here, because the menu has overwritten it when the checks run.
  backend.At([&] { title = Text(1, 33, 14); });
  backend.Type("{Esc}{Esc}");
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  EXPECT_EQ(title, "PROGRAM TEE-PI");
  EXPECT_TRUE(CalcOpen());
}

TEST_F(MainLoopTest, SimulAndRootsRunUntilEscAndResetTheTextWindow) {
  for (int code : {21, 31}) {
    console.SetTextWindow(20, 24);
    std::string title;
    backend.At([&] { title = Text(1, 33, 13); });
    // One {Esc} must be enough to end either program; the window, set to rows 20 to 24 before each
    // run, must then span rows 1 to 25 again.
    backend.Type("{Esc}");
    EXPECT_TRUE(RunSelection(session, console, code));
    EXPECT_EQ(title, code == 21 ? "PROGRAM SIMUL" : "PROGRAM ROOTS");
    EXPECT_EQ(console.WindowTop(), 1) << code;
    EXPECT_EQ(console.WindowBottom(), 25) << code;
  }
  EXPECT_TRUE(backend.log().empty());
}

TEST_F(MainLoopTest, CodesOfNoEntryDoNothing) {
  console.SetCursor(12, 30);
  console.WriteText("untouched");
  const auto before = console.screen().cells;
  // A code is ten times the column, counted from 0, plus the entry, counted from 1. So 10 and 50
  // name no entry, 5 is one past CALC's four, 57 one past DOS's six, and 70 lies beyond the last
  // column; -1 is what Esc gives.
  for (int code : {-1, 0, 5, 9, 10, 13, 24, 33, 43, 50, 57, 60, 65, 70, 99}) {
    EXPECT_TRUE(RunSelection(session, console, code)) << code;
  }
  EXPECT_EQ(console.screen().cells, before);
  EXPECT_TRUE(backend.log().empty());
  EXPECT_FALSE(session.shell.screen_blanking);
}

TEST_F(MainLoopTest, AboutRoundTripReturnsToTheMenu) {
  std::vector<std::string> firsts;
  backend.Type("i1");
  for (int page = 0; page < 3; ++page) {
    // Each page is read before the key that leaves it. Neighbouring pages must differ, which shows
    // that every "x" turned one page.
    backend.At([&] { firsts.push_back(Text(5, 4, 20)); });
    backend.Type("x");
  }
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  ASSERT_EQ(firsts.size(), 3u);
  EXPECT_NE(firsts[0], firsts[1]);
  EXPECT_NE(firsts[1], firsts[2]);
  EXPECT_TRUE(CalcOpen());
}

TEST_F(MainLoopTest, RegistrationAndHelpSystemPagesWaitForAKey) {
  for (const char* keys : {"i2", "i3"}) {
    std::string bottom;
    backend.Type(keys);
    backend.At([&] { bottom = Text(23, 3, 23); });
    backend.Type("{Esc}");
    EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
    EXPECT_EQ(bottom, "╚══ press a key or Esc ") << keys;
    EXPECT_TRUE(CalcOpen());
  }
}

// Help files of numbered topics, so that the screen tells which topic is open.
class MainLoopHelpTest : public MainLoopTest {
 protected:
  void SetUp() override {
    std::vector<HelpSourceTopic> topics;
    char title[32];
    for (int k = 1; k <= 20; ++k) {
      // The leading zero keeps the names apart in a substring search: "Topic 1" would also be
      // found in "Topic 10", "Topic 01" is not.
      std::snprintf(title, sizeof title, "Topic %02d", k);
      topics.push_back({title, {std::string("Text of ") + title}});
    }
    scratch.Put("THELP32.qkh", EncodeHelpFile(topics));
    scratch.Put("Tinfo.qkh", EncodeHelpFile({{"About TARNEX", {"info"}}}));
  }
  // What the viewer shows while it waits after `code` was chosen.
  std::string ShownFor(int code) {
    // Stays empty if the viewer never waits for a key, so the searches in the tests then fail too.
    std::string shown;
    backend.At([&] {
      for (int r = 2; r <= 24; ++r) shown += Text(r) + "\n";
    });
    backend.Type("{Esc}");
    EXPECT_TRUE(RunSelection(session, console, code));
    return shown;
  }
  testing::ScratchDir scratch;
};

TEST_F(MainLoopHelpTest, HelpEntriesOpenTheirTopics) {
  struct Case {
    int code;
    const char* text;
  };
  // Topic numbers don't follow from the codes: 3 opens topic 10 while 42 opens topic 8. The table
  // here is the link between menu and help file, so reordering the topics means changing it.
  for (const Case& c :
       {Case{2, "Text of Topic 02"}, Case{3, "Text of Topic 10"}, Case{12, "Text of Topic 11"},
        Case{22, "Text of Topic 12"}, Case{23, "Text of Topic 13"}, Case{32, "Text of Topic 14"},
        Case{42, "Text of Topic 08"}}) {
    std::string shown = ShownFor(c.code);
    EXPECT_NE(shown.find(c.text), std::string::npos) << c.code << "\n" << shown;
  }
}

TEST_F(MainLoopHelpTest, GeneralInformationOpensTheInformationIndex) {
  // Code 64 reads the second help file, and its index must list that file's one topic.
  std::string shown = ShownFor(64);
  EXPECT_NE(shown.find("General Information Index"), std::string::npos) << shown;
  EXPECT_NE(shown.find("About TARNEX"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tarnex
