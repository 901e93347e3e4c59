/*
 * Checks the shell's version display, clock setting, directory listing and closing screen. A test
 * queues the result a program is to give and the keys to type, then calls RunSelection with the
 * command's number: 53 version, 54 time, 55 date, 56 listing. Both must be queued before the call,
 * which uses them up as it goes. Afterwards the screen and the backend's log, with its "run ..."
 * and "beep" lines, show what happened. RunsOut is true when the keys end while the command still
 * waits, and false when it returns by itself.
 */
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "help/help_test_support.h"
#include "shell/main_loop.h"
#include "shell_fixture.h"

namespace tarnex {
namespace {

using CommandsTest = ShellFixture;

TEST_F(CommandsTest, VersionShowsKernelAndDistribution) {
  backend.QueueProgramResult({0, "Linux 6.1.0-18-amd64 x86_64\n"});
  backend.Type("{Down}");  // one key, extended, and nothing of it left behind
  EXPECT_TRUE(RunSelection(session, console, 53));
  EXPECT_EQ(backend.log(), std::vector<std::string>{"run uname -srm"});
  EXPECT_EQ(console.PollKey(), "");  // no scan code left over as a typed character
  EXPECT_EQ(Trimmed(10), "You Current Operating System Is:");
  EXPECT_EQ(Trimmed(11), "Linux 6.1.0-18-amd64 x86_64");
  // This is the real file of the machine running the test, so the expected name is worked out
  // here. Without a name its row is left out and the prompt moves up by one.
  std::ifstream file("/etc/os-release");
  std::stringstream text;
  text << file.rdbuf();
  int row = 12;
  if (!PrettyName(text.str()).empty()) {
    EXPECT_EQ(Trimmed(row++), PrettyName(text.str()));
  }
  EXPECT_EQ(Trimmed(row), "");
  EXPECT_EQ(Trimmed(row + 1), "Press Any Key To Return To TARNEX....");
  EXPECT_EQ(console.CellAttribute(10, 1), MakeAttribute(7, 0));
}

TEST_F(CommandsTest, PrettyNameIsUnquoted) {
  EXPECT_EQ(
      PrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n"),
      "Debian GNU/Linux 12 (bookworm)");
  // Single quotes and a carriage return before the line end are removed as well.
  EXPECT_EQ(PrettyName("PRETTY_NAME='Alpine Linux v3.19'\r\n"), "Alpine Linux v3.19");
  EXPECT_EQ(PrettyName("PRETTY_NAME=Plain"), "Plain");
  EXPECT_EQ(PrettyName("PRETTY_NAME=\"Say \\\"hi\\\"\""), "Say \"hi\"");
  // The key must begin the line, so a commented-out entry does not count and the result is empty.
  EXPECT_EQ(PrettyName("NAME=x\n# PRETTY_NAME=\"no\"\n"), "");
  EXPECT_EQ(PrettyName(""), "");
}

// A value as typed and the form expected for it; an empty normal means the value is refused.
struct ValueCase {
  const char* typed;
  const char* normal;
};

TEST_F(CommandsTest, TimesAndDatesAreCheckedBeforeTheyReachTheSystem) {
  // Hours and minutes are required, with one or two digits each, and missing seconds become 00:
  // 7:5:9 gives 07:05:09 and 13:05 gives 13:05:00. Hours end at 23, minutes and seconds at 59.
  for (const ValueCase& c :
       {ValueCase{"13:05", "13:05:00"}, ValueCase{"7:5:9", "07:05:09"},
        ValueCase{"23:59:59", "23:59:59"}, ValueCase{"00:00", "00:00:00"}, ValueCase{"24:00", ""},
        ValueCase{"12:60", ""}, ValueCase{"12:30:60", ""}, ValueCase{"12", ""},
        ValueCase{"1:2:3:4", ""}, ValueCase{":30", ""}, ValueCase{"123:00", ""}, ValueCase{"", ""}})
    EXPECT_EQ(NormalTime(c.typed), c.normal) << c.typed;
  // Dates are stricter than times: 2027-1-05 is refused for its one-digit month, and 27-01-05--
  // has the right ten characters in the wrong places. 2000 is a leap year because 400 divides it,
  // while 2100 is not.
  for (const ValueCase& c :
       {ValueCase{"2027-01-05", "2027-01-05"}, ValueCase{"2028-02-29", "2028-02-29"},
        ValueCase{"2000-02-29", "2000-02-29"}, ValueCase{"2027-02-29", ""},
        ValueCase{"2100-02-29", ""}, ValueCase{"2027-04-31", ""}, ValueCase{"2027-13-01", ""},
        ValueCase{"2027-00-10", ""}, ValueCase{"2027-1-05", ""}, ValueCase{"27-01-05--", ""},
        ValueCase{"1969-12-31", ""}, ValueCase{"2027-01-00", ""}})
    EXPECT_EQ(NormalDate(c.typed), c.normal) << c.typed;
}

TEST_F(CommandsTest, EmptyAnswerOrEscKeepsTheClock) {
  for (const char* keys : {"{Enter}", "{Esc}"}) {
    backend.ClearLog();
    backend.Type(keys);
    EXPECT_TRUE(RunSelection(session, console, 54));
    backend.Type(keys);
    EXPECT_TRUE(RunSelection(session, console, 55));
    EXPECT_TRUE(backend.log().empty()) << keys;
  }
}

TEST_F(CommandsTest, APasteOfRefusedKeysRingsOnceAndHoldsNothingUp) {
  backend.Type("1");
  // These keys are all waiting at once. At a quarter of a second for each refusal, 400 of them
  // would take 100 seconds, far over the limit below.
  backend.TypeAhead(std::string(400, 'q') + "{Esc}");
  const int64_t start = backend.MonotonicMs();
  EXPECT_TRUE(RunSelection(session, console, 54));
  EXPECT_LT(backend.MonotonicMs() - start, 2000);  // not 400 quarter seconds
  EXPECT_EQ(LogCount("beep"), 1);
  EXPECT_TRUE(backend.log().size() == 1u) << backend.log().size();  // and no "date" was run
  EXPECT_FALSE(backend.keys_pending());

  // Typed one at a time, each refusal still sounds and takes its time.
  backend.ClearLog();
  backend.Type("qq{Esc}");
  EXPECT_TRUE(RunSelection(session, console, 54));
  EXPECT_EQ(LogCount("beep"), 2);
}

TEST_F(CommandsTest, SetTimeShowsCurrentAsksAndShowsTheRefusal) {
  backend.SetClock({2026, 12, 22, 10, 0, 0});
  // A failing status does not hide the output: both lines must appear below the prompt.
  backend.QueueProgramResult({1,
                              "date: cannot set date: Operation not permitted\n"
                              "Tue Dec 22 13:05:00 UTC 2026\n"});
  // Letters beep and are not typed; a wrong time is refused and asked again.
  backend.Type("2a5:00{Enter}");
  // The first try arrives as 25:00, because the a is refused with a beep, and that hour is
  // invalid. The second is passed on as 13:05:00 although the screen keeps 13:5 as typed; x
  // answers the closing prompt.
  backend.Type("13:5{Enter}x");
  EXPECT_TRUE(RunSelection(session, console, 54));
  EXPECT_EQ(Trimmed(10), "Current time is 10:00:00");
  EXPECT_EQ(LogCount("beep"), 1);
  EXPECT_EQ(LogLine("run"), "run date -s 13:05:00");
  EXPECT_EQ(LogCount("run date -s 13:05:00"), 1);
  EXPECT_EQ(Trimmed(11), "Enter new time (HH:MM or HH:MM:SS): 13:5");
  EXPECT_EQ(Trimmed(12), "");  // the "Invalid time" of the first try is gone
  EXPECT_EQ(Trimmed(13), "date: cannot set date: Operation not permitted");
  EXPECT_EQ(Trimmed(14), "Tue Dec 22 13:05:00 UTC 2026");
  EXPECT_EQ(Trimmed(16), "Press any key to return to TARNEX...");
}

TEST_F(CommandsTest, WrongTimeSaysInvalidAndAsksAgain) {
  backend.Type("25:00{Enter}");
  EXPECT_TRUE(RunsOut([&] { RunSelection(session, console, 54); }));
  EXPECT_EQ(Trimmed(12), "Invalid time");
  EXPECT_EQ(Trimmed(11), "Enter new time (HH:MM or HH:MM:SS):");
  EXPECT_TRUE(console.screen().cursor.visible);
  // Refusing a complete time is silent, and date is not started.
  EXPECT_TRUE(backend.log().empty());
}

TEST_F(CommandsTest, SetDateKeepsTheTimeOfDay) {
  backend.SetClock({2026, 12, 22, 10, 0, 0});
  backend.Type("2027-02-29{Enter}2028-02-29{Enter}x");
  EXPECT_TRUE(RunSelection(session, console, 55));
  EXPECT_EQ(Trimmed(10), "Current date is 2026-12-22");
  std::string run = LogLine("run");
  // Given a date alone, date -s would set the clock to midnight, so the current time is passed
  // along. The 29 characters compared stop before the seconds, which the test leaves open.
  EXPECT_EQ(run.substr(0, 29), "run date -s 2028-02-29 10:00:") << run;
  EXPECT_EQ(LogCount(run), 1);
}

TEST_F(CommandsTest, DirectoryListingIsPagedAndEndsBlinking) {
  std::string listing = "total 30\n";
  for (int k = 1; k <= 30; ++k)
    listing += "-rw-r--r-- 1 user user 10 Dec 22 10:00 file" + std::to_string(k) + "\n";
  backend.QueueProgramResult({0, listing});
  std::vector<std::string> first;
  // Copies the first page while it waits for a key, since the next page overwrites it.
  backend.At([&] {
    for (int r = 1; r <= 25; ++r) first.push_back(Trimmed(r));
  });
  backend.Type("a");  // turns the page
  EXPECT_TRUE(RunsOut([&] { RunSelection(session, console, 56); }));
  ASSERT_EQ(first.size(), 25u);
  EXPECT_EQ(LogLine("run"), "run ls -l");
  EXPECT_EQ(first[0], " Directory of " + console.CurrentDirectory());
  EXPECT_EQ(first[2], "total 30");
  // The header, a blank row and the total take rows 1 to 3, so rows 4 to 23 hold 20 files. The
  // second page has no header and starts with file21 on row 1.
  EXPECT_EQ(first[22], "-rw-r--r-- 1 user user 10 Dec 22 10:00 file20");
  EXPECT_EQ(first[23], "");
  EXPECT_EQ(first[24], "Press any key to continue . . .");
  EXPECT_EQ(Trimmed(1), "-rw-r--r-- 1 user user 10 Dec 22 10:00 file21");
  EXPECT_EQ(Trimmed(10), "-rw-r--r-- 1 user user 10 Dec 22 10:00 file30");
  EXPECT_EQ(Trimmed(11), "");
  EXPECT_EQ(Trimmed(25), "Press any key...");
  // Foreground 31 is bright white, 15, plus 16 for blinking.
  EXPECT_EQ(console.CellAttribute(25, 1), MakeAttribute(31, 0));
  EXPECT_EQ(console.CellAttribute(1, 1), MakeAttribute(7, 0));
}

TEST_F(CommandsTest, EscLeavesTheListingAtTheFinalPrompt) {
  backend.QueueProgramResult({0, std::string(100, '\n')});
  // The hundred blank lines need several pages; Esc on the first skips the others, and x is left
  // to answer the final prompt.
  backend.Type("{Esc}x");
  EXPECT_TRUE(RunSelection(session, console, 56));
  EXPECT_EQ(Trimmed(25), "Press any key...");
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(CommandsTest, ListingThatCannotBeMadeSaysSo) {
  // With status -1 and no output, a message takes the listing's place, and the final prompt still
  // follows.
  backend.QueueProgramResult({-1, ""});
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 56));
  EXPECT_EQ(Trimmed(3), "The directory listing could not be made.");
  EXPECT_EQ(Trimmed(25), "Press any key...");
}

TEST_F(CommandsTest, DirectoryHeaderIsScreenTextOnOneRow) {
  // The path comes from the file system as UTF-8 and may be longer than a row.
  testing::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path() / ("Übungen café " + std::string(70, 'd'));
  std::filesystem::create_directory(dir);
  std::filesystem::current_path(dir);
  backend.QueueProgramResult({0, "total 0\n"});
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 56));
  // The path is converted to one byte per character before the cut at 80. Cutting the UTF-8 text
  // would count Ü and é twice and could split a character.
  EXPECT_EQ(Text(1), Cp437ToUtf8(Cp437(" Directory of " + dir.string() + "/").substr(0, 80)));
  EXPECT_EQ(Trimmed(2), "");
  EXPECT_EQ(Trimmed(3), "total 0");
}

