#include "backends/shared/child_process.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "backends/shared/exit_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tarnex {
namespace {

ProgramRequest Shell(const std::string& script) {
  ProgramRequest r;
  r.argv = {"sh", "-c", script};
  r.capture_output = true;
  return r;
}

TEST(ChildProcessTest, ReportsExitStatusAndCapturesBothOutputs) {
  ChildRun run = RunChild(Shell("echo out; echo err >&2; exit 3"));
  EXPECT_EQ(run.status, 3);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.output, "out\nerr\n");
}

TEST(ChildProcessTest, ArgumentsAreNeverReadByAShell) {
  ProgramRequest r;
  r.argv = {"printf", "%s|", "a b", "$HOME", "; exit 4"};
  r.capture_output = true;
  ChildRun run = RunChild(r);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "a b|$HOME|; exit 4|");
}

TEST(ChildProcessTest, ExtraEnvironmentReplacesAndAdds) {
  setenv("TARNEX_CHILD_TEST_OLD", "old", 1);
  ProgramRequest r = Shell("printf '%s,%s' \"$TARNEX_CHILD_TEST_OLD\" \"$TARNEX_CHILD_TEST_NEW\"");
  r.extra_env = {"TARNEX_CHILD_TEST_OLD=replaced", "TARNEX_CHILD_TEST_NEW=added"};
  EXPECT_EQ(RunChild(r).output, "replaced,added");
  unsetenv("TARNEX_CHILD_TEST_OLD");
}

TEST(ChildProcessTest, FedInputLargerThanAPipeComesBackWhole) {
  // Both directions at once: a child echoing a megabyte deadlocks a naive parent.
  ProgramRequest r;
  r.argv = {"cat"};
  r.capture_output = true;
  r.feed_input = true;
  for (int i = 0; r.standard_input.size() < (1u << 20); ++i)
    r.standard_input += "line " + std::to_string(i) + "\n";
  ChildRun run = RunChild(r);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.size(), r.standard_input.size());
  EXPECT_TRUE(run.output == r.standard_input);
}

