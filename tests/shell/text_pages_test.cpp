/*
 * Checks the shell's text pages on a headless screen: the size of each page set, the frame and
 * prompt cell by cell, the keys that turn pages and the blanking toggle. A test queues its keys
 * first and then starts the code. When the queue is empty, the wait for a key unwinds to RunsOut
 * and the last page drawn can still be read from the console. RunsOut therefore tells a viewer
 * that was still waiting from one that had returned.
 */
#include "shell/text_pages.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "shell/main_loop.h"
#include "shell_fixture.h"

namespace tarnex {
namespace {

class PagesTest : public ShellFixture {
 protected:
  // Repeats a whole string, since a box character such as "═" takes three bytes in UTF-8 and
  // cannot be given to std::string's fill constructor as one char.
  static std::string Times(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
  }
  // The first text line of the page shown in the frame at row 4.
  std::string ShownLine(int k) { return Text(5 + k, 4, kPageLineWidth); }
  // The resize counts bytes while Text gives one character per cell, so the two agree for ASCII
  // lines no longer than kPageLineWidth.
  static std::string Padded(const char* line) {
    std::string s = line;
    s.resize(kPageLineWidth, ' ');
    return s;
  }
};

TEST_F(PagesTest, PagesKeepTheirFrameHeightsLineCountsAndWidths) {
  struct Expect {
    std::span<const TextPage> pages;
    std::vector<int> lines;
    int height;
  };
  for (const Expect& e : {Expect{AboutPages(), {18, 17, 8}, 18},
                          Expect{HelpSystemPages(), {16}, 18}, Expect{BlankingPages(), {5}, 5}}) {
    // Stops the test on a mismatch, because the loop below indexes e.lines by page number.
    ASSERT_EQ(e.pages.size(), e.lines.size());
    for (size_t p = 0; p < e.pages.size(); ++p) {
      EXPECT_EQ(e.pages[p].frame_height, e.height);
      EXPECT_EQ(static_cast<int>(e.pages[p].lines.size()), e.lines[p]) << e.pages[p].lines[0];
    }
  }
  ASSERT_EQ(RegistrationPages().size(), 1u);
  EXPECT_LE(RegistrationPages()[0].lines.size(), 18u);
  // Widths are measured after conversion to CP437, where one byte is one cell; 74 is what fits
  // between the borders in columns 3 and 78.
  for (auto pages : {AboutPages(), RegistrationPages(), HelpSystemPages(), BlankingPages()})
    for (const TextPage& page : pages)
      for (const char* line : page.lines) EXPECT_LE(Cp437(line).size(), 74u) << line;
}

TEST_F(PagesTest, BlankingPageIsAsShipped) {
  const auto& lines = BlankingPages()[0].lines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_STREQ(lines[0], "   Press a Key To turn Automatic Screen Blanking ");
  EXPECT_STREQ(lines[1], " When Screen Blanking is on, the display will turn off if");
  EXPECT_STREQ(lines[2], " no key is pressed within 3 minutes.");
  EXPECT_STREQ(lines[3], " Screen Blanking ON, presss a key to return to the menu..");
  EXPECT_STREQ(lines[4], "");
}

TEST_F(PagesTest, FrameWithPromptToTheCell) {
  // Esc ends the viewer on its first page, so the cells below are those of page 1.
  backend.Type("{Esc}");
  ShowPages(console, session.shell, AboutPages(), 4, kPagePrompt);
  EXPECT_EQ(Text(4, 3, 76), "╔" + Times("═", 74) + "╗");
  for (int r = 5; r <= 22; ++r) {
    EXPECT_EQ(Text(r, 3, 1), "║") << r;
    EXPECT_EQ(Text(r, 78, 1), "║") << r;
  }
  // The prompt replaces part of the border without changing its width: 23 cells up to the blank
  // after "Esc", 52 of line and the corner make 76.
  EXPECT_EQ(Text(23, 3, 76), "╚══ press a key or Esc " + Times("═", 52) + "╝");
  EXPECT_EQ(Text(24, 3, 1), " ");
  EXPECT_EQ(console.CellAttribute(4, 3), MakeAttribute(15, 1));
  // Column 10 falls inside the word "press", so this shows that the prompt has the frame's
  // colours.
  EXPECT_EQ(console.CellAttribute(23, 10), MakeAttribute(15, 1));
  EXPECT_EQ(console.CellAttribute(5, 4), MakeAttribute(7, 1));
  EXPECT_EQ(console.CellAttribute(22, 77), MakeAttribute(15, 1));  // inside blanks: frame colours
  EXPECT_EQ(ShownLine(0), Padded(AboutPages()[0].lines[0]));
  EXPECT_EQ(ShownLine(17), Padded(AboutPages()[0].lines[17]));
}

TEST_F(PagesTest, EachKeyShowsTheNextPageAndEscStops) {
  // One key leaves page 1, and the keys run out at the wait on page 2.
  backend.Type("a");
  EXPECT_TRUE(RunsOut([&] { ShowPages(console, session.shell, AboutPages(), 4, kPagePrompt); }));
  EXPECT_EQ(ShownLine(0), Padded(AboutPages()[1].lines[0]));
  EXPECT_EQ(ShownLine(17), Padded(""));  // page 2 has 17 lines: row 22 blank again

  backend.Type("ab");
  EXPECT_TRUE(RunsOut([&] { ShowPages(console, session.shell, AboutPages(), 4, kPagePrompt); }));
  EXPECT_EQ(ShownLine(0), Padded(AboutPages()[2].lines[0]));

  backend.Type("abc");
  EXPECT_FALSE(RunsOut([&] { ShowPages(console, session.shell, AboutPages(), 4, kPagePrompt); }));
  // The third key is consumed on the last page and ends the viewer, which does not wait for a
  // fourth.
  EXPECT_FALSE(backend.keys_pending());

  backend.Type("{Esc}x");  // Esc on the first page: the other two are never shown
  EXPECT_FALSE(RunsOut([&] { ShowPages(console, session.shell, AboutPages(), 4, kPagePrompt); }));
  EXPECT_EQ(ShownLine(0), Padded(AboutPages()[0].lines[0]));
  // The "x" is still queued, so Esc returned without another key being read.
  EXPECT_TRUE(backend.keys_pending());
}

TEST_F(PagesTest, AnExtendedKeyTurnsOnePage) {
  // Down must count as a single key; if it were taken as two, page 3 would be showing here.
  backend.Type("{Down}");
  EXPECT_TRUE(RunsOut([&] { ShowPages(console, session.shell, AboutPages(), 4, kPagePrompt); }));
  EXPECT_EQ(ShownLine(0), Padded(AboutPages()[1].lines[0]));
}

TEST_F(PagesTest, ScreenBlankToggleShowsOnThenOff) {
  ShellState& shell = session.shell;
  // The second round starts from the state the first one left, so both directions of the toggle
  // are covered. "ON " carries a blank to fill the same three cells as "OFF".
  for (const char* expected : {"ON ", "OFF"}) {
    bool before = shell.screen_blanking;
    backend.Type("x");
    EXPECT_TRUE(RunSelection(session, console, 4));
    EXPECT_EQ(shell.screen_blanking, !before);
    EXPECT_EQ(Text(18, 59, 3), expected);
    EXPECT_EQ(Text(18, 4, 49), "   Press a Key To turn Automatic Screen Blanking ");
    EXPECT_EQ(Text(21, 4, 57), " Screen Blanking ON, presss a key to return to the menu..");
    // The frame's top is on row 17, so five text lines take rows 18 to 22 and the bottom border
    // falls on 17 + 5 + 1 = 23.
    EXPECT_EQ(Text(17, 3, 76), "╔" + Times("═", 74) + "╗");
    EXPECT_EQ(Text(23, 3, 76), "╚" + Times("═", 74) + "╝");  // no prompt: a plain line
    EXPECT_EQ(Text(16, 3, 1), " ");
  }
}

}  // namespace
}  // namespace tarnex
