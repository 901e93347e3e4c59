// A platform that runs no other programs (the browser): the system commands say so in one
// line and wait for a key, and the directory listing shows the stored files itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "help/help_test_support.h"
#include "shell/commands.h"
#include "shell/main_loop.h"
#include "shell_fixture.h"

namespace tarnex {
namespace {

class NoProgramsBackend : public HeadlessBackend {
 public:
  std::string ProgramsUnavailable() override { return "in the browser"; }
};

class NoProgramsTest : public ::testing::Test {
 protected:
  NoProgramsBackend backend;
  Console console{backend};
  Session session;

  std::string Trimmed(int row) const {
    std::string s;
    for (int c = 1; c <= kColumns; ++c) s += static_cast<char>(console.CellCharacter(row, c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return Cp437ToUtf8(s);
  }
};

struct CommandCase {
  int selection;
  const char* message;
  int row;  // where the message stands
};

TEST_F(NoProgramsTest, EachSystemCommandSaysItIsNotAvailableAndTakesOneKey) {
  for (const CommandCase& c : {CommandCase{52, "Shell To Dos is not available in the browser.", 10},
                               CommandCase{53, "The system's version is not available in the browser.", 11},
                               CommandCase{54, "Setting the time is not available in the browser.", 11},
                               CommandCase{55, "Setting the date is not available in the browser.", 11}}) {
    SCOPED_TRACE(c.selection);
    backend.ClearLog();
    backend.Type("x");
    EXPECT_TRUE(RunSelection(session, console, c.selection));
    EXPECT_EQ(Trimmed(c.row), c.message);
    EXPECT_EQ(Trimmed(c.row + 1), "");
    EXPECT_EQ(Trimmed(c.row + 2), "Press any key to return to TARNEX...");
    EXPECT_FALSE(backend.keys_pending());  // the one key ended it, no prompt took more
    EXPECT_TRUE(backend.log().empty());    // nothing was tried
  }
}

TEST_F(NoProgramsTest, DirectoryListsTheStoredFilesWithoutRunningLs) {
  testing::ScratchDir scratch;
  std::ofstream("GLOBAL1") << "12345";
  std::ofstream("MACROF2") << "";
  std::ofstream(".SCREEN-abc123") << "half written";
  std::filesystem::create_directory("sub");
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 56));
  EXPECT_EQ(Trimmed(1), " Directory of " + console.CurrentDirectory());
  EXPECT_EQ(Trimmed(3), "GLOBAL1                    5");
  EXPECT_EQ(Trimmed(4), "MACROF2                    0");
  EXPECT_EQ(Trimmed(5), "");
  EXPECT_EQ(Trimmed(6), "2 files");
  EXPECT_EQ(Trimmed(25), "Press any key...");
  EXPECT_TRUE(backend.log().empty());
}

// A name too long for a row is cut to the room beside its size; the rows stay one a file.
TEST_F(NoProgramsTest, ALongNameIsCutToItsRow) {
  testing::ScratchDir scratch;
  const std::string long_name = std::string(98, 'A');
  const std::string longest = std::string(250, 'B');
  std::ofstream(long_name) << "123";
  std::ofstream(longest) << "4567";
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 56));
  EXPECT_EQ(Trimmed(3), std::string(67, 'A') + std::string(12, ' ') + "3");
  EXPECT_EQ(Trimmed(4), std::string(67, 'B') + std::string(12, ' ') + "4");
  EXPECT_EQ(Trimmed(5), "");
  EXPECT_EQ(Trimmed(6), "2 files");
}

}  // namespace
}  // namespace tarnex