TEST_F(CommandsTest, ARemovedDirectoryIsReportedNotListed) {
  testing::ScratchDir scratch;
  const std::filesystem::path dir = scratch.path() / "gone";
  std::filesystem::create_directory(dir);
  // The directory has to be entered before it is removed; Linux lets a process stay in a directory
  // that is gone.
  std::filesystem::current_path(dir);
  std::filesystem::remove(dir);
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 56));
  EXPECT_EQ(Trimmed(1), "The current directory no longer exists: it has been removed.");
  EXPECT_EQ(Trimmed(2), "");
  EXPECT_EQ(Trimmed(25), "Press any key...");
  EXPECT_EQ(LogCount("run ls -l"), 0);  // "ls" there would list nothing as "total 0"
}

TEST_F(CommandsTest, OutputLinesBecomeScreenLines) {
  // The tab becomes a space, the carriage return goes, and é becomes byte 82 hex of code page 437.
  // The 90 characters are cut at 80 rather than wrapped, the empty line is kept, and the last line
  // counts without a newline.
  std::vector<std::string> lines = ScreenLines("a\tb\r\ncafé\n" + std::string(90, 'x') + "\n\nend");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "a b");
  EXPECT_EQ(lines[1], "caf\x82");
  EXPECT_EQ(lines[2], std::string(80, 'x'));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "end");
  EXPECT_TRUE(ScreenLines("").empty());
}

TEST_F(CommandsTest, ClosingScreenThenTheLoopEnds) {
  backend.Type("d1");
  backend.Type("x");  // ends the closing pause
  EXPECT_FALSE(RunsOut([&] { RunMainLoop(session, console); }));
  bool thanked = false;
  for (int r = 1; r <= 25; ++r)
    thanked |= Trimmed(r).find("Thank you for using TARNEX.") != std::string::npos;
  EXPECT_TRUE(thanked);
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(CommandsTest, ClosingScreenEndsByItselfAfterTwoSeconds) {
  // No key follows the Enter, so only the pause's own time limit can end the loop; the higher
  // count of idle polls gives it room to run out.
  backend.SetEndAfterIdlePolls(1000);
  backend.Type("d{Enter}");
  EXPECT_FALSE(RunsOut([&] { RunMainLoop(session, console); }));
}

}  // namespace
}  // namespace tarnex
