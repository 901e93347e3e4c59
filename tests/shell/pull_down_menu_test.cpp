/*
 * Runs the pull-down menu with scripted keys, clock and idle time, and compares the code it
 * returns or the screen it leaves with exact expectations. Choose is for scripts that end in a
 * selection; Leave is for scripts that run dry, after which the screen can be read as the menu
 * drew it. Each call starts the menu afresh with CALC open, but the clock, the log and the shell
 * state carry over within a test. Idle moves the scripted clock on, which is how the minute
 * display and the screen blanker are tested without real waiting.
 */
#include "shell/pull_down_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "shell_fixture.h"

namespace tarnex {
namespace {

class MenuTest : public ShellFixture {
 protected:
  // A reference into the session, so a title, table or switch changed through it is what the next
  // run of the menu uses.
  ShellState& shell = session.shell;

  // Gives ten times the column, counted from 0, plus the entry, counted from 1: "d6" is 5 * 10 + 6
  // = 56. Esc gives -1.
  int Choose(const char* keys) {
    backend.Type(keys);
    return PullDownMenu(console, shell.menu, shell);
  }
  // Runs the menu until the keys run out; the screen is then as the menu left it.
  void Leave(const char* keys) {
    backend.Type(keys);
    ASSERT_TRUE(RunsOut([&] { PullDownMenu(console, shell.menu, shell); }));
  }
  // Attribute letters: g blue on grey, k black, h bright white on blue, s grey on blue.
  std::string Attributes(int row) const {
    std::string s;
    for (int c = 1; c <= 80; ++c) {
      uint8_t a = console.CellAttribute(row, c);
      // An attribute outside the four known ones becomes '?', which no expected row contains, so
      // it shows up in the comparison.
      s += a == 0x71 ? 'g' : a == 0x00 ? 'k' : a == 0x1F ? 'h' : a == 0x17 ? 's' : '?';
    }
    return s;
  }
  // Needed because "▒" and "─" take several bytes in UTF-8, and std::string(n, c) can repeat
  // single bytes only.
  static std::string Times(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
  }
};

TEST_F(MenuTest, FreshMainScreenToTheCell) {
  backend.SetClock({2026, 12, 22, 10, 0, 0});
  Leave("");
  const std::string shade80 = Times("▒", 80);
  std::vector<std::string> text = {
      shade80,
      "▒▒┌►22 Dec,26◄── Electrical Circuits Calculator and Teaching Aid ───►10:00 am◄┐▒",
      "▒ │  CALC  TEEPI  SIMUL  ROOTS  Global  DOS(Quit)  Info                       │▒",
      "▒ └" + Times("─", 75) + "┘▒",
      "▒  ┌┘    └" + Times("─", 25) + "┐" + std::string(42, ' ') + "▒▒",
      "▒▒ │1.  Run Program                │" + Times("▒", 44),
      "▒▒ │2.  Help                       │" + Times("▒", 44),
      "▒▒ │3.  Notes: Theory-Definitions  │" + Times("▒", 44),
      "▒▒ │4.  Screen Blank ON/OFF        │" + Times("▒", 44),
      "▒▒ └" + Times("─", 31) + "┘" + Times("▒", 44),
      "▒▒" + std::string(33, ' ') + Times("▒", 45),
  };
  for (int r = 12; r <= 24; ++r) text.push_back(shade80);
  text.push_back(std::string(12, ' ') + "Menu: select by letter/number combination or cursor keys" +
                 std::string(12, ' '));
  // The 'k' cells are the shadow, black on black, one column left of the box and one row below it:
  // the box spans columns 4 to 36, its shadow on row 11 columns 3 to 35. The 16 'h' cells on row 6
  // are "1.  Run Program " with its one trailing blank, not the full width of the box.
  std::vector<std::string> attrs = {
      std::string(80, 'g'),
      std::string(80, 'g'),
      "gkgg" + std::string(6, 'h') + std::string(70, 'g'),
      "gk" + std::string(78, 'g'),
      "gkk" + std::string(33, 'g') + std::string(42, 'k') + "gg",
      "ggkg" + std::string(16, 'h') + std::string(60, 'g'),
      "ggk" + std::string(77, 'g'),
      "ggk" + std::string(77, 'g'),
      "ggk" + std::string(77, 'g'),
      "ggk" + std::string(77, 'g'),
      "gg" + std::string(33, 'k') + std::string(45, 'g'),
  };
  for (int r = 12; r <= 24; ++r) attrs.push_back(std::string(80, 'g'));
  attrs.push_back(std::string(80, 's'));
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(Text(r), text[r - 1]) << "row " << r;
    EXPECT_EQ(Attributes(r), attrs[r - 1]) << "row " << r;
  }
  // What the back end presented is the same screen.
  EXPECT_EQ(backend.screen().cells, console.screen().cells);
  EXPECT_FALSE(console.screen().cursor.visible);
}

TEST_F(MenuTest, BarTitleIsCentredBetweenEqualRuns) {
  // Date and time would cover parts of the line, so both are off to let the runs beside the title
  // be counted.
  shell.time_display = shell.date_display = false;
  Leave("");
  // Between the corners are 75 columns. The standard title takes 49, leaving 26, or 13 on each
  // side; " Even " takes 6, leaving 69, which splits into 34 and 35.
  EXPECT_EQ(Text(2, 3, 77), "┌" + Times("─", 13) + shell.title + Times("─", 13) + "┐");
  // A title of even length gets the extra "─" on the right.
  shell.title = " Even ";
  Leave("");
  EXPECT_EQ(Text(2, 3, 77), "┌" + Times("─", 34) + " Even " + Times("─", 35) + "┐");
}

struct ChoiceCase {
  const char* keys;
  int code;
};

class MenuChoiceTest : public MenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MenuChoiceTest, KeysGiveSelectionCode) {
  EXPECT_EQ(Choose(GetParam().keys), GetParam().code) << GetParam().keys;
}

