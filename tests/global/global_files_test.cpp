/*
 * Drives the Global values screen through its save, load and print keys without a terminal, then
 * compares captured rows, files on disk and the session. Keys and callbacks are queued first with
 * Type, Snap and At, and nothing runs until Run(), which takes them in order; a captured string
 * therefore has its value only after Run() returns. The session lives on between two runs in one
 * test, so a second run starts from what the first left, fault code included. The GLOBALn files
 * are made and looked for in the fixture's scratch directory.
 */
#include "global/global_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>

#include "global/global_snapshot.h"
#include "global/kept_values.h"
#include "global_fixture.h"
#include "support/ordinary_user.h"
#include "support/read_only_dir.h"

namespace tarnex {
namespace {

class GlobalFilesTest : public GlobalFixture {
 protected:
  // A file that is not there reads as an empty string, because a stream that failed to open ends
  // at once. Binary mode keeps the CR LF pairs for exact comparison.
  std::string Read(const std::string& name) {
    std::ifstream in(scratch.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
  // the bytes are in place before any queued key runs.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(scratch.path() / name, std::ios::binary) << bytes;
  }
  // A store and symbols with something in every saved slot.
  void Fill(float base) {
    // Fill(1) puts 2, -2 in slot 1 and 21, -21 in slot 20. Slots 0 and 20 lie outside the saved
    // range and are filled so that a test can see them left alone.
    for (int k = 0; k <= 20; ++k) SetSlot(k, base + k, -base - k);
    // Symbol 1 becomes "b" and symbol 9 "j", whatever the base is.
    for (int n = 1; n <= 9; ++n) session.registers.symbol[n] = std::string(1, 'a' + n);
  }
  // The row's text from column 28, as the confirmations are written there.
  void SnapMessages(std::string& row22, std::string& row23) {
    // The strings are written while Run() is going, so they must outlive it. Leading blanks stay
    // in the rows, which lets the expected texts show the column too.
    backend.At([this, &row22, &row23] {
      row22 = Trimmed(22);
      row23 = Trimmed(23);
    });
  }
};

TEST_F(GlobalFilesTest, SaveThenLoadBringsBackSlotsAndSymbolsOnly) {
  Fill(1);
  session.registers.Set(1, {42, 43});
  session.global.program_source = "ROOTS";
  std::string prompt, legend, row22, row23, pause;
  backend.Type("s");
  // Both captures see the same wait, the one for a function key after "s".
  Snap(prompt, 22);
  Snap(legend, 25, 28, 23);
  backend.Type("{F3}");
  SnapMessages(row22, row23);
  Snap(pause, 25, 25, 30);
  // The "x" answers the pause after the save, and Esc then leaves the screen.
  backend.Type("x{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(prompt, std::string(27, ' ') + " Press F1...F8 to SAVE " + std::string(30, ' '));
  EXPECT_EQ(legend, " Press 'Esc' to escape ");
  EXPECT_EQ(row23, std::string(27, ' ') + " Saved as file: GLOBAL3");
  EXPECT_EQ(pause, " Press any key to continue... ");
  // Saving leaves the session as it was, so the text made from it now must equal the bytes written
  // before.
  EXPECT_EQ(Read("GLOBAL3"), global::SnapshotText(session.global, session.registers));

  const global::GlobalStore saved = session.global;
  const calc::RegisterFile saved_registers = session.registers;
  // Slot 1 goes from 2, -2 to 101, -101, and the other slots move by 99 as well, so a slot the
  // load missed cannot pass for a loaded one.
  Fill(100);
  session.registers.Set(1, {7, 8});
  session.global.program_source = "SIMUL";
  std::string shown;
  backend.Type("L");
  Snap(legend, 25, 28, 23);
  backend.Type("{F3}");
  SnapMessages(row22, row23);
  // This is the real part of slot 1: 1 + 1 = 2 from the file, against 101 just before the load.
  Snap(shown, 3, 38, 14);
  backend.Type("{Enter}{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(legend, " Press 'Esc' to escape ");
  EXPECT_EQ(row22, std::string(27, ' ') + " Press F1...F8 to LOAD");
  EXPECT_EQ(row23, std::string(27, ' ') + " Loaded: GLOBAL3");
  EXPECT_EQ(shown, " 2            ");  // refreshed before the confirmation
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(session.global.Slot(k), saved.Slot(k)) << k;
  // Slots 0 and 20, the program source and register 1 keep what was set after the save, since none
  // of them is in the file.
  EXPECT_EQ(session.global.Slot(0), (calc::Complex{100, -100}));
  EXPECT_EQ(session.global.Slot(20), (calc::Complex{120, -120}));
  EXPECT_EQ(session.global.program_source, "SIMUL");
  EXPECT_EQ(session.registers.symbol, saved_registers.symbol);
  EXPECT_EQ(session.registers.Value(1), (calc::Complex{7, 8}));
  EXPECT_EQ(session.faults.code(), 0);
}

TEST_F(GlobalFilesTest, LoadOfAMissingFileReportsItAndChangesNothing) {
  Fill(1);
  const global::GlobalStore before = session.global;
  std::string row21, row22, row23, row20_after;
  backend.Type("l{F5}");
  // Column 30 is where the report's text starts. Row 21 is captured to show that nothing is
  // written above the two report lines.
  backend.At([&] {
    row21 = Text(21, 30, 20);
    row22 = Text(22, 30, 20);
    row23 = Text(23, 30, 20);
  });
  // Any key takes the report away; row 20 is captured at the wait that follows.
  backend.Type("x");
  Snap(row20_after, 20);
  backend.Type("{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(row21, std::string(20, ' '));
  EXPECT_EQ(row22, "File not found      ");
  EXPECT_EQ(row23, "Error  53           ");
  // One report accounts for both beeps.
  EXPECT_EQ(LogCount("beep"), 2);
  EXPECT_EQ(row20_after, Text(2));  // the frame is back
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(session.global.Slot(k), before.Slot(k)) << k;
  // The code outlasts the screen, so a test that loads again has to clear it first.
  EXPECT_EQ(session.faults.code(), 53);
}

// A writable file can be rewritten in place even when its directory takes no new entries. The
// refusal expected here therefore also tells that a save needs to make an entry in the directory.
TEST_F(GlobalFilesTest, SaveIntoAReadOnlyDirectoryKeepsTheOldFileAndSaysSo) {
  Write("GLOBAL1", "old\r\n");
  Fill(1);
  std::string row22, row23;
  {
    ReadOnlyDirectory read_only(scratch.path().string());
    // A privileged user may write whatever the mode bits say, and the refusal could then not be
    // provoked.
    if (!read_only.Holds()) GTEST_SKIP() << "cannot make a directory read-only here";
    backend.Type("S{F1}");
    SnapMessages(row22, row23);
    backend.Type("x{Esc}");
    ASSERT_TRUE(Run());
  }
  EXPECT_EQ(Read("GLOBAL1"), "old\r\n");
  // Index 29 is column 30. A row trimmed to fewer than 29 characters would make substr throw, so a
  // missing report fails the test as well.
  EXPECT_EQ(row22.substr(29), "Permission denied");
  EXPECT_EQ(row23.substr(29), "Error  70");
  EXPECT_EQ(session.faults.code(), 70);
  // The one entry is GLOBAL1 itself: a refused save leaves no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
}

// The values count as changed from their last save or load (or the start) until the next
// save or load that works; a save that fails changes nothing.
TEST_F(GlobalFilesTest, ValuesCountAsChangedUntilTheyAreSavedOrLoaded) {
  // Sets the state that later calls compare against; without it the first note would have no
  // defined start in this test.
  global::MarkValuesKept(session);
  std::vector<bool> changed;
  // Adds one entry per call, so the order of the notes in the key queue is the order of the
  // expected list.
  auto note = [&] { changed.push_back(global::ValuesChangedSinceKept(session)); };
  note();  // at the start
  SetSlot(4, 1, 2);
  note();
  backend.Type("s{F2}");
  backend.At(note);  // saved
  backend.Type("x");
  // Runs between two keys, with the screen waiting again, and so stands for values changed after
  // the save.
  backend.At([&] {
    SetSlot(4, 3, 4);
    session.registers.symbol[2] = "Rb";
    note();
  });
  // The file still holds 1, 2 for slot 4, so the load undoes the change to 3, 4 and the values
  // count as kept again.
  backend.Type("l{F2}");
  backend.At(note);  // loaded again
  backend.Type("{Enter}");
  backend.At([&] {
    SetSlot(5, 9, 9);
    note();
  });
  backend.Type("l{F7}");  // no such file
  backend.At(note);
  backend.Type("x{Esc}");
  ASSERT_TRUE(Run());
  // In order: start, slot 4 set, saved, slot 4 and a symbol changed, loaded, slot 5 set, failed
  // load.
  EXPECT_EQ(changed, (std::vector<bool>{false, true, false, true, false, true, true}));
  {
    ReadOnlyDirectory read_only(scratch.path().string());
    if (!read_only.Holds()) GTEST_SKIP() << "cannot make a directory read-only here";
    backend.Type("s{F1}");
    backend.At(note);  // "Disk not ready"
    backend.Type("x{Esc}");
    ASSERT_TRUE(Run());
  }
  // The change to slot 5 is still unsaved after the failed save. The count of eight proves that
  // the last note really ran, as back() would otherwise be the seventh entry.
  EXPECT_TRUE(changed.back());
  EXPECT_EQ(changed.size(), 8u);
}

TEST_F(GlobalFilesTest, FunctionKeysAboveEightBeepAndEscLeavesEitherPrompt) {
  Fill(1);
  const global::GlobalStore before = session.global;
  // F9, F10 and "x" beep at the save prompt, F10 and F9 at the load prompt, which makes five. The
  // first two Esc keys leave the prompts and the last one leaves the screen.
  backend.Type("S{F9}{F10}x{Esc}L{F10}{F9}{Esc}{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(LogCount("beep"), 5);
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(session.global.Slot(k), before.Slot(k)) << k;
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

// A file that ends before its 47 items is refused as a whole: before, " Loaded:" was shown
// with only the slots it held changed (or none, for an empty file).
TEST_F(GlobalFilesTest, AFileThatIsNotWholeIsReportedAndChangesNothing) {
  Fill(1);
  const std::string whole = global::SnapshotText(session.global, session.registers);
  // The cases are one pair of numbers, nothing at all, half a file, and a file without its last
  // three bytes. Those three are the "j" of symbol 9 and its CR LF, so just the 47th item is
  // missing.
  for (const std::string& bytes : {std::string(" 5 6\r\n"), std::string(),
                                   whole.substr(0, whole.size() / 2),
                                   whole.substr(0, whole.size() - 3)}) {
    SCOPED_TRACE(bytes.size());
    // Slot 1 now holds 3, -3 where the cut files have 2, -2 or 5, 6, so a partly applied load
    // would show.
    Fill(2);
    // The pass before left code 62, which would otherwise satisfy the check below by itself.
    session.faults.Clear();
    const global::GlobalStore before = session.global;
    Write("GLOBAL8", bytes);
    std::string row22, row23, after;
    backend.Type("l{F8}");
    backend.At([&] {
      row22 = Text(22, 30, 20);
      row23 = Text(23, 30, 20);
    });
    backend.Type("x");
    Snap(after, 23);
    backend.Type("{Esc}");
    ASSERT_TRUE(Run());
    EXPECT_EQ(row22, "Input past end      ");
    EXPECT_EQ(row23, "Error  62           ");
    EXPECT_EQ(after.find("Loaded"), std::string::npos) << after;
    EXPECT_EQ(session.faults.code(), 62);
    for (int k = 0; k <= 20; ++k) EXPECT_EQ(session.global.Slot(k), before.Slot(k)) << k;
    EXPECT_EQ(session.registers.symbol[1], "b");
  }
}

TEST_F(GlobalFilesTest, AFileSavedWithAByteOrderMarkLoadsEveryValueInItsSlot) {
  std::string text = "\xEF\xBB\xBF";
  // Were the mark taken as an item of its own, the numbers would move by one place and slot 2
  // would read 2, 1. Equal pairs throughout make such a shift visible in any slot.
  for (int k = 1; k <= 19; ++k) text += " 1             2 \r\n";
  for (int n = 1; n <= 9; ++n) text += "ab\r\n";
  Write("GLOBAL1", text);
  Fill(5);
  std::string row23;
  backend.Type("l{F1}");
  Snap(row23, 23, 28, 17);
  backend.Type("x{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(row23, " Loaded: GLOBAL1 ");
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(session.global.Slot(k), (calc::Complex{1, 2})) << k;
  EXPECT_EQ(session.registers.symbol[9], "ab");
  EXPECT_EQ(session.faults.code(), 0);
}

// As a user root's override does not reach (the child): a GLOBAL1 its owner made read-only
// is not saved over, and the student is told it is a matter of permission.
TEST_F(GlobalFilesTest, SaveOverAReadOnlyFileIsRefusedAndLeavesIt) {
  ASSERT_TRUE(LendToOrdinaryUser(scratch.path().string()));
  // The child's memory is lost to the parent, so its findings come back as a number: 1 for chmod,
  // 2 for a run that did not return, 3 for a wrong report, 4 for changed bytes or a wrong fault
  // code. What it did to the directory stays visible.
  int failed = AsOrdinaryUser([&] {
    Write("GLOBAL1", "old\r\n");
    if (::chmod((scratch.path() / "GLOBAL1").c_str(), 0444) != 0) return 1;
    Fill(1);
    std::string row22, row23;
    backend.Type("S{F1}");
    SnapMessages(row22, row23);
    backend.Type("x{Esc}");
    if (!Run()) return 2;
    if (row22.substr(29) != "Permission denied" || row23.substr(29) != "Error  70") return 3;
    if (Read("GLOBAL1") != "old\r\n" || session.faults.code() != 70) return 4;
    return 0;
  });
  EXPECT_EQ(failed, 0);
  struct stat st {};
  // The parent looks at the file the child left. A save that put a new file in its place could
  // keep the name but would have to match this mode too; the mask drops the file type bits.
  ASSERT_EQ(::stat((scratch.path() / "GLOBAL1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// What is no GLOBALn a save could have written is refused at once with its report, and the
// screen goes on; before, a FIFO held the program in open() and /dev/zero read until memory
// ran out, each still saying " Loaded: GLOBAL1".
TEST_F(GlobalFilesTest, HostileFilesAreReportedAndChangeNothing) {
  // The function make puts the object at the given path; report and code are the expected texts
  // without their padding.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* report;
    const char* code;
  };
  // An ASSERT inside one of these functions leaves that function and not the test, so the load
  // would still be tried after a failed mkfifo.
  const Case cases[] = {
      {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "File not found",
       "Error  53"},
      {"/dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "File not found", "Error  53"},
      {"directory", [](const auto& p) { std::filesystem::create_directory(p); }, "File not found",
       "Error  53"},
      {"past the bound",
       [](const auto& p) {
         // One byte more than the bound is the smallest size that must be refused.
         std::ofstream(p, std::ios::binary) << std::string(kMaxSmallFileBytes + 1, '7');
       },
       "File too large", "Error  7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the object of the pass before, a directory included. For the symbolic link this
    // removes the link and not its target.
    std::filesystem::remove_all(scratch.path() / "GLOBAL1");
    c.make(scratch.path() / "GLOBAL1");
    Fill(1);
    session.registers.symbol[1] = "zz";
    session.faults.Clear();
    const global::GlobalStore before = session.global;
    std::string row22, row23, after;
    backend.Type("l{F1}");
    backend.At([&] {
      row22 = Text(22, 30, 20);
      row23 = Text(23, 30, 20);
    });
    // Still answering: the next load prompt comes up and Esc leaves it.
    backend.Type("xl");
    Snap(after, 22, 28, 23);
    // The first Esc leaves the second load prompt, the next one the screen.
    backend.Type("{Esc}{Esc}");
    ASSERT_TRUE(Run());
    // Padding to the 20 captured columns also checks that nothing follows the text: "File not
    // found" takes 14 columns and needs 6 blanks.
    EXPECT_EQ(row22, std::string(c.report) + std::string(20 - strlen(c.report), ' '));
    EXPECT_EQ(row23, std::string(c.code) + std::string(20 - strlen(c.code), ' '));
    EXPECT_EQ(after, " Press F1...F8 to LOAD ");
    for (int k = 0; k <= 20; ++k) EXPECT_EQ(session.global.Slot(k), before.Slot(k)) << k;
    EXPECT_EQ(session.registers.symbol[1], "zz");
  }
}

// A number beyond single range is dropped and reported as a typed one is; the rest loads.
TEST_F(GlobalFilesTest, ANumberBeyondSingleRangeIsReportedAndTheRestLoads) {
  Fill(1);
  // 1E+39 is above the largest float, about 3.4E+38. The file is otherwise whole, with 19 pairs
  // and 9 symbols making 38 + 9 = 47 items, so it is not refused for its length.
  std::string text = " 1E+39 6\r\n 7 8\r\n";
  for (int k = 3; k <= 19; ++k) text += " " + std::to_string(k + 1) + " " + std::to_string(-k - 1) + "\r\n";
  for (int n = 1; n <= 9; ++n) text += "s\r\n";
  Write("GLOBAL2", text);
  std::string row22, row23, confirmation;
  backend.Type("l{F2}");
  backend.At([&] {
    row22 = Text(22, 30, 20);
    row23 = Text(23, 30, 20);
  });
  backend.Type("x");
  Snap(confirmation, 23, 28, 17);
  // This load pauses twice, once for the overflow report and once for the confirmation, hence a
  // second "x" before Esc.
  backend.Type("x{Esc}");
  ASSERT_TRUE(Run());
  EXPECT_EQ(row22, "Overflow/Div by zero");
  EXPECT_EQ(row23, "Error  6            ");
  EXPECT_EQ(confirmation, " Loaded: GLOBAL2 ");
  EXPECT_EQ(session.global.Slot(1), (calc::Complex{2, 6}));  // the real part kept
  EXPECT_EQ(session.global.Slot(2), (calc::Complex{7, 8}));
  EXPECT_EQ(session.global.Slot(3), (calc::Complex{4, -4}));
  EXPECT_EQ(session.faults.code(), 6);
}

// The report line as the printer gets it: each text placed at its column.
std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
  // Columns count from 1, so a text for column 10 starts at index 9.
  std::string line;
  for (const auto& [column, text] : parts) {
    if (static_cast<int>(line.size()) < column - 1) line.resize(column - 1, ' ');
    line += text;
  }
  return "print " + line;
}

TEST_F(GlobalFilesTest, PrintSendsTheWholeReport) {
  // The four slots land in different places of the report: slot 1 is RLC 1, slot 6 TEEPI 3, slot
  // 11 RAZUZ 1 and slot 19 RAZUZ 9. Their angles cover a general one, 180, -90 and 45 degrees.
  SetSlot(1, 3, 4);
  SetSlot(6, -1, 0);
  SetSlot(11, 0, -2);
  SetSlot(19, 1e10f, 1e10f);
  session.registers.symbol[1] = "Z1";
  session.registers.symbol[9] = "c";
  // The root sign is stored in the screen's character set and expected as UTF-8 in the log. The
  // empty second macro must still give its F2 line.
  session.calc.macros = {"1+2", "", "S(1)", Cp437("√2")};
  backend.Type("p{Esc}");
  ASSERT_TRUE(Run());
  std::vector<std::string> expected = {
      "print ",
      At({{1, " Global Values"}, {18, "Real [Rs]"}, {33, "Imaginary [X]"}, {48, "Magnitude [M]"},
          {63, "Angle(Deg) [A]"}}),
      "print ",
      "print  RLC Results",
      At({{1, "  Reg# 1 "}, {18, " 3 "}, {33, " 4 "}, {48, " 5 "}, {63, " 53.1301 "}}),
      At({{1, "  Reg# 2 "}, {18, " 0 "}, {33, " 0 "}, {48, " 0 "}, {63, " 0 "}}),
      At({{1, "  Reg# 3 "}, {18, " 0 "}, {33, " 0 "}, {48, " 0 "}, {63, " 0 "}}),
      "print ",
      "print  TEEPI Results",
      At({{1, "  Reg# 1 "}, {18, " 0 "}, {33, " 0 "}, {48, " 0 "}, {63, " 0 "}}),
      At({{1, "  Reg# 2 "}, {18, " 0 "}, {33, " 0 "}, {48, " 0 "}, {63, " 0 "}}),
      At({{1, "  Reg# 3 "}, {18, "-1 "}, {33, " 0 "}, {48, " 1 "}, {63, " 180 "}}),
      "print ",
      "print  RAZUZ Registers",
      At({{1, "  Reg# 1 "}, {10, "Z1"}, {18, " 0 "}, {33, "-2 "}, {48, " 2 "}, {63, "-90 "}}),
  };
  // Registers 2 to 8 have neither values nor symbols, so column 10 stays blank and all four
  // numbers are 0.
  for (int n = 2; n <= 8; ++n)
    expected.push_back(At({{1, "  Reg# " + std::to_string(n) + " "}, {18, " 0 "}, {33, " 0 "},
                           {48, " 0 "}, {63, " 0 "}}));
  expected.push_back(At({{1, "  Reg# 9 "}, {10, "c"}, {18, " 1E+10 "}, {33, " 1E+10 "},
                         {48, " 1.414214E+10 "}, {63, " 45 "}}));
  expected.push_back("print ");
  expected.push_back("print  Expressions (F1...F4 keys)");
  expected.push_back(At({{3, "F1"}, {10, "1+2"}}));
  expected.push_back(At({{3, "F2"}, {10, ""}}));
  expected.push_back(At({{3, "F3"}, {10, "S(1)"}}));
  expected.push_back(At({{3, "F4"}, {10, "√2"}}));
  // Comparing the whole log also rules out a beep or a line too many.
  EXPECT_EQ(backend.log(), expected);
  EXPECT_EQ(session.faults.code(), 0);
}

TEST_F(GlobalFilesTest, AMissingOrFailingSpoolerShowsThePrinterMessageAndLeaves) {
  for (bool late : {false, true}) {
    // The beep count below is per pass, so the first pass's entries have to go.
    backend.ClearLog();
    if (late) {
      // Lifts the failure set in the first pass, so that the second meets a printer that starts
      // well and fails with the job.
      backend.SetPrinterFailure(0);
      backend.SetPrintJobFailure(kDeviceFault);
    } else {
      backend.SetPrinterFailure(kDeviceFault);
    }
    SetSlot(1, 1, 1);
    std::string legend;
    backend.Type("P");
    Snap(legend, 25, 14, 52);
    backend.Type("x");  // no Esc: the key after the message leaves the screen
    ASSERT_TRUE(Run()) << late;
    EXPECT_EQ(legend, "▒ Printer inoperative...any key to restart program ▒")
        << late;  // centred at column 15
    EXPECT_EQ(LogCount("beep"), 2) << late;
    // The message is the whole report of this failure; no fault code stays behind for the caller.
    EXPECT_EQ(session.faults.code(), 0) << late;
    EXPECT_EQ(session.global.Slot(1), (calc::Complex{1, 1}));
  }
}

}  // namespace
}  // namespace tarnex
