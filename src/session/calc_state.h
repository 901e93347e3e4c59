// Calculator state that outlives one run of the calculator screen and that the register
// display reads.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tarnex::calc {

struct CalcState {
  // Set only for the register redraw that follows an evaluation: it adds the summary line.
  bool summary = false;
  // The last accepted expression, upper case, CP437, as typed (before tokenising).
  std::string expression;
  // The register that received the last result, as text ("9").
  std::string result_register_text;
  // The expressions kept on F1..F4 (index 0 = F1), CP437.
  std::array<std::string, 4> macros{};
  // How the expression editor was last left: 13 Enter, 27 Esc, 10 Ctrl+Enter (0 before the
  // first edit). Alt+E leaves it as it was.
  int edit_end_key = 0;

  // Set by RLC: 1..3 = branch n to register n, 4 = branches 1..3 to registers 1..3, 0 = none.
  int transfer_request = 0;
  // Set to 1 by RLC's Main Menu: the calculator then returns to the main menu too.
  int leave_request = 0;

  // The calculator's screen colours and fill character (▒).
  int foreground = 1;
  int background = 7;
  uint8_t fill = 177;
};

}  // namespace tarnex::calc
