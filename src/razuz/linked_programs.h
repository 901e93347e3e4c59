// The programs the calculator starts and regains control from: RLC and the graphs. Each
// call returns when its program is left.
#pragma once
#include <array>
#include <string>

#include "session/register_file.h"
#include "console/console.h"
#include "session/session.h"

namespace tarnex::razuz {

enum class GraphKind { kFunctions, kBode, kNyquist, kParametric };

// RLC. It may set session.calc.transfer_request and leave_request for the calculator.
void StartRlc(Session& session, Console& console);

// Function, Bode, Nyquist or parametric graphs of `count` functions (texts as typed on F1..F4).
// They write their variable register into the Register file and evaluate into `result`.
void StartFunctionGraphs(Session& session, Console& console, GraphKind kind,
                         const std::array<std::string, 4>& functions, int count, calc::Complex& result);

// Parameter graphs of one function.
void StartParameterGraphs(Session& session, Console& console, const std::string& function,
                          calc::Complex& result);

// The Argand diagram of the registers.
void StartArgandDiagram(Session& session, Console& console);

}  // namespace tarnex::razuz
