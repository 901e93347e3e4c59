// The name of the program on the screen, as the window's title and the page's title show it.
#include <gtest/gtest.h>

#include "backends/shared/program_title.h"
#include "shell/main_loop.h"
#include "shell_fixture.h"

namespace tarnex {
namespace {

using Names = std::vector<std::string>;

class ProgramNameTest : public ShellFixture {};

TEST_F(ProgramNameTest, EachProgramIsNamedWhileItRunsAndTheMenuAfter) {
  struct Case {
    int code;
    const char* keys;
    Names names;
  };
  for (const Case& c : {Case{1, "m", {"RAZUZ", ""}},
                        Case{11, "m", {"TEEPI", ""}},
                        Case{21, "m", {"SIMUL", ""}},
                        Case{31, "m", {"ROOTS", ""}},
                        Case{41, "{Esc}", {"Global values", ""}},
                        // RAZUZ's Global item: the calculator is named again on its return.
                        Case{1, "g{Esc}m", {"RAZUZ", "Global values", "RAZUZ", ""}},
                        // RLC, and its Main Menu, which leaves RAZUZ too.
                        Case{1, "lm", {"RAZUZ", "RLC", "RAZUZ", ""}}}) {
    HeadlessBackend fresh;
    Console screen{fresh};
    InstallHelp(screen);
    Session run;
    fresh.Type(c.keys);
    EXPECT_TRUE(RunSelection(run, screen, c.code)) << c.code;
    EXPECT_EQ(fresh.program_names(), c.names) << c.code << " " << c.keys;
    EXPECT_EQ(screen.ProgramName(), "") << c.code;
  }
}

TEST_F(ProgramNameTest, TheMenuAndHelpNameNoProgram) {
  backend.Type("c2{Esc}{Esc}");
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  EXPECT_TRUE(backend.program_names().empty());
}

TEST(ProgramTitleTest, TheSystemAndTheProgram) {
  EXPECT_EQ(ProgramTitle(""), "TARNEX 3.2");
  EXPECT_EQ(ProgramTitle("RAZUZ"), "TARNEX 3.2 - RAZUZ");
}

}  // namespace
}  // namespace tarnex