// A digit chooses at once, without {Enter}, while a letter only opens its column. A digit past the
// last entry is ignored but leaves the column open, so "i5{Down}{Enter}" gives 62. The wraps show
// in the counts: seven times {Right} comes back to CALC, and two {Down} in ROOTS return to its
// first entry.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoiceTest,
    ::testing::Values(ChoiceCase{"{Enter}", 1}, ChoiceCase{"{Esc}", -1},
                      ChoiceCase{"{Down}{Enter}", 2},
                      ChoiceCase{"{Up}{Enter}", 4},                      // wraps to the last entry
                      ChoiceCase{"{Down}{Down}{Down}{Down}{Enter}", 1},  // and back to the first
                      ChoiceCase{"{Right}{Enter}", 11}, ChoiceCase{"{Left}{Enter}", 61},
                      ChoiceCase{"{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}", 1},
                      ChoiceCase{"{Down}{Right}{Enter}", 11},         // a new column starts at 1
                      ChoiceCase{"2", 2}, ChoiceCase{"5{Enter}", 1},  // CALC has four entries
                      ChoiceCase{"0{Enter}", 1}, ChoiceCase{"t2", 12}, ChoiceCase{"T2", 12},
                      ChoiceCase{"s3", 23}, ChoiceCase{"r{Down}{Down}{Enter}", 31},
                      ChoiceCase{"g{Up}{Enter}", 42}, ChoiceCase{"d6", 56},
                      ChoiceCase{"D{Enter}", 51}, ChoiceCase{"i4", 64},
                      ChoiceCase{"i5{Down}{Enter}", 62},
                      ChoiceCase{"x{F1}{Home}{PgDn}{Ctrl+Right}{Enter}", 1},  // ignored keys
                      ChoiceCase{"i{Esc}", -1}));

