// The Save, Load and Print steps of the Global values menu.
#pragma once

#include "console/console.h"
#include "global/global_display.h"
#include "session/session.h"

namespace tarnex::global {

// Both return to the menu. A failure is reported in the message rows and changes nothing.
void SaveSnapshot(Session& session, Console& console, const ScreenColours& colours);
void LoadSnapshot(Session& session, Console& console, const ScreenColours& colours);

// Prints the report. False when the printer failed: the message has been shown and
// acknowledged, and the screen is to return to its caller.
bool PrintReport(Session& session, Console& console, const ScreenColours& colours);

}  // namespace tarnex::global
