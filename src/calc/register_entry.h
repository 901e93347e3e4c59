// The register entry dialogue: the user picks a register on the register display with the
// arrow or digit keys, then types it in Cartesian form (left half of its row) or in polar
// form (right half), or picks a physical constant, and gives it a symbol. The calculator's
// Enter command runs it, so do its expression editor (Ctrl+Enter) and the graph programs'
// forms.
#pragma once
#include <cstdint>

#include "console/console.h"
#include "session/session.h"

namespace tarnex::calc {

// Runs the dialogue on the calculator screen in foreground / background / fill (1, 7, ▒).
// A register given a typed value gets its restore copy in Global values slot n + 10; a
// constant sets the value and its symbol only. Returns with line output on rows 20-24 and
// the message box cleared.
void EnterRegister(Console& console, Session& session, int foreground, int background,
                   uint8_t fill);

}  // namespace tarnex::calc