TEST(ChildProcessTest, CapturedChildReadsAnEmptyInput) {
  ChildRun run = RunChild(Shell("wc -c"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find_first_not_of(" \n0"), std::string::npos) << run.output;
}

TEST(ChildProcessTest, MissingProgramCannotStart) {
  ProgramRequest r;
  r.argv = {"tarnex-no-such-program-anywhere"};
  EXPECT_EQ(RunChild(r).status, -1);
  r.argv = {};
  EXPECT_EQ(RunChild(r).status, -1);
}

TEST(ChildProcessTest, KilledChildReportsTheSignal) {
  EXPECT_EQ(RunChild(Shell("kill -TERM $$")).status, 128 + SIGTERM);
}

TEST(ChildProcessTest, AChildThatStopsIsContinuedNotWaitedForForGood) {
  // A shell's "suspend" stops it; nobody else could continue it.
  EXPECT_EQ(RunChild(Shell("kill -STOP $$; exit 3")).status, 3);
  ProgramRequest on_the_terminal = Shell("kill -STOP $$; exit 4");
  on_the_terminal.capture_output = false;
  EXPECT_EQ(RunChild(on_the_terminal).status, 4);
}

TEST(ChildProcessTest, CleanUpHangsUpTheRunningChildAndRemovesItsDirectory) {
  char dir[] = "/tmp/tarnex-cleanup-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::ofstream(std::string(dir) + "/bashrc") << "x";
  std::ofstream(std::string(dir) + "/.zshrc") << "y";
  pid_t child = fork();
  if (child == 0) {
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  kill(child, SIGSTOP);  // stopped, it takes the hang-up only once continued
  SetRunningChild(child);
  SetTemporaryDirectory(dir);
  CleanUpForExit();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  EXPECT_FALSE(std::filesystem::exists(dir));
  CleanUpForExit();  // nothing left to do, and nothing done twice
}

TEST(ChildProcessTest, TheTemporaryDirectoryGoesWhenTheChildEnds) {
  char dir[] = "/tmp/tarnex-cleanup-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::ofstream(std::string(dir) + "/shrc") << "x";
  ProgramRequest r = Shell("test -f \"$0/shrc\"");
  r.argv.push_back(dir);
  r.temporary_directory = dir;
  EXPECT_EQ(RunChild(r).status, 0);  // there while it ran
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(ChildProcessTest, TimeLimitKillsTheWholeProcessGroup) {
  // The grandchild keeps the output pipe open; it must die with the group.
  ChildRun run = RunChild(Shell("sleep 30 & echo $!; wait"), 300);
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.status, 128 + SIGKILL);
  int grandchild = std::atoi(run.output.c_str());
  ASSERT_GT(grandchild, 0) << run.output;
  auto alive = [&] {
    std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
    std::string pid, name, state;
    return stat >> pid >> name >> state && state != "Z";
  };
  for (int i = 0; i < 100 && alive(); ++i) usleep(10000);
  EXPECT_FALSE(alive());
}

bool Alive(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, name, state;
  return stat >> id >> name >> state && state != "Z";
}

// The program killed while printing: what the spooler started is hung up with it, and what
// ignores the hang-up is killed after the grace time. Before, only the spooler itself got
// the hang-up, and its children ran on.
TEST(ChildProcessTest, AHangUpWhilePrintingReachesWhatTheSpoolerStarted) {
  struct Case {
    const char* what;
    const char* spooler;  // writes the pid of its child to $1
  };
  for (const Case& c : {Case{"hung up", "sleep 30 & echo $! >\"$1\"; wait"},
                        Case{"ignores the hang-up", "trap '' HUP; sleep 30 & echo $! >\"$1\"; wait"}}) {
    SCOPED_TRACE(c.what);
    char dir[] = "/tmp/tarnex-spooler-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string pid_file = std::string(dir) + "/child";
    pid_t program = fork();
    if (program == 0) {
      // What the terminal back end's handler of a deadly signal does first.
      signal(SIGTERM, [](int) {
        CleanUpForExit();
        _exit(128 + SIGTERM);
      });
      SpoolText("report\n", {"sh", "-c", c.spooler, "sh", pid_file}, 60000);
      _exit(0);
    }
    int child = 0;
    for (int i = 0; i < 500 && child == 0; ++i, usleep(10000)) {
      std::ifstream in(pid_file);
      in >> child;
    }
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Alive(child));
    kill(program, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    for (int i = 0; i < 500 && Alive(child); ++i) usleep(10000);
    EXPECT_FALSE(Alive(child));
    if (Alive(child)) kill(child, SIGKILL);
    std::filesystem::remove_all(dir);
  }
}

TEST(ChildProcessTest, ParentSurvivesAChildThatStopsReading) {
  // A child that exits without reading makes the parent's writes fail with a broken pipe.
  ProgramRequest r = Shell("exit 0");
  r.feed_input = true;
  r.standard_input.assign(1 << 20, 'x');
  EXPECT_EQ(RunChild(r).status, 0);
}

TEST(ChildProcessTest, SpoolerOutcomesBecomePrinterFailures) {
  struct Case {
    std::vector<std::string> spooler;
    int failure;
  };
  const Case cases[] = {
      {{"cat"}, 0},          {{"sh", "-c", "cat >/dev/null; echo request id is lp-1"}, 0},
      {{"false"}, 25},       {{"tarnex-no-such-spooler"}, 25},
      {{"sleep", "30"}, 24}, {{"sh", "-c", "exec sleep 30"}, 24},  // never reads the job
  };
  std::string job(200000, 'p');  // more than a pipe holds
  for (const Case& c : cases) EXPECT_EQ(SpoolText(job, c.spooler, 300), c.failure) << c.spooler[0];
}

TEST(ChildProcessTest, SpoolerStatusAsksTheCheckWhenThereIsOne) {
  struct Case {
    std::vector<std::string> spooler, check;
    int failure;
  };
  const Case cases[] = {
      {{"cat"}, {}, 0},
      {{"tarnex-no-such-spooler"}, {}, 25},
      {{"tarnex-no-such-spooler"}, {"true"}, 25},
      {{"cat"}, {"true"}, 0},
      {{"cat"}, {"false"}, 25},                // the scheduler is not running
      {{"cat"}, {"tarnex-no-such-check"}, 0},  // nothing to ask: the spooler decides later
      {{"cat"}, {"sleep", "30"}, 24},
      {{"/bin/sh"}, {}, 0},
      {{"/etc/passwd"}, {}, 25},  // there, but no program
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpoolerStatus(c.spooler, c.check, 300), c.failure)
        << c.spooler[0] << " / " << (c.check.empty() ? "-" : c.check[0]);
}

TEST(ChildProcessTest, DataDirectoriesAreBesideTheProgramAndUnderShare) {
  auto dirs = DataDirectoriesBeside("/opt/tarnex/bin/tarnex");
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], "/opt/tarnex/bin");
  EXPECT_EQ(dirs[1], "/opt/tarnex/share/tarnex");
  EXPECT_TRUE(DataDirectoriesBeside("").empty());
}

}  // namespace
}  // namespace tarnex
