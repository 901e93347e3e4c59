// Everything that lives for the whole run, owned by main and passed by reference. Each
// subsystem keeps its own record here; a test makes a fresh Session in one line.
#pragma once

#include <string>

#include "session/calc_state.h"
#include "session/register_file.h"
#include "console/faults.h"
#include "session/global_store.h"
#include "session/function_table.h"
#include "session/parameter_table.h"
#include "session/plot_data.h"
#include "session/branch_store.h"
#include "session/shell_state.h"

namespace tarnex {

struct Session {
  // The shared last-error code of every program.
  FaultTrap faults;
  // The calculator's registers, read and written by every program.
  calc::RegisterFile registers;
  calc::CalcState calc;
  // Results shared between the programs.
  global::GlobalStore global;
  // The RLC program's branches.
  rlc::BranchStore rlc;
  // The parameter graphs' table and the registers the Argand diagram shows ("135").
  graph::ParameterTable parameter_table;
  std::string argand_selection;
  // The last plot's data, drawn again by Re-plot and saved to the graph files.
  graph::PlotData plot;
  // The function graph program's set-up table.
  graph::FunctionTable function_table;
  // The shell's settings and main menu.
  ShellState shell;
  // The Global values and registers as a GLOBALn file held them at the last save or load
  // (or at the start): a page asks before it closes when they differ.
  std::string kept_values;
};

}  // namespace tarnex
