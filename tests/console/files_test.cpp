/*
 * Checks the reading and writing of small files in a scratch directory. TextInput splits a file
 * into items, numbers or lines; TextOutput and SaveTextFile write one, with 0 for success and
 * another number for the kind of failure. The save tests compare the result, the target's bytes
 * and the names left in the directory, because a failed save must keep the old file and leave no
 * temporary. The keeper tests install a function through SetFileKeeper that sees the finished
 * bytes before they take their final name and can refuse them.
 */
#include "console/files.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "console/faults.h"
#include "console/file_keeper.h"
#include "console/screen_file.h"
#include "support/ordinary_user.h"
#include "support/read_only_dir.h"

namespace tarnex {
namespace {

namespace fs = std::filesystem;

// The scratch directory becomes the current one because the calls under test take bare names. The
// process id in its name keeps test programs that run at the same time apart.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarnex-files-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process steps out of the directory before it is removed, so its current directory still
    // exists for the next test.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next call opens it. Binary mode keeps \r\n and \n as given.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the working directory, so that a leftover temporary file shows.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // A directory iterator gives no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_, old_;
};

TEST_F(FilesTest, ItemsAreSeparatedByCommasAndLineEndsAndQuotesKeepCommas) {
  Put("DATA", " 1.5 , -2\r\n\"a, b\" ,x y \n\"open\n,\n7");
  TextInput in;
  ASSERT_EQ(in.Open("DATA"), 0);
  std::vector<std::string> items;
  std::string item;
  while (in.ReadItem(item)) items.push_back(item);
  // Blanks around an item are dropped, but the one inside x y stays. The unclosed quote ends with
  // its line, the line holding only a comma gives two empty items, and 7 counts although no line
  // end follows it.
  const std::vector<std::string> expected = {"1.5", "-2", "a, b", "x y", "open", "", "", "7"};
  EXPECT_EQ(items, expected);
}

TEST_F(FilesTest, NumbersAndLinesWithEitherLineEnd) {
  Put("NUMS", "3.25E1,.5\n2\r\n");
  TextInput in;
  ASSERT_EQ(in.Open("NUMS"), 0);
  float a = 0, b = 0, c = 0, d = 99;
  EXPECT_TRUE(in.ReadNumber(a));
  EXPECT_TRUE(in.ReadNumber(b));
  EXPECT_TRUE(in.ReadNumber(c));
  // At the end of the data ReadNumber returns false and leaves its argument alone, so d keeps 99.
  EXPECT_FALSE(in.ReadNumber(d));
  EXPECT_EQ(a, 32.5f);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(c, 2.0f);
  EXPECT_EQ(d, 99.0f);

  Put("LINES", "1+2*3\r\nS(1)\nlast");
  ASSERT_EQ(in.Open("LINES"), 0);
  std::string line;
  std::vector<std::string> lines;
  while (in.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"1+2*3", "S(1)", "last"}));
}

TEST_F(FilesTest, NumbersWrittenInZonesReadBackOneByOne) {
  // As the snapshot files lay out a line: number item, blanks to the next zone, number item.
  TextOutput out;
  ASSERT_EQ(out.Open("ZONES"), 0);
  out.WriteLine({Num(12.5f), Zone(), Num(-3.0f)});
  out.WriteLine({Num(2), Zone(), Num(4)});
  out.WriteLine({"Ω1"});
  ASSERT_EQ(out.Close(), 0);
  Put("MIXED", "1 2,3\r\n,  4  \n");

  TextInput in;
  ASSERT_EQ(in.Open("ZONES"), 0);
  float values[4] = {};
  for (float& v : values) EXPECT_TRUE(in.ReadNumber(v));
  EXPECT_EQ(values[0], 12.5f);
  EXPECT_EQ(values[1], -3.0f);
  EXPECT_EQ(values[2], 2.0f);
  EXPECT_EQ(values[3], 4.0f);
  std::string symbol;
  EXPECT_TRUE(in.ReadItem(symbol));
  EXPECT_EQ(symbol, "Ω1"_cp);
  EXPECT_FALSE(in.ReadItem(symbol));

  ASSERT_EQ(in.Open("MIXED"), 0);
  std::vector<float> read;
  for (float v; in.ReadNumber(v);) read.push_back(v);
  // For numbers a blank separates as a comma does, so 1 2 gives two values. The empty item before
  // the comma on the second line reads as 0, and the blanks after the 4 add no sixth number.
  EXPECT_EQ(read, (std::vector<float>{1, 2, 3, 0, 4}));
}

