// Calculator state that outlives one run of the calculator screen and that the register
// display reads.
#pragma once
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

  // The calculator's screen colours and fill character (▒).
  int foreground = 1;
  int background = 7;
  uint8_t fill = 177;
};

}  // namespace tarnex::calc
