// The folders of src/ are layers: a file includes only its own folder and the folders its
// folder stands on. README's layout section lists the same layers in words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder and the folders below it that it may include. A back end is a folder of its
// own; the programs that others start (Global values, SIMUL's solver dialogue) sit under
// the programs that start them.
const std::map<std::string, std::set<std::string>>& Layers() {
  static const std::set<std::string> ground = {"console"};
  static const std::set<std::string> core = {"console", "session", "calc", "help"};
  static const std::map<std::string, std::set<std::string>> layers = [] {
    std::map<std::string, std::set<std::string>> l;
    l["console"] = {};
    l["backends/shared"] = ground;
    for (const char* b : {"backends/terminal", "backends/window", "backends/headless",
                          "backends/web"})
      l[b] = {"console", "backends/shared"};
    l["session"] = ground;
    l["calc"] = {"console", "session"};
    l["help"] = ground;
    l["global"] = core;
    l["graph"] = core;
    l["simul"] = core;
    l["simul"].insert("global");
    for (const char* p : {"rlc", "teepi", "roots"}) {
      l[p] = core;
      l[p].insert("global");
    }
    l["roots"].insert("simul");
    l["razuz"] = core;
    l["razuz"].insert({"global", "graph", "rlc"});
    // Problem sets check their files with the programs' own readers.
    l["problem_set"] = core;
    l["problem_set"].insert({"global", "graph", "razuz"});
    l["shell"] = core;
    l["shell"].insert({"global", "graph", "rlc", "teepi", "simul", "roots", "razuz"});
    l["app"] = {};
    for (const auto& [folder, below] : l)
      if (folder != "app") l["app"].insert(folder);
    return l;
  }();
  return layers;
}

// The layer of a path under src/: its first folder, or backends/NAME for a back end.
std::string LayerOf(const std::string& path) {
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  if (first != "backends" || slash == std::string::npos) return first;
  return path.substr(0, path.find('/', slash + 1));
}

struct SourceFile {
  std::string path;  // relative to src/
  std::vector<std::string> includes;
};

// "path:line: from -> included" for every include that runs against the layers.
std::vector<std::string> Violations(const std::vector<SourceFile>& files) {
  std::vector<std::string> found;
  for (const SourceFile& file : files) {
    const std::string from = LayerOf(file.path);
    auto layer = Layers().find(from);
    if (layer == Layers().end()) {
      found.push_back(file.path + ": folder " + from + " has no layer");
      continue;
    }
    for (const std::string& include : file.includes) {
      const std::string to = LayerOf(include);
      if (to != from && !layer->second.count(to))
        found.push_back(file.path + ": " + from + " -> " + include);
    }
  }
  return found;
}

std::vector<SourceFile> ReadSources(const fs::path& src) {
  static const std::regex include_line(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    SourceFile file{fs::relative(entry.path(), src).generic_string(), {}};
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, include_line)) file.includes.push_back(m[1]);
    files.push_back(std::move(file));
  }
  return files;
}

TEST(Layering, NoIncludeInSrcRunsUpward) {
  const fs::path src = fs::path(TARNEX_SOURCE_DIR) / "src";
  const auto files = ReadSources(src);
  ASSERT_GT(files.size(), 100u) << "the sources were not found under " << src;
  std::string report;
  for (const std::string& v : Violations(files)) report += v + "\n";
  EXPECT_EQ(report, "");
}

TEST(Layering, CatchesAnUpwardIncludeAndAFolderWithoutLayer) {
  const std::vector<SourceFile> files = {
      {"console/field_editor.cpp", {"console/field_editor.h", "help/help_viewer.h"}},
      {"calc/evaluator.cpp", {"session/register_file.h", "razuz/calculator_screen.h"}},
      {"backends/window/window.cpp", {"backends/terminal/key_decoder.h"}},
      {"graph/plot_frame.cpp", {"backends/shared/frame_scale.h"}},
      {"widgets/box.cpp", {"console/console.h"}},
      {"razuz/calculator_screen.cpp", {"graph/function_graphs.h", "global/global_screen.h"}},
  };
  EXPECT_EQ(Violations(files),
            (std::vector<std::string>{
                "console/field_editor.cpp: console -> help/help_viewer.h",
                "calc/evaluator.cpp: calc -> razuz/calculator_screen.h",
                "backends/window/window.cpp: backends/window -> backends/terminal/key_decoder.h",
                "graph/plot_frame.cpp: graph -> backends/shared/frame_scale.h",
                "widgets/box.cpp: folder widgets has no layer",
            }));
}

// Allowed includes that ran both ways, directly or round a loop, would be a folder cycle.
TEST(Layering, TheLayersHaveNoCycle) {
  std::map<std::string, int> state;  // 1 on the current path, 2 done
  std::function<bool(const std::string&)> acyclic = [&](const std::string& folder) {
    if (state[folder] == 1) return false;
    if (state[folder] == 2) return true;
    state[folder] = 1;
    auto it = Layers().find(folder);
    EXPECT_NE(it, Layers().end()) << folder << " is named below a layer but has none";
    if (it != Layers().end())
      for (const std::string& below : it->second)
        if (!acyclic(below)) return false;
    state[folder] = 2;
    return true;
  };
  for (const auto& [folder, below] : Layers()) EXPECT_TRUE(acyclic(folder)) << folder;
}

}  // namespace
