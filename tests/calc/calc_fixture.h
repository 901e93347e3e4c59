// The calculator on the headless back end, in a scratch directory of its own (the macro
// files are written there).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "razuz/calculator_screen.h"
#include "console/text_screen.h"
#include "help/help_test_support.h"
#include "shell/shell_fixture.h"

namespace tarnex::calc {

constexpr uint8_t kFrameColours = MakeAttribute(1, 7);
constexpr uint8_t kGreyOnBlack = MakeAttribute(7, 0);
constexpr uint8_t kHotLetter = MakeAttribute(15, 0);

class CalcFixture : public ShellFixture {
 protected:
  testing::ScratchDir dir;

  // Runs the calculator with `keys` typed one at a time; true when the keys ran out first.
  bool Run(std::string_view keys) {
    backend.Type(keys);
    return RunsOut([&] { razuz::CalculatorLoop(session, console); });
  }
  // The typed value of register n, as the user would enter it in Cartesian form.
  static std::string Enter(int n, const std::string& re, const std::string& im) {
    return "e" + std::to_string(n) + "{Left}{Enter}" + re + "{Enter}" + im + "{Enter}{Enter}";
  }
  // eValuate of `expression` typed over an empty line, then Enter.
  static std::string Evaluate(const std::string& expression) {
    return "v{Ctrl+Backspace}" + expression + "{Enter}";
  }
  int Beeps() const { return LogCount("beep"); }
  // The letters of row 25 shown as hot letters (bright white on black), left to right.
  std::string HotLetters(int row) const {
    std::string letters;
    for (int c = 1; c <= 80; ++c)
      if (console.CellAttribute(row, c) == kHotLetter && console.CellCharacter(row, c) != ' ')
        letters += static_cast<char>(console.CellCharacter(row, c));
    return letters;
  }
};

}  // namespace tarnex::calc
