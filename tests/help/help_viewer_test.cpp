/*
 * Drives the help viewer with scripted keys on a headless console and compares the characters,
 * colours, scroll position and dimmed keys it leaves in the screen cells. The fixture puts a
 * compiled help file in a scratch directory that is also the current one, and fills the caller's
 * screen with a pattern. Type queues keys and At queues a check between them. Nothing runs until
 * the viewer is called, which then takes the queue in order. A queue without an {Esc} runs dry
 * while the viewer waits, and the resulting KeysExhausted leaves the window on the screen for the
 * checks that follow.
 */
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "backends/headless/headless.h"
#include "help/help_source.h"
#include "help/help_test_support.h"

namespace tarnex {
namespace {

// Expected colours are written out here rather than read from the viewer, so a colour changed
// there fails these tests. kBar marks window titles and keys that work, kDim the keys that would
// do nothing at the present position.
constexpr uint8_t kBorder = MakeAttribute(7, 1);
constexpr uint8_t kBar = MakeAttribute(15, 1);
constexpr uint8_t kDim = MakeAttribute(8, 1);
constexpr uint8_t kPage = MakeAttribute(7, 0);
constexpr uint8_t kIndex = MakeAttribute(0, 7);
constexpr uint8_t kHighlight = MakeAttribute(15, 0);

// Topics "Topic 01" .. with one line each.
std::vector<uint8_t> NumberedTopics(int count) {
  std::vector<HelpSourceTopic> topics;
  char title[32];
  for (int k = 1; k <= count; ++k) {
    // Two digits keep the titles "01" to "99" eight characters long. The index then centres them
    // at column 4 + (74 - 8) div 2 = 37, and the number stands in columns 43 and 44, where the
    // tests read it.
    std::snprintf(title, sizeof title, "Topic %02d", k);
    topics.push_back({title, {std::string("Text of ") + title}});
  }
  return EncodeHelpFile(topics);
}

class HelpViewerTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the console needs the backend it
  // refers to, and the scratch directory outlives both.
  testing::ScratchDir scratch;
  HeadlessBackend backend;
  Console console{backend};

  void SetUp() override {
    scratch.Put("THELP32.qkh", testing::CompileFixture("basic"));
    // A caller's screen of many characters and colours, so a wrong restore shows.
    for (int r = 1; r <= 25; ++r) {
      // Row 1, column 26 gets 'A' + (7 + 26) % 26 = 'H', which one test expects right after a
      // 25-character message. The remainder by 128 keeps the attribute's top bit clear.
      std::vector<Cell> cells;
      for (int c = 1; c <= 80; ++c)
        cells.push_back(Cell{static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                             static_cast<uint8_t>((r * 16 + c) % 128)});
      console.PaintCells(r, 1, cells);
    }
    // An unusual place for the cursor, so the tests that close the window can tell a restored
    // cursor from one left at a default position.
    console.SetCursor(7, 9);
  }