TEST_F(FilesTest, MissingFilesAndPathsFail) {
  TextInput in;
  EXPECT_EQ(in.Open("NOSUCH"), 53);
  // A name with a directory part is refused with 5, not 53, even when it leads to an existing
  // file.
  EXPECT_EQ(in.Open("../etc/passwd"), 5);
  EXPECT_EQ(in.Open("/etc/passwd"), 5);
  TextOutput out;
  EXPECT_EQ(out.Open("sub/FILE"), 5);
  // The old content shows that a failed read empties the string instead of leaving stale bytes in
  // it.
  std::string bytes = "old";
  EXPECT_EQ(ReadRegularFile("NOSUCH.qkh", 100, bytes), 53);
  EXPECT_EQ(bytes, "");
}

TEST_F(FilesTest, OutputUsesCrLfAndTheScreensItemLayout) {
  TextOutput out;
  ASSERT_EQ(out.Open("OUT"), 0);
  // A number is followed by a blank, and one that is not negative has a blank in place of the
  // sign: .5 takes four characters, -3 three.
  out.WriteLine({Num(0.5f), Num(-3)});
  out.Write({"a"});
  // Write left the line open, so this continues it. Zone fills up with 13 blanks after the a, and
  // b stands in column 15, where the second zone of 14 columns begins.
  out.WriteLine({Zone(), "b"});
  out.WriteLine({"\"q\""});
  EXPECT_EQ(out.Close(), 0);
  EXPECT_EQ(Get("OUT"), " .5 -3 \r\na             b\r\n\"q\"\r\n");
}

TEST_F(FilesTest, SaveReplacesTheWholeFileAndLeavesNothingBeside) {
  Put("MACROF1", "a much longer old text that must not show through\r\n");
  EXPECT_EQ(SaveTextFile("MACROF1", "1+2\r\n"), 0);
  EXPECT_EQ(Get("MACROF1"), "1+2\r\n");
  EXPECT_EQ(SaveTextFile("NEW", ""), 0);
  EXPECT_EQ(Get("NEW"), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"MACROF1", "NEW"}));
  EXPECT_EQ(SaveTextFile("../MACROF1", "x"), 5);
  EXPECT_EQ(SaveTextFile("", "x"), 5);
}

