// The Print Screen key's files: SCREEN01 ... SCREEN99 in the working directory, .TXT for the
// text screen and .PNG for the graphics screen; a number is free when neither file exists.
#pragma once
#include <functional>
#include <string>

#include "console/text_screen.h"

namespace tarnex {

// The text screen as UTF-8, one line per row, trailing blanks cut.
std::string ScreenText(const TextScreen& screen);

// Has `write` fill a private new file, then gives it the first free name with `extension`
// (".TXT" or ".PNG"), so that no file is ever overwritten, no symlink is followed and no
// partial file is left. Returns the name, or "" when it could not be saved (all 99 numbers
// taken, the directory not writable, the disk full).
std::string SaveScreenFile(const char* extension,
                           const std::function<bool(const std::string& path)>& write);

}  // namespace tarnex
