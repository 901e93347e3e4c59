// The help viewer: a framed window over the current screen showing the index of topic titles
// or one topic's text, read from the help files each time it opens.
#pragma once

#include "console/console.h"

namespace tarnex {

// Window description; every caller uses the standard window (rows 2-24, border "╒═╕│╘╛").
struct HelpWindow {
  int top = 2;
  int left = 1;
  int width = 80;
  int height = 23;
  int style = 3;
};

// Help topics of THELP32.qkh; topic 0 (or one above the topic count) opens the index.
void ShowHelp(Console& console, int topic, const HelpWindow& window = HelpWindow{});
// General information of Tinfo.qkh.
void ShowInfo(Console& console, int topic, const HelpWindow& window = HelpWindow{});

}  // namespace tarnex