TEST_F(MenuTest, RightOpensTheNextColumnAndErasesTheLast) {
  Leave("{Right}");
  // TEEPI: title at column 11, box at column 8, entries 13 wide.
  EXPECT_EQ(console.CellAttribute(3, 5), 0x71);
  EXPECT_EQ(console.CellAttribute(3, 11), 0x1F);
  EXPECT_EQ(console.CellAttribute(3, 17), 0x1F);
  EXPECT_EQ(console.CellAttribute(3, 18), 0x71);
  EXPECT_EQ(Text(5, 8, 19), "┌──┘     └────────┐");
  EXPECT_EQ(Text(6, 7, 21), " │1.  Run Program  │▒");
  EXPECT_EQ(Text(8, 8, 19), "└" + Times("─", 17) + "┘");
  // The shadow row runs from column 7 to 25, one column left of the box at 8 to 26, so column 26
  // is already background.
  EXPECT_EQ(console.CellAttribute(9, 7), 0x00);
  EXPECT_EQ(console.CellAttribute(9, 25), 0x00);
  EXPECT_EQ(console.CellAttribute(9, 26), 0x71);
  // Nothing of the CALC box is left.
  for (int r = 6; r <= 11; ++r)
    for (int c = 3; c <= 36; ++c) {
      // The box together with its shadow. Outside this area the shade must be back, including
      // where the wider and taller CALC box had been.
      bool in_teepi = r <= 9 && c >= 7 && c <= 26;
      if (!in_teepi) {
        EXPECT_EQ(Text(r, c, 1), "▒") << r << "," << c;
      }
    }
  // The help line is centred: 35 characters leave 45 blanks, 22 of them on the left.
  EXPECT_EQ(Trimmed(25), std::string(22, ' ') + "Tee-Pi or Star-Delta Transformation");
}

TEST_F(MenuTest, InfoBoxAtColumn48AndDosBoxReachesColumn79) {
  Leave("{Left}");
  EXPECT_EQ(Text(5, 48, 1), "┌");
  EXPECT_EQ(console.CellAttribute(6, 47), 0x00);
  EXPECT_EQ(Text(6, 48, 1), "│");
  EXPECT_EQ(Text(6, 49, 21), "1.  About the Program");
  EXPECT_EQ(Text(6, 77, 1), "│");  // 48 + 24 + 5
  // A new run, so "d" is pressed with CALC open. The right edge is the left one plus the entry
  // width plus 5: 37 + 37 + 5 = 79, the last column before the frame's edge.
  Leave("d");
  EXPECT_EQ(Text(5, 37, 1), "┌");
  EXPECT_EQ(Text(5, 79, 2), "┐▒");
  EXPECT_EQ(Text(6, 79, 1), "│");
  EXPECT_EQ(Text(11, 38, 40), "6.  Display Directory for Current Drive ");
  EXPECT_EQ(Text(12, 37, 1), "└");
  EXPECT_EQ(Text(12, 79, 1), "┘");
  EXPECT_EQ(console.CellAttribute(13, 36), 0x00);
  EXPECT_EQ(console.CellAttribute(13, 78), 0x00);
  EXPECT_EQ(console.CellAttribute(13, 79), 0x71);
}

TEST_F(MenuTest, HighlightFollowsUpAndDown) {
  // Entry n stands on row 5 + n, so two steps down from the first entry reach row 8.
  Leave("{Down}{Down}");
  EXPECT_EQ(console.CellAttribute(6, 5), 0x71);
  EXPECT_EQ(console.CellAttribute(7, 5), 0x71);
  EXPECT_EQ(console.CellAttribute(8, 5), 0x1F);
  EXPECT_EQ(console.CellAttribute(8, 34), 0x1F);  // "3.  Notes: Theory-Definitions " ends at 34
  EXPECT_EQ(console.CellAttribute(8, 35), 0x71);
  // The menu starts again at its first entry, so {Up} wraps to the fourth, on row 9.
  Leave("{Up}");
  EXPECT_EQ(console.CellAttribute(9, 5), 0x1F);
  EXPECT_EQ(console.CellAttribute(6, 5), 0x71);
}

TEST_F(MenuTest, SharedLettersMoveOnWithEachPress) {
  // Emptied first, so that the columns after the four filled here have empty titles. Element 0 of
  // a column is its title and the entries follow from 1.
  shell.menu = MenuTable{};
  const char* titles[] = {" Alpha ", " Beta ", " another ", " Ash "};
  for (int c = 0; c < 4; ++c) {
    shell.menu[c][0] = titles[c];
    shell.menu[c][1] = " Run ";
  }
  EXPECT_EQ(Choose("a{Enter}"), 1);
  EXPECT_EQ(Choose("aa{Enter}"), 21);
  EXPECT_EQ(Choose("aaa{Enter}"), 31);
  EXPECT_EQ(Choose("aaaa{Enter}"), 1);
  // Another letter in between starts the count again, and so the second "a" goes to Alpha. In the
  // next case the arrows have opened " another ", yet "a" still goes to Alpha: repeated presses
  // count, not the open column.
  EXPECT_EQ(Choose("aba{Enter}"), 1);
  EXPECT_EQ(Choose("{Right}{Right}a{Enter}"), 1);
  EXPECT_EQ(Choose("{Left}{Enter}"), 31);  // four columns: the empty title ends them
}

