// Text dumps of the screen, for scripts, tests and the Print Screen key.
#pragma once
#include <string>

#include "console/backend.h"
#include "console/text_screen.h"

namespace tarnex {

// The screen as 25 lines of UTF-8 text, trailing blanks kept.
std::string DumpScreenText(const TextScreen& screen);
// The text of the graphics screen as 30 lines of 80 characters, a cell without text as a blank.
std::string DumpGraphicsText(const GraphicsFrame& frame);
// The attributes as 25 lines of 80 two-digit hexadecimal bytes separated by blanks.
std::string DumpScreenAttributes(const TextScreen& screen);

}  // namespace tarnex
