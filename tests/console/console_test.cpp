/*
 * Drives a Console over the headless back end and checks its text screen, keyboard, clock, sound,
 * printer and saved screens. Tests write through the console or queue keys in the back end, then
 * read cells from the console, or from the back end where it matters what has been presented. The
 * back end's log records beeps, tones and print jobs in order, so comparing the whole log also
 * shows that nothing else sounded. Saved screens go to the working directory, which the fixture
 * swaps for a temporary one around each test.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <functional>

#include "backends/headless/headless.h"
#include "console/screen_dump.h"
#include "console/screen_file.h"

namespace tarnex {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // Print Screen writes into the working directory: give each test its own.
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    // The process id keeps test processes running side by side apart; tests within one process
    // reuse the name, so TearDown has to remove the directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("tarnex-console-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it, or the process would be left without a valid working
    // directory and the next SetUp could not read one.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path old_dir_, dir_;
  HeadlessBackend backend;
  Console console{backend};

  // Rows and columns count from 1. Trailing spaces are cut while each cell is still one byte, and
  // only then is the text turned into UTF-8, so expected values can be plain literals.
  std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += static_cast<char>(console.CellCharacter(row, c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return Cp437ToUtf8(s);
  }
  // Uses no line ends, so writing row 25 does not scroll; the differing numbers show later where
  // each row went.
  void FillRows() {
    for (int r = 1; r <= 25; ++r) {
      console.SetCursor(r, 1);
      console.WriteText("row" + std::to_string(r));
    }
  }
};

TEST_F(ConsoleTest, StartsInGreyOnBlackWithHiddenCursor) {
  EXPECT_EQ(console.CellAttribute(1, 1), 0x07);
  EXPECT_FALSE(console.screen().cursor.visible);
  EXPECT_EQ(console.WindowTop(), 1);
  EXPECT_EQ(console.WindowBottom(), 25);
}

TEST_F(ConsoleTest, LineEndOnRow25ScrollsTheWholeScreen) {
  FillRows();
  console.SetCursor(25, 1);
  console.WriteLine("x");
  EXPECT_EQ(Row(1), "row2");
  EXPECT_EQ(Row(24), "xow25");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST_F(ConsoleTest, LineEndScrollsOnlyTheTextWindow) {
  FillRows();
  console.SetColours(7, 1);
  console.SetTextWindow(20, 24);
  console.SetCursor(24, 1);
  console.WriteLine("y");
  EXPECT_EQ(Row(19), "row19");
  EXPECT_EQ(Row(20), "row21");
  EXPECT_EQ(Row(23), "yow24");
  EXPECT_EQ(Row(24), "");
  // The row that scrolls in takes the current colours, not those of the text it replaces.
  EXPECT_EQ(console.CellAttribute(24, 1), MakeAttribute(7, 1));
  EXPECT_EQ(Row(25), "row25");
}

TEST_F(ConsoleTest, ClearScreenClearsOnlyTheWindow) {
  FillRows();
  console.SetColours(7, 4);
  console.SetTextWindow(20, 24);
  console.ClearScreen();
  EXPECT_EQ(Row(19), "row19");
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(console.CellAttribute(22, 40), MakeAttribute(7, 4));
  EXPECT_EQ(Row(25), "row25");
  EXPECT_EQ(console.CursorRow(), 20);
}

TEST_F(ConsoleTest, ItemsWriteNumbersZonesTabsAndBlanks) {
  console.SetCursor(3, 1);
  // Zones start every 14 columns, so b lands in column 15. A number takes a leading space or minus
  // sign and one trailing space, and Tab(40) puts c in column 40.
  console.WriteText({"a", Zone(), "b", Num(0.5f), "|", Tab(40), "c", Blanks(3), "d", Num(-3), "|"});
  EXPECT_EQ(Row(3), "a             b .5 |                   c   d-3 |");
  console.SetCursor(4, 60);
  console.WriteText({Zone(), "z"});
  EXPECT_EQ(console.CellCharacter(4, 71), 'z');
  console.SetCursor(5, 72);
  // The last zone starts in column 71; from 72 the next one is on the following line, just as
  // Tab(10) from column 50 moves down a line to reach column 10.
  console.WriteText({Zone(), "n"});
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(console.CellCharacter(6, 1), 'n');
  console.SetCursor(7, 50);
  console.WriteText({Tab(10), "t"});
  EXPECT_EQ(console.CellCharacter(8, 10), 't');
}

TEST_F(ConsoleTest, ColoursBackgroundShowsModulo8AndBlinkIsBit7) {
  console.SetColours(31, 9);
  console.SetCursor(1, 1);
  console.WriteText("x");
  // Foreground 31 is 15 plus 16 for blink; background 9 becomes 9 mod 8 = 1. Together: 0x80 + 0x10
  // + 0x0F = 0x9F.
  EXPECT_EQ(console.CellAttribute(1, 1), 0x9F);
  EXPECT_EQ(AttributeForeground(0x9F), 31);
  EXPECT_EQ(AttributeBackground(0x9F), 1);
}

TEST_F(ConsoleTest, TextLongerThanTheLineWrapsToTheNext) {
  console.SetCursor(1, 79);
  console.WriteText("abc");
  EXPECT_EQ(console.CellCharacter(1, 80), 'b');
  EXPECT_EQ(console.CellCharacter(2, 1), 'c');
  console.SetCursor(3, 1);
  console.WriteLine(std::string(80, 'q'));  // a full line ends once, not twice
  EXPECT_EQ(console.CursorRow(), 4);
}

TEST_F(ConsoleTest, SaveRectOfMoreThan2000CellsSavesNothing) {
  FillRows();
  console.SetCursor(1, 1);
  // 81 * 25 = 2025 cells, over the 2000 of a full 80 by 25 screen; the restore then has nothing to
  // put back and leaves the cleared rows.
  console.SaveRect(81, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetCursor(1, 1);
  console.RestoreRect(81, 25);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(25), "");
}

TEST_F(ConsoleTest, SaveRectAndRestoreRectPutCellsBack) {
  FillRows();
  console.SetCursor(2, 1);
  console.SaveRect(80, 23);
  console.ClearScreen();
  console.SetCursor(2, 1);
  console.RestoreRect(80, 23);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "row2");
  EXPECT_EQ(Row(24), "row24");
  EXPECT_EQ(Row(25), "");
}

TEST_F(ConsoleTest, DrawFrameStyles) {
  const char* expected[] = {"", "┌──┐", "╔══╗", "╒══╕", "╓──╖", "████"};
  const char* bottoms[] = {"", "└──┘", "╚══╝", "╘══╛", "╙──╜", "████"};
  for (int style = 1; style <= 5; ++style) {
    console.SetCursor(1, 1);
    console.DrawFrame(4, 3, style, 0x70, 0x1F);
    EXPECT_EQ(Row(1), expected[style]) << style;
    EXPECT_EQ(Row(3), bottoms[style]) << style;
  }
  EXPECT_EQ(console.CellAttribute(2, 2), 0x70);
  EXPECT_EQ(console.CellAttribute(1, 1), 0x1F);
}

TEST_F(ConsoleTest, ScrollRectMovesOnlyTheRectangle) {
  FillRows();
  // The rectangle is rows 2-4, columns 4-5, which holds just the digits of row2 to row4: each
  // digit moves down one row, the 4 drops out, and row 2 is left with blanks in the given
  // attribute.
  console.ScrollRect(ScrollDirection::kDown, 0x10, 2, 4, 4, 5, 1);
  EXPECT_EQ(Row(1), "row1");
  EXPECT_EQ(Row(2), "row");
  EXPECT_EQ(Row(3), "row2");
  EXPECT_EQ(Row(4), "row3");
  EXPECT_EQ(Row(5), "row5");
  EXPECT_EQ(console.CellAttribute(2, 4), 0x10);
  EXPECT_EQ(console.CellAttribute(2, 3), 0x07);
  // Scrolling by more rows than the rectangle has blanks it all.
  console.ScrollRect(ScrollDirection::kUp, 0x20, 1, 1, 25, 80, 30);
  EXPECT_EQ(Row(12), "");
}

TEST_F(ConsoleTest, PollKeyCodeReturnsTheFirstOfThreeTypedAheadAndDropsTheRest) {
  auto next_code = [&] {
    int code;
    while ((code = console.PollKeyCode()) == 0) {
    }
    return code;
  };
  backend.TypeAhead("a{Up}c");
  backend.Type("w");
  EXPECT_EQ(next_code(), 'a');
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(next_code(), 'w');
  backend.TypeAhead("{Down}x");
  // Extended keys come back as 1000 plus the scan code, 80 for Down.
  EXPECT_EQ(next_code(), 1080);
  EXPECT_EQ(console.PollKey(), "");
  backend.ClearLog();
  backend.TypeAhead("y{F12}");  // dropped with the rest, yet the screen is still saved
  EXPECT_EQ(next_code(), 'y');
  EXPECT_EQ(backend.log(), std::vector<std::string>{"beep"});
}

TEST_F(ConsoleTest, ExtendedKeysComeAsNulAndScanCode) {
  backend.Type("{Left}z");
  std::string key;
  while ((key = console.PollKey()).empty()) {
  }
  // The length is given because the text starts with a NUL, which would otherwise end it; K is 75,
  // the scan code of Left.
  EXPECT_EQ(key, std::string("\0K", 2));
  EXPECT_EQ(console.WaitKey(), 'z');
  backend.Type("{F10}");
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_EQ(console.WaitKey(), 68);
}

TEST_F(ConsoleTest, BoundFunctionKeysTypeTheirText) {
  console.BindFunctionKey(1, "1+2");
  backend.Type("{F1}{F2}");
  EXPECT_EQ(console.WaitKey(), '1');
  EXPECT_EQ(console.WaitKey(), '+');
  EXPECT_EQ(console.WaitKey(), '2');
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_EQ(console.WaitKey(), 60);
  // Empty text removes the binding: F1 again gives 0 and then its scan code 59.
  console.BindFunctionKey(1, "");
  backend.Type("{F1}");
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_EQ(console.WaitKey(), 59);
}

TEST_F(ConsoleTest, ClockTextsHaveTheirFixedForms) {
  backend.SetClock(LocalTime{2026, 3, 7, 9, 5, 3});
  EXPECT_EQ(console.CurrentTime(), "09:05:03");
  EXPECT_EQ(console.CurrentDate(), "03-07-2026");
  // Durations count ticks of 18.2 a second, so 18.2 is 1000 ms, and the back end's clock moves on
  // by that second.
  console.Tone(600, 18.2);  // a tone takes its time
  EXPECT_EQ(console.CurrentTime(), "09:05:04");
  EXPECT_EQ(backend.log().back(), "tone 600 1000");
}

TEST_F(ConsoleTest, SoundsComeAfterTheScreenShowsWhatWasWrittenBeforeThem) {
  // A message and its beep: the message must be on the screen while the beep sounds.
  const std::function<void()> sounds[] = {[&] { console.Beep(); }, [&] { console.Tone(600, 3); },
                                          [&] { console.PlayNotes("o3 c8 f8"); }};
  for (size_t k = 0; k < std::size(sounds); ++k) {
    console.SetCursor(1, 1);
    console.WriteText("message " + std::to_string(k));
    sounds[k]();
    // Reads the back end's screen, which shows what has been presented; the console's own cells
    // would match even if nothing had been.
    EXPECT_EQ(DumpScreenText(backend.screen()).substr(0, 9), "message " + std::to_string(k));
  }
}

TEST_F(ConsoleTest, PauseSecondsEndsOnAKeyAndLeavesItUnread) {
  backend.Type("k");
  int64_t start = backend.MonotonicMs();
  console.PauseSeconds(5);
  EXPECT_LT(backend.MonotonicMs() - start, 5000);
  EXPECT_EQ(console.WaitKey(), 'k');
  start = backend.MonotonicMs();
  backend.Idle(10);
  console.PauseSeconds(2);
  EXPECT_GE(backend.MonotonicMs() - start, 2000);
}

TEST_F(ConsoleTest, PlayNotesTakesItsTempo) {
  console.PlayNotes("o3 a4 c8");
  // A quarter note lasts 500 ms, which is 120 to the minute, and an eighth half of that; c is
  // 261.6 Hz, given as 262.
  ASSERT_EQ(backend.log().size(), 2u) << backend.log()[0];
  EXPECT_EQ(backend.log()[0], "tone 440 500");
  EXPECT_EQ(backend.log()[1], "tone 262 250");
}

TEST_F(ConsoleTest, RandomFractionStaysBelowOneAndReseeds) {
  console.SeedRandom(7);
  float first = console.RandomFraction();
  for (int k = 0; k < 1000; ++k) {
    float r = console.RandomFraction();
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
  console.SeedRandom(7);
  EXPECT_EQ(console.RandomFraction(), first);
}

TEST_F(ConsoleTest, PrinterFailuresAreReported) {
  // Written without a line end, so the next write continues the same printed line and its zone
  // counts from there: 7 columns used, x in column 15.
  EXPECT_EQ(console.PrinterWrite({"Reg#", Num(1)}, false), 0);
  EXPECT_EQ(console.PrinterWrite({Zone(), "x"}, true), 0);
  EXPECT_EQ(console.PrinterWrite({"µ", Tab(4), "y"}, true), 0);
  EXPECT_TRUE(backend.log().empty());  // one job, sent when the program waits
  console.PollKey();
  ASSERT_EQ(backend.log().size(), 2u) << backend.log()[0];
  EXPECT_EQ(backend.log()[0], "print Reg# 1        x");
  EXPECT_EQ(backend.log()[1], "print µ  y");
  // A job taken at its first write can still fail when it is sent.
  EXPECT_EQ(console.PrinterWrite({"z"}, true), 0);
  backend.SetPrinterFailure(25);
  EXPECT_EQ(console.PrinterFlush(), 25);
  EXPECT_EQ(backend.log().back(), "print failed");
  // The failed job is gone once its error has been reported, so it is not sent or reported again.
  EXPECT_EQ(console.PrinterFlush(), 0);  // nothing left to send
  // With the failure already in place, a write that starts a new job returns the code at once.
  EXPECT_EQ(console.PrinterWrite({"y"}, true), 25);
  backend.SetPrinterFailure(24);
  EXPECT_EQ(console.PrinterWrite({"y"}, true), 24);
}

TEST_F(ConsoleTest, PrintScreenKeySavesTheScreenToTheNextFreeFileAndNeverReachesTheProgram) {
  std::ofstream("SCREEN01.TXT") << "taken";
  console.SetCursor(1, 1);
  console.WriteText("Reg# 1 ▒ π");
  backend.Type("{F12}x");
  EXPECT_EQ(console.WaitKey(), 'x');
  std::ifstream in("SCREEN02.TXT");
  std::string first;
  std::getline(in, first);
  int lines = 1;
  for (std::string l; std::getline(in, l);) ++lines;
  EXPECT_EQ(first, "Reg# 1 ▒ π");
  EXPECT_EQ(lines, 25);
  EXPECT_EQ(backend.log(), std::vector<std::string>{"beep"});
}

// A saved screen has the mode of the other saved files, 0666 less the umask, not the private
// mode of the temporary file it was written as.
TEST_F(ConsoleTest, PrintScreenFilesGetTheModeOfOtherSavedFiles) {
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    mode_t old = umask(mask);
    // Removing the last round's file lets each umask be tested on the same name.
    std::filesystem::remove("SCREEN01.TXT");
    backend.Type("{F12}x");
    EXPECT_EQ(console.WaitKey(), 'x');
    struct stat st {};
    EXPECT_EQ(stat("SCREEN01.TXT", &st), 0);
    // The umask belongs to the whole process, so it goes back before the mode is checked.
    umask(old);
    // 07777 drops the file type bits; with umask 027, for example, 0666 must become 0640.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  }
}

TEST_F(ConsoleTest, PrintScreenNeverFollowsASymlinkAndMovesOnToTheNextName) {
  // The link dangles, but its directory is made next, so a save that followed it would really
  // create target.txt.
  std::filesystem::create_symlink(dir_ / "outside" / "target.txt", "SCREEN01.TXT");
  std::filesystem::create_directory(dir_ / "outside");
  backend.Type("{F12}{F12}x");
  EXPECT_EQ(console.WaitKey(), 'x');
  EXPECT_FALSE(std::filesystem::exists(dir_ / "outside" / "target.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("SCREEN01.TXT")));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("SCREEN02.TXT")));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("SCREEN03.TXT")));
  EXPECT_EQ(backend.log(), (std::vector<std::string>{"beep", "beep"}));
}

// Every file of the working directory.
std::vector<std::string> Files(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Two programs in one directory, one saving text screens and the other pictures, both at
// once: a number is never used for both kinds, and every save that says so has its file.
TEST_F(ConsoleTest, TwoProgramsSavingScreensNeverShareANumber) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    for (const std::string& name : Files(dir_)) std::filesystem::remove(name);
    int go[2];
    // Neither child can pass its read until all write ends are closed: each child closes its own,
    // and the parent's close after both forks lets them go together.
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
      children[p] = ::fork();
      // The child must leave through _exit: returning would run the fixture's TearDown and delete
      // the directory under the other process.
      if (children[p] == 0) {
        ::close(go[1]);
        char c;
        (void)::read(go[0], &c, 1);  // the end of the pipe starts both at once
        int saved = 0;
        // 45 saves each make 90, which fits the 99 numbers available, so none has to fail; the
        // count also fits in an exit status, which carries 8 bits. An empty path means the save
        // failed.
        for (int i = 0; i < 45; ++i)
          saved += !SaveScreenFile(p ? ".PNG" : ".TXT", [](const std::string& path) {
                      return static_cast<bool>(std::ofstream(path) << "screen");
                    }).empty();
        ::_exit(saved);
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    int saved = 0;
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      saved += WEXITSTATUS(status);
    }
    const std::vector<std::string> files = Files(dir_);
    EXPECT_EQ(static_cast<int>(files.size()), saved);
    EXPECT_EQ(saved, 90);
    for (const std::string& name : files) {
      ASSERT_EQ(name.size(), 12u) << name;  // SCREENnn.EXT: no temporary left behind
      // The first 9 characters are SCREENnn and the dot; the other extension with the same number
      // must be absent.
      const std::string other = name.substr(0, 9) + (name.substr(9) == "TXT" ? "PNG" : "TXT");
      EXPECT_FALSE(std::filesystem::exists(other)) << name << " and " << other;
    }
  }
}

TEST_F(ConsoleTest, PrintScreenWithEveryNameTakenSoundsTwice) {
  for (int k = 1; k <= 99; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "SCREEN%02d.TXT", k);
    std::ofstream(name) << "taken";
  }
  backend.Type("{F12}x");
  EXPECT_EQ(console.WaitKey(), 'x');
  // Two beeps tell a failed save from the single beep of a good one.
  EXPECT_EQ(backend.log(), (std::vector<std::string>{"beep", "beep"}));
  EXPECT_EQ(Files(dir_).size(), 99u);  // nothing left behind
  std::ifstream in("SCREEN01.TXT");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "taken");
}

TEST_F(ConsoleTest, PrintScreenOnAFullDiskLeavesNoPartialFile) {
  // A file size limit makes the write fail as a full disk does.
  struct sigaction ignore {}, old {};
  // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
  // the write fails with an error instead.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tiny = saved;
  // Only the soft limit is lowered, so the old value can be put back. The two 80-character rows
  // written below take the file past 100 bytes.
  tiny.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &tiny);
  console.SetCursor(1, 1);
  console.WriteText(std::string(80, 'a'));
  console.SetCursor(2, 1);
  console.WriteText(std::string(80, 'b'));
  backend.Type("{F12}x");
  EXPECT_EQ(console.WaitKey(), 'x');
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(backend.log(), (std::vector<std::string>{"beep", "beep"}));
  EXPECT_TRUE(Files(dir_).empty());
}

TEST_F(ConsoleTest, ScreenDumpShowsCp437AsUnicode) {
  console.SetCursor(1, 1);
  console.WriteText("▒►◄√πµ■");
  // Codes 1 and 24 are control characters but have CP437 glyphs, and 0 reads as a blank.
  console.PaintCells(2, 1, {Cell{1, 7}, Cell{24, 7}, Cell{0, 7}});
  std::string text = DumpScreenText(console.screen());
  EXPECT_EQ(text.rfind("▒►◄√πµ■ ", 0), 0u);
  EXPECT_NE(text.find("☺↑ "), std::string::npos);
}

}  // namespace
}  // namespace tarnex