TEST_F(FilesTest, SaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
  Put("GLOBAL1", "old\r\n");
  {
    ReadOnlyDirectory read_only(dir_.string());
    // Root, for one, may write in spite of the mode bits; the refusals below could not happen
    // then, so the test is skipped.
    if (!read_only.Holds()) GTEST_SKIP() << "cannot make a directory read-only here";
    EXPECT_EQ(SaveTextFile("GLOBAL1", "new\r\n"), kPermissionDenied);
    TextOutput out;
    // Open succeeds even here. The refusal comes from Close, which is the step that brings the
    // text into the directory.
    ASSERT_EQ(out.Open("GLOBAL1"), 0);
    out.WriteLine({"new"});
    EXPECT_EQ(out.Close(), kPermissionDenied);
  }
  EXPECT_EQ(Get("GLOBAL1"), "old\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"GLOBAL1"}));
}

TEST_F(FilesTest, SaveThatFailsHalfWayKeepsTheOldFileAndRemovesItsTemporary) {
  Put("GLOBAL2", "old\r\n");
  // A file-size limit makes the write stop part of the way, as a full disk would.
  struct sigaction ignore {}, previous {};
  // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write returns an error, and SaveTextFile can report it.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  // Only 10 of the 100 bytes fit, so the failure comes after a part has been written.
  limit.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  int result = SaveTextFile("GLOBAL2", std::string(100, 'x'));
  // The limit holds for any file the process writes, so it is lifted before the checks, whose
  // output may go to a file too.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(result, kDiskNotReady);
  EXPECT_EQ(Get("GLOBAL2"), "old\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"GLOBAL2"}));
}

TEST_F(FilesTest, AnUnclosedOutputWritesNothing) {
  Put("KEEP", "old");
  {
    // The output goes out of scope without Close. Its destructor must drop the line, so that work
    // broken off half way does not replace a complete file.
    TextOutput out;
    ASSERT_EQ(out.Open("KEEP"), 0);
    out.WriteLine({"new"});
  }
  EXPECT_EQ(Get("KEEP"), "old");
}

// What is no readable regular file, or one past the bound, is refused at once (a FIFO with no
// writer would block an ordinary open for good) and the reader keeps nothing of it.
// As a user root's override does not reach: a file its owner made read-only is not replaced,
// a replaced file keeps its mode, a new one gets 0666 less the umask, and a directory the user
// may not write refuses the save as a matter of permission. The child returns the number of
// the first check that failed.
TEST_F(FilesTest, SavesKeepToTheFilesPermissions) {
  // This comes before the child starts, since the child creates its files here without root's
  // rights.
  ASSERT_TRUE(LendToOrdinaryUser(dir_.string()));
  auto mode = [](const char* name) {
    struct stat st {};
    // 01000 lies outside the 0777 mask, so a missing file can never match an expected mode.
    return ::stat(name, &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  auto contents = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  int failed = AsOrdinaryUser([&] {
    std::ofstream("GLOBAL1", std::ios::binary) << "old\r\n";
    std::ofstream("MACROF1", std::ios::binary) << "1+2\r\n";
    if (::chmod("GLOBAL1", 0444) != 0 || ::chmod("MACROF1", 0600) != 0) return 1;
    if (SaveTextFile("GLOBAL1", "new\r\n") != kPermissionDenied) return 2;
    if (contents("GLOBAL1") != "old\r\n" || mode("GLOBAL1") != 0444) return 3;
    if (SaveTextFile("MACROF1", "9*9\r\n") != 0) return 4;
    if (contents("MACROF1") != "9*9\r\n" || mode("MACROF1") != 0600) return 5;
    ::umask(027);
    // 0666 less 027 is 0640; with the umask of 0 below, the full 0666 remains.
    if (SaveTextFile("NEW", "x") != 0 || mode("NEW") != 0640) return 6;
    ::umask(0);
    if (SaveTextFile("OPEN", "x") != 0 || mode("OPEN") != 0666) return 7;
    if (::chmod(".", 0555) != 0) return 8;
    // The result is kept until the directory is writable again; returning at once would leave
    // TearDown a directory whose files an ordinary user could not remove.
    int refused = SaveTextFile("MACROF1", "0\r\n");
    ::chmod(".", 0755);
    if (refused != kPermissionDenied || contents("MACROF1") != "9*9\r\n") return 9;
    return 0;
  });
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"GLOBAL1", "MACROF1", "NEW", "OPEN"}));
}

TEST_F(FilesTest, AByteOrderMarkAtTheStartIsNoPartOfTheData) {
  Put("GLOBAL1", "\xEF\xBB\xBF 1             2 \r\n");
  // The literal is in two parts because a hex escape takes every hex digit that follows: \xBF1
  // would be read as one escape.
  Put("MACROF1", "\xEF\xBB\xBF" "1+2\r\n");
  TextInput in;
  ASSERT_EQ(in.Open("GLOBAL1"), 0);
  float a = 0, b = 0;
  EXPECT_TRUE(in.ReadNumber(a));
  EXPECT_TRUE(in.ReadNumber(b));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  ASSERT_EQ(in.Open("MACROF1"), 0);
  std::string item;
  EXPECT_TRUE(in.ReadItem(item));
  EXPECT_EQ(item, "1+2");
  // Only at the start, and only the whole mark.
  in.Assign("\xEF\xBB" "1\r\n\xEF\xBB\xBF" "2");
  std::vector<std::string> lines;
  for (std::string line; in.ReadLine(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"\xEF\xBB" "1", "\xEF\xBB\xBF" "2"}));
  // A file with nothing but the mark counts as empty.
  in.Assign("\xEF\xBB\xBF");
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(FilesTest, HostileFilesAreRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo("FIFO", 0644), 0);
  fs::create_symlink("/dev/zero", "ZERO");
  fs::create_directory("DIR");
  // BIG is one byte past the bound and FULL exactly on it, which makes the bound itself still
  // allowed.
  Put("BIG", std::string(kMaxSmallFileBytes + 1, '1'));
  Put("FULL", std::string(kMaxSmallFileBytes, '1'));
  // A link is judged by where it leads: LINK opens as FULL does, while ZERO is refused because it
  // ends at a device.
  fs::create_symlink("FULL", "LINK");
  struct Case {
    const char* name;
    int failure;
  };
  for (const Case& c : {Case{"FIFO", 53}, Case{"ZERO", 53}, Case{"DIR", 53}, Case{"BIG", 7},
                        Case{"FULL", 0}, Case{"LINK", 0}}) {
    SCOPED_TRACE(c.name);
    TextInput in;
    // The reader starts with old text, so the failing cases show that a refused Open clears that
    // as well.
    in.Assign("kept?");
    EXPECT_EQ(in.Open(c.name), c.failure);
    std::string line;
    EXPECT_EQ(in.ReadLine(line), c.failure == 0);
    EXPECT_EQ(line.size(), c.failure == 0 ? kMaxSmallFileBytes : 0u);
  }
  // The plot files have the larger bound.
  TextInput in;
  EXPECT_EQ(in.Open("BIG", kMaxPlotFileBytes), 0);
}

}  // namespace
}  // namespace tarnex