struct ClockCase {
  LocalTime time;
  const char* date;
  const char* clock;
};

class MenuClockTest : public MenuTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MenuClockTest, DateAndTimeInTheBar) {
  backend.SetClock(GetParam().time);
  Leave("");
  // Both fields keep their width, 11 and 10 characters with the arrows, so the bar doesn't shift.
  // Days are padded with a zero, hours with a blank, and hours above 12 are shown less 12: 13:05
  // gives " 1:05 pm".
  EXPECT_EQ(Text(2, 4, 11), GetParam().date);
  EXPECT_EQ(Text(2, 69, 10), GetParam().clock);
}

INSTANTIATE_TEST_SUITE_P(
    Times, MenuClockTest,
    ::testing::Values(ClockCase{{2026, 12, 22, 13, 5, 0}, "►22 Dec,26◄", "► 1:05 pm◄"},
                      ClockCase{{2027, 3, 9, 12, 30, 0}, "►09 Mar,27◄", "►12:30 am◄"},
                      ClockCase{{2030, 1, 31, 0, 7, 0}, "►31 Jan,30◄", "► 0:07 am◄"},
                      ClockCase{{2031, 10, 1, 23, 59, 0}, "►01 Oct,31◄", "►11:59 pm◄"}));

TEST_F(MenuTest, ClockKeepsCurrentWhileWaiting) {
  backend.SetClock({2026, 12, 31, 23, 59, 50});
  // Fifteen seconds on from 23:59:50 it is 00:00:05, so day, month, year and hour all turn in the
  // same minute.
  backend.Idle(15);
  Leave("");
  EXPECT_EQ(Text(2, 4, 11), "►01 Jan,27◄");
  EXPECT_EQ(Text(2, 69, 10), "► 0:00 am◄");  // hours 0 to 12 are shown as they are
}

TEST_F(MenuTest, NothingIsPresentedWhileIdleBetweenMinutes) {
  backend.SetClock({2026, 12, 22, 10, 0, 0});
  backend.Idle(150);  // 6000 polls, two minute changes
  Leave("");
  EXPECT_EQ(Text(2, 69, 10), "►10:02 am◄");
  // The first drawing and the two minute changes make three; presenting on every poll would give
  // thousands.
  EXPECT_LE(backend.presents(), 4);
}

TEST_F(MenuTest, WaitingWakesOnlyWhenTheMinuteTurns) {
  backend.SetClock({2026, 12, 22, 10, 0, 30});
  // From 10:00:30 to 11:00:30 the minute turns 60 times, so a menu that polled instead of waiting
  // would go far beyond the limit.
  backend.Idle(3600);
  Leave("");
  EXPECT_EQ(Text(2, 69, 10), "►11:00 am◄");
  EXPECT_LE(backend.waits(), 61 + 5);  // one a minute, and the few before the run ends
}

TEST_F(MenuTest, TheBlankerWakesOnceASecond) {
  shell.screen_blanking = true;
  // Blanking begins after 180 seconds. Until then the menu wakes once a minute, 3 times, and after
  // that once a second to move the message, 600 times.
  backend.Idle(180 + 600);
  Leave("");
  EXPECT_GE(LogCount("tone 600 165"), 1);
  EXPECT_LE(backend.waits(), 3 + 600 + 5);
}

