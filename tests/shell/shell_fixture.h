// A headless program run for the shell's session tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "help/help_viewer.h"
#include "session/session.h"

namespace tarnex {

class ShellFixture : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
  Session session;

  ShellFixture() { InstallHelp(console); }

  // Runs `body` until the keys run out; false when it returned before that.
  template <typename F>
  bool RunsOut(F body) {
    try {
      body();
    } catch (const KeysExhausted&) {
      return true;
    }
    return false;
  }

  // The characters of a row (or part of one) as UTF-8, trailing blanks kept.
  std::string Text(int row, int column = 1, int count = 80) const {
    std::string s;
    for (int c = column; c < column + count && c <= 80; ++c)
      s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  // The row as UTF-8 without its trailing blanks.
  std::string Trimmed(int row) const {
    std::string s = Text(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int LogCount(const std::string& line) const {
    return static_cast<int>(std::count(backend.log().begin(), backend.log().end(), line));
  }
  // The first log line that starts with `prefix`, or "".
  std::string LogLine(const std::string& prefix) const {
    for (const std::string& l : backend.log())
      if (l.rfind(prefix, 0) == 0) return l;
    return "";
  }
};

}  // namespace tarnex
