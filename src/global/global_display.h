// The display of the Global values screen (rows 1-20), shared by its menu and file steps.
#pragma once
#include <cstdint>

#include "console/console.h"
#include "session/global_store.h"

namespace tarnex::global {

// The caller's status-line colours and fill character, handed through every step.
struct ScreenColours {
  int foreground = 1;
  int background = 7;
  uint8_t fill = 177;
};

enum class DisplayMode { kScreen, kResults };

// kScreen draws the frame, kResults writes the values and the program source line. Both set
// the text window to rows 1-25 first and leave the colours 7 on 0.
void DrawDisplay(Console& console, const GlobalStore& store, const ScreenColours& colours,
                 DisplayMode mode);

}  // namespace tarnex::global