TEST_F(MenuTest, BlankerStartsAfterThreeIdleMinutesAcrossTheHour) {
  shell.screen_blanking = true;
  // The minute number falls from 58 to 1 on the way, so idle time worked out from minutes alone
  // would go wrong here. Three minutes are over at 11:01:00, between the two runs.
  backend.SetClock({2026, 12, 22, 10, 58, 0});
  backend.Idle(170);  // 11:00:50: not yet
  Leave("");
  EXPECT_EQ(LogCount("tone 600 165"), 0);
  EXPECT_EQ(Text(2, 69, 10), "►11:00 am◄");

  backend.SetClock({2026, 12, 22, 10, 58, 0});
  backend.Idle(190);  // 11:01:10
  Leave("");
  ASSERT_EQ(backend.log().size(), 2u);
  EXPECT_EQ(backend.log()[0], "tone 600 165");
  EXPECT_EQ(backend.log()[1], "tone 400 165");
  // Black everywhere except the one message, which has moved each second.
  int found = 0;
  for (int r = 1; r <= 25; ++r) {
    // find gives a byte offset, which matches the column less one because just blanks, of one byte
    // each, stand before the message.
    size_t at = Text(r).find("...Press Any Key...");
    if (at == std::string::npos) {
      EXPECT_EQ(Text(r), std::string(80, ' ')) << r;
      continue;
    }
    ++found;
    int column = static_cast<int>(at) + 1;
    EXPECT_LE(r, 24);
    // The message is 19 characters long, so from column 60 it ends at 78 and never runs over the
    // edge.
    EXPECT_LE(column, 60);
    EXPECT_EQ(console.CellAttribute(r, column), 0x71);
    EXPECT_EQ(console.CellAttribute(r, column + 18), 0x71);
  }
  EXPECT_EQ(found, 1);
  // 0x17 is the attribute of the help line; none of it may be left on row 25.
  for (int c = 1; c <= 80; ++c) EXPECT_NE(console.CellAttribute(25, c), 0x17);
}

TEST_F(MenuTest, BlankerMessageWandersOverRowsAndColumns) {
  shell.screen_blanking = true;
  std::set<int> rows, columns;
  // Gets the menu past the 180 seconds, so that each of the 40 single seconds below falls within
  // blanking and moves the message once.
  backend.Idle(190);
  for (int k = 0; k < 40; ++k) {
    backend.Idle(1);
    // Reads the back end's screen, which is what was presented. A '.' with 'P' three columns on is
    // the first character of the message, and stopping at column 77 keeps c + 3 within the row.
    backend.At([&] {
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 77; ++c)
          if (backend.screen().at(r, c).ch == '.' && backend.screen().at(r, c + 3).ch == 'P') {
            rows.insert(r);
            columns.insert(c);
          }
    });
  }
  Leave("");
  EXPECT_GE(rows.size(), 10u);
  EXPECT_GE(columns.size(), 10u);
  EXPECT_LE(*rows.rbegin(), 24);
  EXPECT_LE(*columns.rbegin(), 60);
}

TEST_F(MenuTest, KeyDuringBlankingOnlyBringsTheMenuBack) {
  shell.screen_blanking = true;
  // 200 seconds are past the limit of 180, so the "2" arrives while the screen is black. The
  // result 1 shows that it was swallowed and that {Enter} then took the first entry.
  backend.Idle(200);
  backend.Type("2");  // would choose CALC Help if it were passed on
  backend.Type("{Enter}");
  EXPECT_EQ(PullDownMenu(console, shell.menu, shell), 1);
  EXPECT_EQ(console.CellAttribute(3, 5), 0x1F);
  EXPECT_EQ(Text(6, 5, 16), "1.  Run Program ");
}

// The pauses add up to 300 seconds, well over the limit, but none of them reaches 180 by itself,
// so a blanker that ignored keys would sound its tones here.
TEST_F(MenuTest, KeysRestartTheIdleTime) {
  shell.screen_blanking = true;
  backend.Idle(100);  // 10:01:40
  backend.Type("{Down}");
  backend.Idle(100);  // 10:03:20
  backend.Type("{Up}");
  backend.Idle(100);  // 10:05:00, two minutes after the last key
  Leave("");
  EXPECT_EQ(LogCount("tone 600 165"), 0);
}

// Blanking is off in a fresh shell state, so ten idle minutes must leave the log empty and the
// menu in view.
TEST_F(MenuTest, NoBlankingWhenItIsOff) {
  backend.Idle(600);
  Leave("");
  EXPECT_TRUE(backend.log().empty());
  EXPECT_EQ(console.CellAttribute(3, 5), 0x1F);
}

}  // namespace
}  // namespace tarnex