namespace tarnex {
namespace {

// A keeper that records what it was handed (the file's bytes as they stood then) and answers
// as told; removed again at the end of each test.
class KeeperTest : public FilesTest {
 protected:
  // One call of the keeper. SaveTextFile passes replace as true, since it may overwrite;
  // SaveScreenFile passes false, since it needs a free name.
  struct Handed {
    std::string name, bytes;
    bool replace;
  };
  void Answer(std::function<Kept(const std::string& name)> answer) {
    SetFileKeeper([this, answer](const std::string& path, const std::string& name, bool replace) {
      // The bytes are read during the call because the path names a temporary that is gone under
      // that name afterwards.
      handed_.push_back({name, Get(path), replace});
      return answer(name);
    });
  }
  void TearDown() override {
    // The installed function refers to this fixture, so it has to be taken out before the fixture
    // is destroyed.
    SetFileKeeper(nullptr);
    FilesTest::TearDown();
  }
  std::vector<Handed> handed_;
};

TEST_F(KeeperTest, ASaveIsKeptWholeBeforeItTakesItsNameAndFailsWhenItCannotBe) {
  struct Case {
    Kept answer;
    int result;
    const char* after;
  };
  // A keeper that fails turns the whole save into kDiskNotReady and the old text stays, so the two
  // places cannot end up with different versions.
  for (const Case& c : {Case{Kept::kKept, 0, "new\r\n"}, Case{Kept::kFailed, kDiskNotReady, "old\r\n"}}) {
    SCOPED_TRACE(c.result);
    Put("GLOBAL1", "old\r\n");
    handed_.clear();
    Answer([&](const std::string&) {
      EXPECT_EQ(Get("GLOBAL1"), "old\r\n");  // not yet replaced while the keeper works
      return c.answer;
    });
    EXPECT_EQ(SaveTextFile("GLOBAL1", "new\r\n"), c.result);
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].name, "GLOBAL1");
    EXPECT_EQ(handed_[0].bytes, "new\r\n");
    EXPECT_TRUE(handed_[0].replace);
    EXPECT_EQ(Get("GLOBAL1"), c.after);
    EXPECT_EQ(Names(), (std::vector<std::string>{"GLOBAL1"}));  // no temporary left
  }
}

TEST_F(KeeperTest, AScreenTakesTheNextNumberFreeWhereTheFilesAreKept) {
  // SCREEN01 and SCREEN02 are taken in the store though not here yet.
  Answer([](const std::string& name) {
    // The comparison is by characters: SCREEN02.TXT sorts before SCREEN03, but SCREEN03.TXT is
    // longer than its prefix and sorts after it, so the third name is the first one kept.
    return name < "SCREEN03" ? Kept::kNameTaken : Kept::kKept;
  });
  auto write = [this](const std::string& path) {
    Put(path, "screen");
    return true;
  };
  EXPECT_EQ(SaveScreenFile(".TXT", write), "SCREEN03.TXT");
  ASSERT_EQ(handed_.size(), 3u);
  EXPECT_EQ(handed_[0].name, "SCREEN01.TXT");
  EXPECT_FALSE(handed_[0].replace);
  EXPECT_EQ(handed_[2].bytes, "screen");
  EXPECT_EQ(Names(), (std::vector<std::string>{"SCREEN03.TXT"}));

  // Unlike kNameTaken, kFailed ends the search: the result is an empty name, and no SCREEN04.TXT
  // is left behind.
  Answer([](const std::string&) { return Kept::kFailed; });
  EXPECT_EQ(SaveScreenFile(".TXT", write), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"SCREEN03.TXT"}));
}

}  // namespace
}  // namespace tarnex
