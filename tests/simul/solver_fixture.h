// In-process runs of SIMUL and ROOTS with checks of the screen at chosen moments.
#pragma once
#include <functional>
#include <string>

#include "help/help_source.h"
#include "help/help_test_support.h"
#include "shell/shell_fixture.h"

namespace tarnex {

class SolverFixture : public ShellFixture {
 protected:
  using Program = void (*)(Session&, Console&, int, int, uint8_t);
  explicit SolverFixture(Program program) : program_(program) {}

  // Runs the program with the keys typed; true when it returned before they ran out.
  bool Run(const std::string& keys) {
    backend.Type(keys);
    return !RunsOut([&] { program_(session, console, 1, 7, 177); });
  }
  // Runs `check` when the program next waits after the keys typed so far; every check must run.
  void When(std::function<void()> check) {
    ++checks_set_;
    backend.At([this, check] {
      ++checks_run_;
      check();
    });
  }
  void TearDown() override { EXPECT_EQ(checks_run_, checks_set_) << "a check never ran"; }
  // Slots 1..19 hold something, to see what a program clears.
  void FillGlobal() {
    for (int k = 1; k <= 19; ++k) session.global.Set(k, {static_cast<float>(k), 1});
  }
  bool StatusShows(const std::string& text) const { return Trimmed(25).find(text) != std::string::npos; }
  // A help file in a scratch directory whose topic k reads "Text of topic k".
  void NumberedHelpTopics(testing::ScratchDir& scratch) {
    std::vector<HelpSourceTopic> topics;
    for (int k = 1; k <= 20; ++k)
      topics.push_back({"Topic " + std::to_string(k), {"Text of topic " + std::to_string(k)}});
    scratch.Put("THELP32.qkh", EncodeHelpFile(topics));
  }
  // Whether rows 2-24 show `text`.
  bool Shows(const std::string& text) const {
    for (int row = 2; row <= 24; ++row)
      if (Text(row).find(text) != std::string::npos) return true;
    return false;
  }

 private:
  Program program_;
  int checks_set_ = 0;
  int checks_run_ = 0;
};

}  // namespace tarnex
