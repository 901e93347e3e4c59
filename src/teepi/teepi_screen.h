// The TEEPI program: the tee and pi figures, the submenu, where the three impedances come
// from, the typed entry, and the list of given and transformed impedances.
#pragma once
#include <cstdint>

#include "console/console.h"
#include "session/session.h"

namespace tarnex::teepi {

// fg, bg and fill are the caller's status-line colours and fill character (1, 7, ▒), passed on
// to every status line and to the Global values screen. Returns on Esc or "Main Menu".
void RunTeepi(Session& session, Console& console, int fg, int bg, uint8_t fill);

// The two figures with the highlight selector k: 0 marks all six labels, 1..6 makes that
// label blink, anything else marks none. Sets the text window to rows 1-25 first.
void DrawDiagram(Console& console, int k);

}  // namespace tarnex::teepi