  // Columns count screen cells, both ends included. The cells hold code page 437 bytes, and the
  // conversion to UTF-8 lets expected strings contain box characters, though these then take
  // several bytes each.
  std::string Text(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  // True when every cell of the run has `attr`.
  bool Painted(int row, int from, int to, uint8_t attr) const {
    // An empty run, with `to` below `from`, counts as painted.
    for (int c = from; c <= to; ++c)
      if (console.CellAttribute(row, c) != attr) return false;
    return true;
  }
  // The number of the "Line NN of forty" shown on each text row 4..22 (0 for none).
  std::vector<int> ShownLines() const {
    std::vector<int> shown;
    for (int r = 4; r <= 22; ++r) {
      std::string t = Text(r, 4, 19);
      shown.push_back(t.rfind("Line ", 0) == 0 ? std::stoi(t.substr(5, 2)) : 0);
    }
    return shown;
  }
  // The consecutive numbers from `first`: Run(19, 19) is 19 to 37, a full page of 19 text rows to
  // compare with ShownLines.
  static std::vector<int> Run(int first, int count) {
    std::vector<int> v;
    for (int k = 0; k < count; ++k) v.push_back(first + k);
    return v;
  }
  void Help(std::string_view keys, int topic) {
    // These keys go behind whatever Type and At have already queued, so a test can build up a
    // sequence first and let Help play it to the end.
    backend.Type(keys);
    try {
      ShowHelp(console, topic);
    } catch (const KeysExhausted&) {
    }
  }
  // Page bar keys: which of "< ↓ >", "< ↑ >", "<PgDn>", "<PgUp>" are dimmed.
  std::string PageDimmed() const {
    // Samples the "<" that opens each key. The 41-character bar starts at column 20, which puts
    // the four at columns 28, 34, 40 and 47. "DUNP" means a page with nowhere to scroll, "-U-P"
    // the top of a long one.
    std::string s;
    s += console.CellAttribute(24, 28) == kDim ? "D" : "-";
    s += console.CellAttribute(24, 34) == kDim ? "U" : "-";
    s += console.CellAttribute(24, 40) == kDim ? "N" : "-";
    s += console.CellAttribute(24, 47) == kDim ? "P" : "-";
    return s;
  }
  std::string IndexDimmed() const {
    // The index bar lacks the two page keys, so it is 27 characters long, starts at column 27, and
    // has its arrows at 35 and 41 instead of 28 and 34.
    std::string s;
    s += console.CellAttribute(24, 35) == kDim ? "D" : "-";
    s += console.CellAttribute(24, 41) == kDim ? "U" : "-";
    return s;
  }
};

TEST_F(HelpViewerTest, CalcHelpOpensInTheStandardWindow) {
  TextScreen before = console.screen();
  // With no keys the viewer stops at its first wait, so the checks see the window exactly as it
  // opens.
  Help("", 2);
  EXPECT_EQ(Text(2, 1, 2), "╒═");
  EXPECT_EQ(Text(2, 79, 80), "═╕");
  EXPECT_EQ(Text(3, 1, 1) + Text(23, 80, 80), "││");
  EXPECT_EQ(Text(24, 1, 2) + Text(24, 80, 80), "╘═╛");
  EXPECT_TRUE(Painted(2, 1, 2, kBorder));
  EXPECT_TRUE(Painted(3, 80, 80, kBorder));
  EXPECT_EQ(console.screen().cells[0], before.cells[0]);    // row 1 untouched
  EXPECT_EQ(console.screen().cells[24], before.cells[24]);  // row 25 untouched

  EXPECT_EQ(Text(2, 3, 5), "[■]");
  EXPECT_TRUE(Painted(2, 3, 5, kBar));
  EXPECT_EQ(Text(2, 37, 44), "═ Help ═");
  EXPECT_TRUE(Painted(2, 38, 43, kBar));

  // Rows 3 and 23 stay blank inside the border. That leaves rows 4 to 22 for text, the 19 lines on
  // which the paging numbers in these tests rest.
  EXPECT_EQ(Text(3, 2, 79), std::string(78, ' '));
  EXPECT_TRUE(Painted(3, 2, 79, kPage));
  EXPECT_EQ(Text(4, 3, 20), " Line 01 of forty ");
  EXPECT_EQ(Text(22, 4, 19), "Line 19 of forty");
  EXPECT_EQ(Text(23, 4, 19), std::string(16, ' '));
  EXPECT_EQ(ShownLines(), Run(1, 19));

  EXPECT_EQ(Text(24, 20, 60), "═ <◄─┘> < ↓ > < ↑ > <PgDn> <PgUp> <Esc> ═");
  EXPECT_TRUE(Painted(24, 21, 33, kBar));
  EXPECT_TRUE(Painted(24, 34, 38, kDim));  // < ↑ >
  EXPECT_TRUE(Painted(24, 39, 46, kBar));
  EXPECT_TRUE(Painted(24, 47, 52, kDim));  // <PgUp>
  EXPECT_TRUE(Painted(24, 53, 59, kBar));
}

TEST_F(HelpViewerTest, HelpFromTheGraphicsScreenOpensOnTheTextScreen) {
  console.SetScreenMode(ScreenMode::kGraphics);
  console.PlotPoint(10, 10, 1);
  Help("", 2);
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_FALSE(backend.graphics_mode());
  EXPECT_EQ(Text(2, 1, 2), "╒═");
  EXPECT_EQ(Text(4, 3, 20), " Line 01 of forty ");
  // The other checks read the console's own cells; this one reads what reached the backend.
  EXPECT_EQ(backend.screen().at(4, 4).ch, 'L');  // presented as text
}

TEST_F(HelpViewerTest, EnterShowsTheIndexWithEntryOneHighlighted) {
  // The page shown is topic 2, yet the index opens on entry 1: the highlight does not follow the
  // topic the caller asked for.
  Help("{Enter}", 2);
  EXPECT_EQ(Text(2, 34, 47), "═ Help Index ═");
  EXPECT_TRUE(Painted(2, 35, 46, kBar));
  EXPECT_TRUE(Painted(3, 2, 79, kIndex));
  // Longest title 25 characters: (74 - 25) div 2 = 24 blanks before each title.
  EXPECT_EQ(Text(4, 4, 77), std::string(24, ' ') + "Using the help" + std::string(36, ' '));
  // The highlight covers the 74-column text area, not just the title, and leaves the two margin
  // columns on either side in the index colour.
  EXPECT_TRUE(Painted(4, 4, 77, kHighlight));
  EXPECT_TRUE(Painted(4, 2, 3, kIndex));
  EXPECT_TRUE(Painted(4, 78, 79, kIndex));
  EXPECT_EQ(Text(5, 28, 36), "CALC Help");
  EXPECT_EQ(Text(7, 28, 52), "Ω, µ and ½ ░▒▓ in a title");
  EXPECT_EQ(Text(9, 28, 38), "Sixth topic");
  EXPECT_TRUE(Painted(5, 2, 79, kIndex));
  EXPECT_EQ(Text(10, 2, 79), std::string(78, ' '));

  EXPECT_EQ(Text(24, 27, 53), "═ <◄─┘> < ↓ > < ↑ > <Esc> ═");
  EXPECT_EQ(IndexDimmed(), "-U");
  EXPECT_TRUE(Painted(24, 28, 40, kBar));
  EXPECT_TRUE(Painted(24, 41, 45, kDim));
  EXPECT_TRUE(Painted(24, 46, 52, kBar));
}

TEST_F(HelpViewerTest, EscRestoresTheScreenAndCursorExactly) {
  TextScreen before = console.screen();
  // Scrolls, changes to the index and opens another topic before closing, so the restore is tested
  // after several redraws. ShowHelp is called directly: if {Esc} failed to end it, KeysExhausted
  // would fail the test.
  backend.Type("{PgDn}{Enter}{Down}{Enter}{Esc}");
  ShowHelp(console, 2);
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CursorColumn(), 9);
  EXPECT_EQ(console.WindowTop(), 1);
  EXPECT_EQ(console.WindowBottom(), 25);
}

TEST_F(HelpViewerTest, IndexSelectionPersistsWhileTheViewerIsOpen) {
  backend.Type("{Enter}");
  backend.At([&] {
    EXPECT_EQ(Text(2, 35, 46), " Help Index ");
    EXPECT_TRUE(Painted(4, 4, 77, kHighlight));
  });
  // Four steps down from entry 1 select entry 5, which later shows on row 4 + 5 - 1 = 8.
  backend.Type("{Down}{Down}{Down}{Down}{Enter}");
  backend.At([&] {
    EXPECT_EQ(Text(2, 38, 43), " Help ");
    EXPECT_EQ(Text(4, 4, 21), "Topic five, line 1");
    EXPECT_EQ(PageDimmed(), "DUNP");
  });
  backend.Type("{Enter}");
  backend.At([&] {
    EXPECT_TRUE(Painted(8, 4, 77, kHighlight));
    EXPECT_EQ(Text(8, 28, 38), "Fifth topic");
    EXPECT_TRUE(Painted(4, 4, 77, kIndex));
    EXPECT_EQ(IndexDimmed(), "--");
  });
  // The queued keys have not run yet, so this is still the caller's screen.
  TextScreen before = console.screen();
  backend.Type("{Esc}");
  ShowHelp(console, 4);
  EXPECT_EQ(console.screen().cells, before.cells);
}

TEST_F(HelpViewerTest, FortyLinePageScrollsWithOneLineOfOverlap) {
  backend.Type("{PgDn}");
  backend.At([&] {
    EXPECT_EQ(ShownLines(), Run(19, 19));
    EXPECT_EQ(PageDimmed(), "----");
  });
  backend.Type("{PgDn}");
  backend.At([&] {
    // 19 + 18 would be 37, but the top line stops at 40 - 19 + 1 = 22, where the last line fills
    // the bottom row.
    EXPECT_EQ(ShownLines(), Run(22, 19));
    EXPECT_EQ(PageDimmed(), "D-N-");
  });
  backend.Type("{PgDn}{Down}");
  backend.At([&] { EXPECT_EQ(ShownLines(), Run(22, 19)); });
  backend.Type("{PgUp}");
  backend.At([&] {
    // 22 - 18 = 4. The way back counts from the clamped position, so it does not land on 19 again.
    EXPECT_EQ(ShownLines(), Run(4, 19));
    EXPECT_EQ(PageDimmed(), "----");
  });
  backend.Type("{Up}");
  backend.At([&] { EXPECT_EQ(ShownLines(), Run(3, 19)); });
  backend.Type("{PgUp}");
  backend.At([&] {
    EXPECT_EQ(ShownLines(), Run(1, 19));
    EXPECT_EQ(PageDimmed(), "-U-P");
    EXPECT_TRUE(Painted(5, 20, 77, kPage));  // scrolled-in rows are blank page cells
  });
  // Only queued here; Help adds {Up} and runs the three together, so the top line goes 1, 2, 3, 2.
  backend.Type("{Down}{Down}");
  Help("{Up}", 2);
  EXPECT_EQ(ShownLines(), Run(2, 19));
}

TEST_F(HelpViewerTest, AShortPageHasEveryScrollKeyDimmedAndIgnoresThem) {
  Help("", 3);
  TextScreen shown = console.screen();
  // The 19 rows fill the text area exactly, the longest page that needs no scrolling.
  EXPECT_EQ(Text(4, 4, 9), "Row 01");
  EXPECT_EQ(Text(22, 4, 9), "Row 19");
  EXPECT_EQ(PageDimmed(), "DUNP");
  Help("{PgDn}{Down}{PgUp}{Up}{Home}x", 3);
  EXPECT_EQ(console.screen().cells, shown.cells);
}

TEST_F(HelpViewerTest, IndexDoesNotMovePastItsEnds) {
  Help("{Enter}{Up}", 2);
  TextScreen first = console.screen();
  EXPECT_EQ(IndexDimmed(), "-U");
  // Five steps reach the sixth and last entry, on row 9. The run after this one adds a sixth step,
  // which must change nothing.
  Help("{Enter}{Down}{Down}{Down}{Down}{Down}", 2);
  TextScreen last = console.screen();
  EXPECT_TRUE(Painted(9, 4, 77, kHighlight));
  EXPECT_EQ(IndexDimmed(), "D-");
  Help("{Enter}{Down}{Down}{Down}{Down}{Down}{Down}", 2);
  EXPECT_EQ(console.screen().cells, last.cells);
  Help("{Enter}{Up}{Up}", 2);
  EXPECT_EQ(console.screen().cells, first.cells);
}

TEST_F(HelpViewerTest, LongIndexScrollsAndKeepsItsPlace) {
  scratch.Put("THELP32.qkh", NumberedTopics(25));
  auto top_entry = [&] { return std::stoi(Text(4, 43, 44)); };  // "Topic NN" at column 4 + 33
  // Eighteen steps put the highlight on entry 19, the last row, with the list not yet scrolled.
  // The next {Down} has to move the list.
  backend.Type(
      "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
      "{Down}{Down}{Down}{Down}{Down}");
  backend.At([&] {
    EXPECT_EQ(top_entry(), 1);
    EXPECT_EQ(Text(22, 37, 44), "Topic 19");
    EXPECT_TRUE(Painted(22, 4, 77, kHighlight));
  });
  backend.Type("{Down}");
  backend.At([&] {
    EXPECT_EQ(top_entry(), 2);
    EXPECT_EQ(Text(22, 37, 44), "Topic 20");
    EXPECT_TRUE(Painted(22, 4, 77, kHighlight));
    EXPECT_TRUE(Painted(21, 4, 77, kIndex));
  });
  backend.Type("{Enter}");
  backend.At([&] { EXPECT_EQ(Text(4, 4, 19), "Text of Topic 20"); });
  backend.Type("{Enter}");
  backend.At([&] {
    // Coming back from a page keeps both the selected entry and the scroll position: entry 20 is
    // still on the bottom row, not moved to the top.
    EXPECT_EQ(top_entry(), 2);
    EXPECT_TRUE(Painted(22, 4, 77, kHighlight));
  });
  std::string ups;
  // Nineteen steps up lead from entry 20 to entry 1, and the list scrolls back with the highlight.
  // Topic 0 in the call below opens the index directly.
  for (int k = 0; k < 19; ++k) ups += "{Up}";
  Help(ups, 0);
  EXPECT_EQ(top_entry(), 1);
  EXPECT_EQ(Text(4, 37, 44), "Topic 01");
  EXPECT_TRUE(Painted(4, 4, 77, kHighlight));
  EXPECT_EQ(Text(22, 37, 44), "Topic 19");
}

TEST_F(HelpViewerTest, PageKeysMoveThroughALongIndexByAPageLessOne) {
  scratch.Put("THELP32.qkh", NumberedTopics(25));
  auto top_entry = [&] { return std::stoi(Text(4, 43, 44)); };
  // The highlighted row and the title on it.
  auto highlighted = [&] {
    for (int r = 4; r <= 22; ++r)
      if (Painted(r, 4, 77, kHighlight)) return std::to_string(r) + " " + Text(r, 37, 44);
    return std::string("none");
  };
  backend.Type("{PgDn}");
  backend.At([&] {
    // Selection and list both move by 18, but the list stops at 25 - 19 + 1 = 7. Entry 19
    // therefore shows on row 4 + 19 - 7 = 16.
    EXPECT_EQ(highlighted(), "16 Topic 19");
    EXPECT_EQ(top_entry(), 7);
    EXPECT_EQ(Text(22, 37, 44), "Topic 25");
    EXPECT_EQ(IndexDimmed(), "--");
  });
  backend.Type("{PgDn}");
  backend.At([&] {
    EXPECT_EQ(highlighted(), "22 Topic 25");
    EXPECT_EQ(IndexDimmed(), "D-");
  });
  backend.Type("{PgDn}");  // at the end: nothing moves
  backend.At([&] { EXPECT_EQ(highlighted(), "22 Topic 25"); });
  backend.Type("{PgUp}");
  backend.At([&] {
    // The selection goes to 25 - 18 = 7 and the top entry is held at 1, which gives row 4 + 7 - 1
    // = 10.
    EXPECT_EQ(highlighted(), "10 Topic 07");
    EXPECT_EQ(top_entry(), 1);
    for (int r = 4; r <= 22; ++r) EXPECT_EQ(std::stoi(Text(r, 43, 44)), r - 3) << r;
  });
  backend.Type("{PgUp}");
  backend.At([&] {
    EXPECT_EQ(highlighted(), "4 Topic 01");
    EXPECT_EQ(IndexDimmed(), "-U");
  });
  Help("{PgDn}{Enter}", 0);
  EXPECT_EQ(Text(4, 4, 19), "Text of Topic 19");
}

TEST_F(HelpViewerTest, TopicsOutsideTheFileOpenTheIndexOrNothing) {
  Help("", 20);  // above N = 6
  EXPECT_EQ(Text(2, 35, 46), " Help Index ");
  Help("", -4);
  EXPECT_EQ(Text(2, 35, 46), " Help Index ");

  TextScreen before = console.screen();
  // This key must stay unread. If ShowHelp opened a window for topic 30, it would take the {Esc},
  // and keys_pending below would be false.
  backend.Type("{Esc}");
  ShowHelp(console, 30);  // returns without waiting for a key
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_TRUE(backend.keys_pending());
}

TEST_F(HelpViewerTest, ShowInfoStartsAtTheGeneralInformationIndex) {
  scratch.Put("Tinfo.qkh", NumberedTopics(3));
  backend.Type("");
  // Help calls only ShowHelp, so the wait for exhausted keys is repeated here for ShowInfo.
  try {
    ShowInfo(console, 0);
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(Text(2, 26, 54), "═ General Information Index ═");
  EXPECT_TRUE(Painted(2, 27, 53, kBar));
  EXPECT_EQ(Text(4, 37, 44), "Topic 01");  // the THELP32 file is not the one read
}

TEST_F(HelpViewerTest, AnEightyCharacterTitleWidensTheTextArea) {
  std::string wide(80, 'W');
  scratch.Put("THELP32.qkh", EncodeHelpFile({{wide, {std::string(90, 'p')}}, {"Short", {"s"}}}));
  Help("{Down}", 0);
  // Text width 82, margin 1, area columns 2 to 79; the border stays.
  EXPECT_EQ(Text(4, 2, 79), " " + std::string(77, 'W'));
  EXPECT_TRUE(Painted(4, 2, 79, kIndex));
  EXPECT_EQ(Text(5, 2, 79), " Short" + std::string(72, ' '));
  EXPECT_TRUE(Painted(5, 2, 79, kHighlight));
  EXPECT_EQ(Text(4, 80, 80) + Text(5, 80, 80), "││");
  EXPECT_TRUE(Painted(5, 80, 80, kBorder));

  // A new viewing starts at entry 1, so {Up} does nothing and {Enter} opens the wide topic. Its
  // page text has no margin and is cut at 78 of its 90 characters.
  Help("{Up}{Enter}", 0);
  EXPECT_EQ(Text(4, 1, 80), "│" + std::string(78, 'p') + "│");
}

TEST_F(HelpViewerTest, AttributeSwitchesColourTheFollowingCharacters) {
  Help("", 1);
  EXPECT_EQ(Text(4, 4, 27), "Keys of the help window:");
  // Switches take up no columns: "Keys" fills columns 4 to 7 in its own colour and the text goes
  // on at column 8.
  EXPECT_TRUE(Painted(4, 4, 7, MakeAttribute(11, 0)));
  EXPECT_TRUE(Painted(4, 8, 27, kPage));
  EXPECT_EQ(Text(5, 4, 24), "  Enter  back to the ");
  EXPECT_TRUE(Painted(5, 4, 5, kPage));
  EXPECT_TRUE(Painted(5, 6, 10, MakeAttribute(14, 0)));
  EXPECT_TRUE(Painted(5, 11, 24, kPage));
  EXPECT_EQ(Text(6, 6, 8), "Esc");
  EXPECT_TRUE(Painted(6, 6, 8, MakeAttribute(0, 7)));
  EXPECT_TRUE(Painted(6, 9, 20, kPage));
  EXPECT_EQ(Text(7, 4, 40), "A tilde alone ~ or ~9 stays as it is.");
}

TEST_F(HelpViewerTest, TheOpenWindowSleepsUntilAKeyComes) {
  backend.Idle(60);
  Help("", 2);
  // Sixty idle seconds at forty wakes each would give 2400 waits, far above this limit.
  EXPECT_LE(backend.waits(), 60 + 5);  // about one wake a second, not forty
}

TEST_F(HelpViewerTest, LinesAreCutToTheTextWidth) {
  scratch.Put("THELP32.qkh",
              EncodeHelpFile({{"Wide", {"~1" + std::string(70, 'a') + "~2bcdefghij"}}}));
  Help("", 1);
  // The width is counted without the two switches: 70 letters and "bcde" make 74, and the rest is
  // dropped. "bcde" starts at column 4 + 70 = 74.
  EXPECT_EQ(Text(4, 1, 80), "│  " + std::string(70, 'a') + "bcde" + "  │");
  EXPECT_TRUE(Painted(4, 74, 77, MakeAttribute(14, 0)));
  EXPECT_TRUE(Painted(4, 78, 79, kPage));
}

TEST_F(HelpViewerTest, ATopicThatCannotBeLoadedSaysSoAndWaitsForAKey) {
  std::vector<HelpSourceTopic> topics = {{"Good", {"fine"}}, {"Empty", {}}};
  scratch.Put("THELP32.qkh", EncodeHelpFile(topics));
  TextScreen before = console.screen();
  // Queued before the "x", so the check runs while the message is up and waiting; the key then
  // dismisses it.
  backend.At([&] { EXPECT_EQ(Text(1, 1, 25), "Unable to read help file."); });
  backend.Type("x");
  ShowHelp(console, 2);
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_FALSE(backend.keys_pending());

  // From the index the window is open already: the message, then it closes.
  backend.Type("{Down}{Enter}");
  backend.At([&] {
    EXPECT_EQ(Text(1, 1, 25), "Unable to read help file.");
    EXPECT_EQ(Text(2, 1, 2), "╒═");  // the window is still there under the message
  });
  backend.Type("x");
  ShowHelp(console, 0);
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CursorColumn(), 9);
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(HelpViewerTest, ACutOffFileWithAnIntactIndexSaysSo) {
  std::vector<uint8_t> whole = testing::CompileFixture("basic");
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(whole, index));
  // Up to the end of the index and the first topic, the rest cut off.
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + index.topics[1].offset + 1);
  scratch.Put("THELP32.qkh", cut);
  TextScreen before = console.screen();
  // A check inside At that is never reached would pass unnoticed. Counting the message proves that
  // it was shown, and once only.
  int shown = 0;
  backend.At([&] { shown += Text(1, 1, 25) == "Unable to read help file."; });
  backend.Type("x");
  ShowHelp(console, 2);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(HelpViewerTest, AFifoOfTheHelpFileNameIsNotOpened) {
  std::filesystem::remove(scratch.path() / "THELP32.qkh");
  ASSERT_EQ(mkfifo((scratch.path() / "THELP32.qkh").c_str(), 0600), 0);
  testing::ScratchDir data;
  data.Put("THELP32.qkh", NumberedTopics(2));
  backend.SetDataDirectories({data.path().string()});
  // Creating the second scratch directory made that one current. Going back puts the FIFO first in
  // the search, with the data directory as the fallback.
  std::filesystem::current_path(scratch.path());
  Help("", 0);  // would block in open() for good
  EXPECT_EQ(Text(4, 37, 44), "Topic 01");
}

TEST_F(HelpViewerTest, UnreadableFileWaitsForAKeyAndReturns) {
  std::filesystem::remove(scratch.path() / "THELP32.qkh");
  // The message takes the caller's colours, so they are set to a pair the window does not use.
  console.SetColours(14, 4);
  TextScreen before = console.screen();
  backend.At([&] {
    // The message ends at column 25; the "H" behind it is the caller's own text, which shows that
    // the rest of the row is not cleared.
    EXPECT_EQ(Text(1, 1, 26), "Unable to read help file.H");
    EXPECT_TRUE(Painted(1, 1, 25, MakeAttribute(14, 4)));
  });
  backend.Type("x");
  ShowHelp(console, 2);  // returns: the run goes on
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_FALSE(backend.keys_pending());

  std::vector<uint8_t> no_topics = testing::CompileFixture("basic");
  no_topics[0] = no_topics[1] = 0;  // N = 0
  scratch.Put("THELP32.qkh", no_topics);
  backend.At([&] { EXPECT_EQ(Text(1, 1, 25), "Unable to read help file."); });
  backend.Type("x");
  ShowHelp(console, 2);
  EXPECT_EQ(console.screen().cells, before.cells);
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(HelpViewerTest, CurrentDirectoryFirstThenTheDataDirectories) {
  testing::ScratchDir data;  // now the current directory: empty
  scratch.Put("THELP32.qkh", NumberedTopics(2));
  // A data directory that does not exist is passed over and the search goes on to the next.
  backend.SetDataDirectories({"/nonexistent/dir", scratch.path().string()});
  Help("", 0);
  EXPECT_EQ(Text(4, 37, 44), "Topic 01");

  data.Put("THELP32.qkh", testing::CompileFixture("basic"));
  Help("", 0);
  EXPECT_EQ(Text(4, 28, 41), "Using the help");

  // A broken file here does not hide the installed one.
  data.Put("THELP32.qkh", {1, 2, 3});
  // The trailing slash checks that a directory name may end in one.
  backend.SetDataDirectories({scratch.path().string() + "/"});
  Help("", 0);
  EXPECT_EQ(Text(4, 37, 44), "Topic 01");
}

TEST_F(HelpViewerTest, SmallWindowsStillPageAndNeverPaintOutside) {
  HelpWindow one_row{2, 1, 80, 5, 3};  // text rows 4 to 4
  backend.Type("{PgDn}");
  // A page less one line would be a step of 0 here, so paging must move by at least one line.
  backend.At([&] { EXPECT_EQ(Text(4, 4, 19), "Line 02 of forty"); });
  backend.Type("{PgDn}{PgUp}");
  backend.At([&] { EXPECT_EQ(Text(4, 4, 19), "Line 02 of forty"); });
  backend.Type("{Esc}");
  ShowHelp(console, 2, one_row);

  HelpWindow no_rows{2, 1, 20, 1, 3};  // raised to 43 x 3: no text rows at all
  TextScreen before = console.screen();
  // With no text rows there is nothing to scroll, but the keys must still be accepted without
  // painting anything outside the frame.
  backend.Type("{PgDn}{Down}");
  backend.At([&] {
    auto rule = [](int n) {
      std::string s;
      for (int k = 0; k < n; ++k) s += "═";
      return s;
    };
    // The least width of 43 is the 41-character key bar plus the two corners: 5 + 13 + 6 + 18 + 1
    // = 43 in the top border.
    EXPECT_EQ(Text(2, 1, 43), "╒═[■]" + rule(13) + " Help " + rule(18) + "╕");
    EXPECT_EQ(Text(4, 1, 43), "╘═ <◄─┘> < ↓ > < ↑ > <PgDn> <PgUp> <Esc> ═╛");
    // Index 4 is row 5, the first one below the three-row window.
    EXPECT_EQ(console.screen().cells[4], before.cells[4]);
  });
  backend.Type("{Esc}");
  ShowHelp(console, 2, no_rows);
  EXPECT_EQ(console.screen().cells, before.cells);
}

TEST_F(HelpViewerTest, HelpViewerOnAClosedWindowWithTopic26DoesNothing) {
  HelpViewerState state;
  ASSERT_TRUE(OpenHelpFile(console, "THELP32", state.index));
  LayOutHelpWindow(state, HelpWindow{});
  TextScreen before = console.screen();
  // No key is queued, so a wait here would throw. The return of 0 means nothing was opened, and
  // the same state can then show topic 2, where {Esc} gives -1.
  EXPECT_EQ(HelpViewer(console, state, 26), 0);
  EXPECT_EQ(console.screen().cells, before.cells);
  backend.Type("{Esc}");
  EXPECT_EQ(HelpViewer(console, state, 2), -1);
  EXPECT_FALSE(state.open);
}

}  // namespace
}  // namespace tarnex
