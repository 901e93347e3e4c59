// Save and Load of the graph files as the graph programs run them: the prompts, the
// confirmations, and the failures reported instead of confirmed.
#include "graph/graph_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "console/number_text.h"
#include "help/help_test_support.h"
#include "shell/shell_fixture.h"
#include "support/read_only_dir.h"

namespace tarnex::graph {
namespace {

// Runs SaveGraph and LoadGraph on scripted keys, with the graph files in a scratch directory. Keys
// and screen snapshots share one queue, so the order in which a test queues them decides which
// screen a snapshot sees.
class GraphFilesTest : public ShellFixture {
 protected:
  // Binary mode keeps the CR LF endings for an exact comparison. A missing file reads as an empty
  // string.
  std::string Read(const std::string& name) {
    std::ifstream in(scratch.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // load starts.
    std::ofstream(scratch.path() / name, std::ios::binary) << bytes;
  }
  // Rows 22, 23 and 25 at the next key wait.
  void SnapMessages() {
    // Queue this after the key that picks the file and before the key that dismisses the message;
    // otherwise the rows show the prompt or an already cleared screen.
    backend.At([this] {
      row22 = Trimmed(22);
      row23 = Trimmed(23);
      row25 = Text(25);
    });
  }
  static std::string Legend(const std::string& text) {
    // KeyLegend centres the text on a row of ▒.
    int left = CentredColumn(static_cast<int>(text.size())) - 1;
    std::string shade;
    for (int i = 0; i < left; ++i) shade += "▒";
    std::string right;
    for (int i = left + static_cast<int>(text.size()); i < 80; ++i) right += "▒";
    return shade + text + right;
  }
  void Save(const PlotData& d, bool available, SweepLimits limits = {1, 100}) {
    RunsOut([&] { SaveGraph(session, console, GraphFileKind::kFunctions, d, available, limits); });
  }
  // The call must return on the keys queued before it. Pass null limits for a parameter file,
  // which holds none.
  LoadOutcome Load(GraphFileKind kind, PlotData& d, SweepLimits* limits) {
    LoadOutcome outcome = LoadOutcome::kEscaped;
    EXPECT_FALSE(RunsOut([&] { outcome = LoadGraph(session, console, kind, d, limits); }));
    return outcome;
  }

  // Y(1, i) is -i, so a point loaded into the wrong place shows at once; curve 2 is flat at 45.
  PlotData Sample() {
    PlotData d;
    d.curve_count = 2;
    d.point_step = 4;
    d.x_label = "hz";
    d.y_label = "gain";
    d.plot_type = "Bode";
    for (int i = 0; i < kPoints; ++i) {
      d.sweep[i] = static_cast<float>(i);
      d.X(1, i) = d.X(2, i) = static_cast<float>(i) / 100;
      d.Y(1, i) = -static_cast<float>(i);
      d.Y(2, i) = 45;
    }
    return d;
  }

  testing::ScratchDir scratch;
  std::string row22, row23, row25;
};

TEST_F(GraphFilesTest, SaveWritesTheFileAndConfirms) {
  PlotData d = Sample();
  std::string prompt, legend;
  // Queued before any key, so this sees the first prompt, before F9 is refused and F3 picks the
  // file.
  backend.At([&] {
    prompt = Trimmed(22);
    legend = Text(25);
  });
  backend.Type("{F9}{F3}");
  SnapMessages();
  backend.Type("x");
  EXPECT_FALSE(RunsOut([&] {
    SaveGraph(session, console, GraphFileKind::kFunctions, d, true, {1, 100});
  }));
  EXPECT_EQ(prompt, std::string(27, ' ') + " Press F1...F8 to SAVE");
  EXPECT_EQ(legend, Legend(" Press 'Esc' to escape "));
  EXPECT_EQ(row23, std::string(27, ' ') + " Saved as file: PLTFUNC3");
  EXPECT_EQ(row25, Legend(" Press any key to continue... "));
  EXPECT_EQ(LogCount("beep"), 1);  // F9
  EXPECT_EQ(Read("PLTFUNC3"), FunctionFileText(d, {1, 100}));
}

TEST_F(GraphFilesTest, SaveWithoutDataSaysSoAndWritesNothing) {
  std::string legend;
  // Without data there is no question about a file: the first key wait is already the message.
  backend.At([&] { legend = Text(25); });
  backend.Type("x");
  EXPECT_FALSE(RunsOut([&] {
    SaveGraph(session, console, GraphFileKind::kParameters, Sample(), false);
  }));
  EXPECT_EQ(legend, Legend("Data is not available to save graph...any key to continue"));
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST_F(GraphFilesTest, AFailedSaveKeepsTheOldFileAndIsNotConfirmed) {
  Write("PLTFUNC1", "old\r\n");
  {
    // The inner block ends the read-only state before the file is read back and the directory
    // counted. Some accounts, such as root, can write regardless of permissions, so the test is
    // skipped when the protection does not hold.
    ReadOnlyDirectory read_only(scratch.path().string());
    if (!read_only.Holds()) GTEST_SKIP() << "cannot make a directory read-only here";
    backend.Type("{F1}");
    SnapMessages();
    backend.Type("x");
    EXPECT_FALSE(RunsOut([&] {
      SaveGraph(session, console, GraphFileKind::kFunctions, Sample(), true, {});
    }));
  }
  EXPECT_EQ(Read("PLTFUNC1"), "old\r\n");
  EXPECT_EQ(row22.substr(29), "Permission denied");
  EXPECT_EQ(row23.substr(29), "Error  70");
  EXPECT_EQ(row25, Legend(" Press any key to continue... "));
  // F1 is a valid choice, so both beeps belong to the failure report.
  EXPECT_EQ(LogCount("beep"), 2);
  EXPECT_EQ(session.faults.code(), 0);
  // Only the old file is there: the failed save left no partial or temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
}

TEST_F(GraphFilesTest, LoadReadsTheFileAndConfirms) {
  PlotData saved = Sample();
  Write("PLTFUNC8", FunctionFileText(saved, {2, 50}));
  PlotData d;
  // A function file has no sweep name, so this must be empty after the load; a leftover would mean
  // that old and new data were mixed.
  d.sweep_name = "stale";
  SweepLimits limits;
  backend.Type("{F10}{F8}");
  SnapMessages();
  backend.Type("x");
  EXPECT_EQ(Load(GraphFileKind::kFunctions, d, &limits), LoadOutcome::kLoaded);
  EXPECT_EQ(row22, std::string(27, ' ') + " Press F1...F8 to LOAD");
  EXPECT_EQ(row23, std::string(27, ' ') + " Loaded: PLTFUNC8");
  EXPECT_EQ(d.plot_type, "Bode");
  EXPECT_EQ(d.curve_count, 2);
  EXPECT_EQ(d.Y(1, 636), -636);
  EXPECT_EQ(d.sweep_name, "");
  EXPECT_EQ(d.log_flag, 0);
  EXPECT_EQ(limits.minimum, 2);
  EXPECT_EQ(limits.maximum, 50);
}

// Saved again by an editor as "UTF-8 with BOM": the mark was read as the curve count.
TEST_F(GraphFilesTest, FilesWithAByteOrderMarkLoadAsWithout) {
  const PlotData saved = Sample();
  Write("PLTFUNC3", "\xEF\xBB\xBF" + FunctionFileText(saved, {2, 50}));
  Write("PLTPRAM3", "\xEF\xBB\xBF" + ParameterFileText(saved));
  // The same key serves both kinds, since the kind decides between PLTFUNC3 and PLTPRAM3.
  for (GraphFileKind kind : {GraphFileKind::kFunctions, GraphFileKind::kParameters}) {
    PlotData d;
    SweepLimits limits;
    backend.Type("{F3}x");
    ASSERT_EQ(Load(kind, d, kind == GraphFileKind::kFunctions ? &limits : nullptr),
              LoadOutcome::kLoaded);
    EXPECT_EQ(d.curve_count, 2);
    EXPECT_EQ(d.Y(1, 636), -636);
    EXPECT_EQ(d.Y(2, 4), 45);
    EXPECT_EQ(d.plot_type, "Bode");
  }
}

TEST_F(GraphFilesTest, MissingShortAndDamagedFilesAreReportedNotLoaded) {
  const std::string whole = ParameterFileText(Sample());
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    const char* row22;
    const char* row23;
  };
  // The cut at 2000 bytes falls among the point lines. The third file fails on its curve count of
  // 9, reported like a file that ends early, and the last on 4E+40, which single precision cannot
  // hold.
  const Case cases[] = {
      {"PLTPRAM2", "", "File not found", "Error  53"},
      {"PLTPRAM2", whole.substr(0, 2000), "Input past end", "Error  62"},
      {"PLTPRAM2", " 9             4 \r\n", "Input past end", "Error  62"},
      {"PLTPRAM2", " 1             4 \r\n 1 \r\n 4E+40 \r\n", "Overflow/Div by zero", "Error  6"},
  };
  for (const Case& c : cases) {
    // Removes the file of the previous case, and makes sure that the first case finds none.
    std::filesystem::remove(scratch.path() / c.name);
    if (!c.bytes.empty()) Write(c.name, c.bytes);
    PlotData d = Sample();
    backend.Type("{F2}");
    SnapMessages();
    backend.Type("x");
    EXPECT_EQ(Load(GraphFileKind::kParameters, d, nullptr), LoadOutcome::kFailed) << c.row23;
    // substr throws when its start is past the end, so the start is limited to the length; a row
    // that is too short then fails the comparison instead of ending the test.
    EXPECT_EQ(row22.substr(std::min<size_t>(row22.size(), 29)), c.row22);
    EXPECT_EQ(row23.substr(29), c.row23);
    EXPECT_EQ(row25, Legend(" Press any key to continue... "));
    EXPECT_EQ(d.plot_type, "Bode");  // the caller's data as it was
    EXPECT_EQ(session.faults.code(), 0);
  }
}

// What no save could have written is refused at once (a FIFO held the program in open()),
// and a file past the bound is refused for its size, not read until memory runs out.
TEST_F(GraphFilesTest, HostileFilesAreReportedNotLoaded) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* row22;
    const char* row23;
  };
  const std::string whole = FunctionFileText(Sample(), {1, 100});
  const Case cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "File not found", "Error  53"},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "File not found", "Error  53"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "File not found",
       "Error  53"},
      {"past the bound",
       [&](const fs::path& p) {
         // The file starts with a complete, valid plot followed by blanks, so its size is the only
         // reason to refuse it.
         std::ofstream(p, std::ios::binary) << whole << std::string(kMaxPlotFileBytes, ' ');
       },
       "File too large", "Error  7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all also takes a directory, and for a symbolic link it removes the link and not its
    // target.
    fs::remove_all(scratch.path() / "PLTFUNC1");
    c.make(scratch.path() / "PLTFUNC1");
    PlotData d = Sample();
    d.plot_type = "kept";
    // These limits and the "kept" type differ from the 1, 100 and "Bode" in the oversized file, so
    // a load that stored anything before failing would show.
    SweepLimits limits{3, 4};
    backend.Type("{F1}");
    SnapMessages();
    backend.Type("x");
    EXPECT_EQ(Load(GraphFileKind::kFunctions, d, &limits), LoadOutcome::kFailed);
    EXPECT_EQ(row22.substr(std::min<size_t>(row22.size(), 29)), c.row22);
    EXPECT_EQ(row23.substr(29), c.row23);
    EXPECT_EQ(d.plot_type, "kept");
    EXPECT_EQ(limits.minimum, 3);
  }
  // A real one loads.
  fs::remove_all(scratch.path() / "PLTFUNC1");
  Write("PLTFUNC1", whole);
  // A save with two curves at step 4 has 327 short lines.
  EXPECT_LT(whole.size(), 40u * 1024);
  PlotData d;
  SweepLimits limits;
  backend.Type("{F1}x");
  EXPECT_EQ(Load(GraphFileKind::kFunctions, d, &limits), LoadOutcome::kLoaded);
}

TEST_F(GraphFilesTest, EscLeavesEitherPromptWithNothingChanged) {
  PlotData d = Sample();
  // Esc is the only key queued: leaving the prompt shows no message that would wait for another.
  // The null limits are not needed, as nothing is read.
  backend.Type("{Esc}");
  EXPECT_EQ(Load(GraphFileKind::kFunctions, d, nullptr), LoadOutcome::kEscaped);
  backend.Type("{Esc}");
  EXPECT_FALSE(RunsOut([&] {
    SaveGraph(session, console, GraphFileKind::kFunctions, d, true, {});
  }));
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
  EXPECT_EQ(d.plot_type, "Bode");
}

}  // namespace
}  // namespace tarnex::graph
