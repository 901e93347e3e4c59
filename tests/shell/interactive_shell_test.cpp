/*
 * Checks how a shell is prepared so that EXIT returns to the menu, and what the menu's shell entry
 * does with it. The request tests look at the arguments and environment of a ProgramRequest and
 * then, where that shell is installed, feed it to RunWithInput, which starts the real program in a
 * bare environment and hands back its exit status. The ShellToSystemTest cases go through
 * RunSelection with code 52 instead, and read the recording back end's log, the queued program
 * results and the screen. They change SHELL for the whole process, so the fixture saves and
 * restores it.
 */
#include "shell/interactive_shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/main_loop.h"
#include "shell_fixture.h"

namespace tarnex {
namespace {

namespace fs = std::filesystem;

// A scratch directory removed at the end of the test.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer of our own; `path`
    // takes a copy of the result before that buffer goes away.
    std::string t = (fs::temp_directory_path() / "tarnex-test-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    // The error_code form reports a failed removal without throwing, which matters because an
    // exception leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name) << text;
  }
};

// Runs the request as the back end would, with HOME at `home` and `input` on standard input;
// returns the exit status and puts standard output into `output`.
int RunWithInput(const ProgramRequest& request, const std::string& home, const std::string& input,
                 std::string& output) {
  TempDir io;
  io.Write("in", input);
  // `env -i` drops the tester's own variables, so a personal ENV or ZDOTDIR cannot decide the
  // result. The extra variables must stand before the program name, or env would pass them on as
  // arguments. They go in unquoted, so their values must hold no blanks.
  std::string cmd = "env -i HOME=" + home + " PATH=/usr/bin:/bin";
  for (const std::string& e : request.extra_env) cmd += " " + e;
  for (const std::string& a : request.argv) cmd += " '" + a + "'";
  // Interactive shells write their prompts to standard error, which is dropped so that `output`
  // holds just what the startup file and the commands print.
  cmd += " <" + io.path + "/in >" + io.path + "/out 2>/dev/null";
  int status = std::system(cmd.c_str());
  std::ifstream out(io.path + "/out");
  std::stringstream text;
  text << out.rdbuf();
  output = text.str();
  // -1 lies outside the range 0 to 255 of real exit statuses, so an abnormal end cannot pass for
  // an expected number.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Installed(const std::string& path) { return fs::exists(path); }

TEST(InteractiveShellRequest, BashGetsAnRcFileWithExitAndTheUsersBashrc) {
  if (!Installed("/bin/bash")) GTEST_SKIP() << "no bash";
  TempDir setup, home;
  // Each way out has its own number. 7 can come just from this alias, since without it FOO is an
  // unknown command and bash would end with 127.
  home.Write(".bashrc", "alias FOO='exit 7'\n");
  ProgramRequest request = InteractiveShellRequest("/bin/bash", setup.path, "");
  ASSERT_EQ(request.argv.size(), 4u);
  EXPECT_EQ(request.argv[1], "--rcfile");
  EXPECT_EQ(request.argv[3], "-i");
  std::string output;
  // Status 3 shows that EXIT passes its argument on, and the missing "after" shows that the shell
  // stopped there instead of reading on to the end of its input.
  EXPECT_EQ(RunWithInput(request, home.path, "EXIT 3\necho after\n", output), 3);
  EXPECT_NE(output.find("Enter EXIT To Return To TARNEX"), std::string::npos) << output;
  EXPECT_EQ(output.find("after"), std::string::npos);
  EXPECT_EQ(RunWithInput(request, home.path, "FOO\n", output), 7);
  EXPECT_EQ(RunWithInput(request, home.path, "exit 5\n", output), 5);
}

TEST(InteractiveShellRequest, PosixShellGetsEnvAndKeepsTheUsersEnvFile) {
  if (!Installed("/bin/dash")) GTEST_SKIP() << "no dash";
  TempDir setup, home;
  home.Write("shrc", "alias FOO='exit 8'\n");
  // The third argument is the user's own ENV file. The request has to put its own file into ENV,
  // so that file must bring in the user's; status 8 from FOO below proves that it does.
  ProgramRequest request = InteractiveShellRequest("/bin/dash", setup.path, home.path + "/shrc");
  EXPECT_EQ(request.argv, (std::vector<std::string>{"/bin/dash", "-i"}));
  ASSERT_FALSE(request.extra_env.empty());
  // rfind with position 0 can match at the start alone, so this is a test for a prefix.
  EXPECT_EQ(request.extra_env[0].rfind("ENV=", 0), 0u);
  std::string output;
  EXPECT_EQ(RunWithInput(request, home.path, "EXIT 4\n", output), 4);
  EXPECT_NE(output.find("Enter EXIT To Return To TARNEX"), std::string::npos) << output;
  EXPECT_EQ(RunWithInput(request, home.path, "FOO\n", output), 8);
}

// The request is checked before the skip, because building it needs no installed zsh; what follows
// the skip runs the shell.
TEST(InteractiveShellRequest, ZshGetsItsOwnStartupDirectory) {
  TempDir setup;
  ProgramRequest request = InteractiveShellRequest("/usr/bin/zsh", setup.path, "");
  EXPECT_EQ(request.argv, std::vector<std::string>{"/usr/bin/zsh"});
  EXPECT_EQ(request.extra_env, std::vector<std::string>{"ZDOTDIR=" + setup.path});
  EXPECT_TRUE(fs::exists(setup.path + "/.zshrc"));
  if (!Installed("/usr/bin/zsh")) GTEST_SKIP() << "no zsh to run";
  TempDir home;
  home.Write(".zshrc", "alias FOO='exit 9'\n");
  std::string output;
  // Standard input is a file here, and zsh reads .zshrc just when it is interactive, so the copy
  // gets "-i". The request itself does without it.
  ProgramRequest interactive = request;
  interactive.argv.push_back("-i");
  EXPECT_EQ(RunWithInput(interactive, home.path, "EXIT 6\n", output), 6);
  EXPECT_EQ(RunWithInput(interactive, home.path, "FOO\n", output), 9);

  // A user whose .zshenv moves ZDOTDIR elsewhere still gets that directory's .zshrc.
  TempDir moved;
  moved.Write(".zshenv", "ZDOTDIR=$HOME/cfg\n");
  fs::create_directories(moved.path + "/cfg");
  std::ofstream(moved.path + "/cfg/.zshrc") << "alias BAR='exit 4'\n";
  // BAR is defined in cfg/.zshrc and nowhere else, so 4 proves that this file was read; the 2
  // below proves that EXIT still works after the move.
  EXPECT_EQ(RunWithInput(interactive, moved.path, "BAR\n", output), 4);
  EXPECT_EQ(RunWithInput(interactive, moved.path, "EXIT 2\n", output), 2);
}

// A shell of another kind gets no arguments, no variables and no files: the setup directory stays
// empty. Nothing is started, so tcsh need not be installed.
TEST(InteractiveShellRequest, OtherShellsStartAsTheyAre) {
  TempDir setup;
  ProgramRequest request = InteractiveShellRequest("/bin/tcsh", setup.path, "");
  EXPECT_EQ(request.argv, std::vector<std::string>{"/bin/tcsh"});
  EXPECT_TRUE(request.extra_env.empty());
  EXPECT_FALSE(request.capture_output);
  EXPECT_TRUE(fs::is_empty(setup.path));
}

TEST(InteractiveShellRequest, RestrictedBashGetsItsRcFileToo) {
  TempDir setup;
  ProgramRequest request = InteractiveShellRequest("/bin/rbash", setup.path, "");
  ASSERT_EQ(request.argv.size(), 4u);
  EXPECT_EQ(request.argv[1], "--rcfile");
  EXPECT_TRUE(ExitWorksIn(request));
  if (!Installed("/bin/rbash")) GTEST_SKIP() << "no rbash to run";
  TempDir home;
  std::string output;
  EXPECT_EQ(RunWithInput(request, home.path, "EXIT 3\n", output), 3);
}

TEST(InteractiveShellRequest, APrivateDirectoryWhereTheFirstPlaceFails) {
  TempDir base;
  base.Write("file", "not a directory");
  // The first four places are refused in turn: empty, relative, not there, and not a directory.
  // The fifth is taken, its trailing slash doing no harm.
  std::string dir = MakePrivateDirectory(
      {"", "relative", base.path + "/missing", base.path + "/file", base.path + "/"});
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(fs::path(dir).parent_path(), fs::path(base.path));
  // The mask keeps the nine read, write and execute bits, which must be 0700: all for the owner
  // and none for others.
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  // An empty string is the answer when no place will do.
  EXPECT_EQ(MakePrivateDirectory({base.path + "/missing"}), "");
}

class ShellToSystemTest : public ShellFixture {
 protected:
  void SetUp() override {
    const char* shell = std::getenv("SHELL");
    // Copied into a string, because a later setenv may invalidate the pointer that getenv
    // returned. `had_` tells an unset SHELL from an empty one, so that TearDown can restore
    // either.
    saved_ = shell ? shell : "";
    had_ = shell != nullptr;
  }
  void TearDown() override {
    if (had_)
      setenv("SHELL", saved_.c_str(), 1);
    else
      unsetenv("SHELL");
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(ShellToSystemTest, RunsTheUsersShellAndRemovesItsFiles) {
  setenv("SHELL", "/bin/bash", 1);
  EXPECT_TRUE(RunSelection(session, console, 52));
  EXPECT_EQ(Trimmed(1), "Enter EXIT To Return To TARNEX");
  EXPECT_EQ(console.CellAttribute(1, 1), MakeAttribute(7, 0));
  ASSERT_EQ(backend.log().size(), 1u);
  // The log line is split at blanks to get at the startup file's path, whose directory name
  // differs from run to run.
  std::istringstream words(backend.log()[0]);
  std::string run, shell, option, rc, interactive;
  words >> run >> shell >> option >> rc >> interactive;
  EXPECT_EQ(run + " " + shell + " " + option, "run /bin/bash --rcfile");
  EXPECT_EQ(interactive, "-i");
  // The file and its private directory serve just while the shell runs; both must be gone once
  // RunSelection returns.
  EXPECT_FALSE(fs::exists(rc));
  EXPECT_FALSE(fs::exists(fs::path(rc).parent_path()));
}

TEST_F(ShellToSystemTest, WithoutShellVariableTheSystemShell) {
  unsetenv("SHELL");
  EXPECT_TRUE(RunSelection(session, console, 52));
  EXPECT_EQ(backend.log(), std::vector<std::string>{"run /bin/sh -i"});
}

TEST_F(ShellToSystemTest, AShellThatCannotStartIsReported) {
  setenv("SHELL", "/nonexistent/shell", 1);
  // A status of -1 stands for a program that could not be started. The queued "x" answers the wait
  // after the message, and the check of pending keys shows that it was used up.
  backend.QueueProgramResult({-1, ""});
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 52));
  EXPECT_EQ(Trimmed(3), "The shell /nonexistent/shell could not be started.");
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(ShellToSystemTest, AMissingTmpdirStillGetsTheStartupFile) {
  setenv("SHELL", "/bin/bash", 1);
  const char* old = std::getenv("TMPDIR");
  std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent/tmp", 1);
  EXPECT_TRUE(RunSelection(session, console, 52));
  // Restored right after the call, since TMPDIR belongs to the whole process and later tests make
  // their scratch directories from it.
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  // The prefix is 23 characters long with its last blank, so the path that follows is left open.
  // No banner in the log means that no warning about EXIT was needed.
  EXPECT_EQ(LogLine("run").substr(0, 23), "run /bin/bash --rcfile ");
  EXPECT_EQ(LogCount("banner"), 0);
}

TEST_F(ShellToSystemTest, AShellWithoutExitIsToldSo) {
  setenv("SHELL", "/bin/tcsh", 1);
  EXPECT_TRUE(RunSelection(session, console, 52));
  EXPECT_EQ(LogLine("banner"),
            "banner EXIT cannot be made to work in /bin/tcsh: enter exit to return to TARNEX.\n");
}

TEST_F(ShellToSystemTest, AShellThatEndsAtOnceIsReported) {
  setenv("SHELL", "/bin/false", 1);
  // The third value is how long the program ran. A failing status counts as a failed start just
  // when that time is short: 3 is reported, 60000 below is not, and no key is queued for that
  // second run.
  backend.QueueProgramResult({1, "", 3});
  backend.Type("x");
  EXPECT_TRUE(RunSelection(session, console, 52));
  EXPECT_EQ(Trimmed(3), "The shell /bin/false ended at once (exit status 1).");
  EXPECT_EQ(Trimmed(4), "Press any key to return to TARNEX...");
  EXPECT_FALSE(backend.keys_pending());
  // One that ran for a while and ended with a failing status is not.
  backend.QueueProgramResult({1, "", 60000});
  EXPECT_TRUE(RunSelection(session, console, 52));
  EXPECT_EQ(Trimmed(3), "");
}

TEST_F(ShellToSystemTest, MenuComesBackWithDataIntact) {
  setenv("SHELL", "/bin/sh", 1);
  session.faults.Raise(53);
  backend.Type("c4x");  // blanking on
  backend.Type("d2");   // shell and back
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  // The expected text has 14 characters and 15 are compared, so a further argument after "-i"
  // would make this fail.
  EXPECT_EQ(LogLine("run").substr(0, 15), "run /bin/sh -i");
  EXPECT_TRUE(session.shell.screen_blanking);
  EXPECT_EQ(session.faults.code(), 53);
  EXPECT_EQ(console.CellAttribute(3, 5), 0x1F);  // the menu again, CALC open
}

}  // namespace
}  // namespace tarnex
