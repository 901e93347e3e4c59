// Help files for tests: a scratch directory that is the current one while a test runs, and
// the fixture sources beside this header.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_source.h"

namespace tarnex::testing {

inline std::filesystem::path FixtureDir(const std::string& name) {
  return std::filesystem::path(TARNEX_SOURCE_DIR) / "tests" / "help" / "fixtures" / name;
}

inline std::filesystem::path RepositoryDir() {
  return std::filesystem::path(TARNEX_SOURCE_DIR);
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> CompileFixture(const std::string& name) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(CompileHelpSources(FixtureDir(name).string(), image, error)) << error;
  return image;
}

// A fresh directory, made the current one; the previous one comes back afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tarnex-help-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteBytes(path_ / name, bytes);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace tarnex::testing
