// The Global values screen run headless, in a scratch directory of its own.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "global/global_screen.h"
#include "help/help_test_support.h"
#include "shell/shell_fixture.h"

namespace tarnex {

class GlobalFixture : public ShellFixture {
 protected:
  static constexpr uint8_t kFrame = 0x71;    // 1 on 7
  static constexpr uint8_t kReverse = 0x17;  // 7 on 1
  static constexpr uint8_t kCell = 0x07;     // 7 on 0
  static constexpr uint8_t kHot = 0x0F;      // 15 on 0

  // Runs the screen as the main menu calls it; true when it returned (rather than running
  // out of keys while still waiting).
  bool Run() {
    return !RunsOut([&] { GlobalValuesScreen(session, console, 1, 7, 177); });
  }
  // The screen while the program waits next, as rows of text.
  void Snap(std::string& into, int row, int column = 1, int count = 80) {
    backend.At([this, &into, row, column, count] { into = Text(row, column, count); });
  }
  void SetSlot(int k, float re, float im) { session.global.Set(k, {re, im}); }

  testing::ScratchDir scratch;
};

}  // namespace tarnex
