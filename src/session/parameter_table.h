// The parameter graphs' set-up table: text fields kept for the whole run, set to their
// defaults on every entry until the program has once been left with Esc or X.
#pragma once
#include <array>
#include <string>

namespace tarnex::graph {

// The fields in the order the table is filled in. The parts are R, I, M or A.
enum ParameterField {
  kIndependentRegister,
  kIndependentPart,
  kMinimum,
  kMaximum,
  kPointFactor,
  kIndependentLabel,
  kPlotTypeField,
  kXRegister,
  kXPart,
  kXLabel,
  kYRegister,
  kYPart,
  kYLabel,
  kParameterLabel,
  kParameterRegister,
  kParameterPart,
  kParameterCount,
  kParameterFields,
};

inline constexpr std::array<const char*, kParameterFields> kParameterDefaults = {
    "1", "R", "-1", "1", "4", "i-label", "1", "1", "R", "x-label", "9", "R", "y-label",
    "prm", "4", "R", "1"};

struct ParameterTable {
  std::array<std::string, kParameterFields> text{};
  bool initialised = false;  // left once with Esc or X: the defaults are not set again

  const std::string& operator[](ParameterField f) const { return text[f]; }
  std::string& operator[](ParameterField f) { return text[f]; }
  void SetDefaults() {
    for (int f = 0; f < kParameterFields; ++f) text[f] = kParameterDefaults[f];
  }
};

}  // namespace tarnex::graph
