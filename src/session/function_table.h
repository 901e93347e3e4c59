// The function graph table: the seven texts of the set-up form, kept for the whole run. They
// are set to their defaults on every entry until the graph program has once been left with
// Esc or X.
#pragma once
#include <string>

namespace tarnex::graph {

struct FunctionTable {
  std::string functions;     // number of functions, "1".."4"
  std::string variable;      // the swept register, "1".."9"
  std::string minimum;
  std::string maximum;
  std::string x_label;
  std::string y_label;
  std::string point_factor;  // "4", "2" or "1"
  bool initialised = false;  // no more defaults
  // The plot type of the data last computed or loaded ("F" while the defaults are set).
  std::string data_type = "F";
};

}  // namespace tarnex::graph
