// The help viewer: a framed window over the current screen showing the index of topic titles
// or one topic's text, read from the help files each time it opens.
#pragma once

#include <string>

#include "console/console.h"
#include "help/help_file.h"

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
// A help file that cannot be read shows "Unable to read help file." until a key is pressed
// and returns with the caller's screen as it was.
void ShowHelp(Console& console, int topic, const HelpWindow& window = HelpWindow{});
// Makes F10 in the console's fields open ShowHelp on the field's topic.
void InstallHelp(Console& console);
// General information of Tinfo.qkh.
void ShowInfo(Console& console, int topic, const HelpWindow& window = HelpWindow{});

// Everything the viewer holds while its window is open.
struct HelpViewerState {
  HelpIndex index;
  HelpTopic topic;
  HelpWindow window;
  std::string page_title;   // CP437
  std::string index_title;  // CP437

  // Layout, from the window and the longest title.
  int text_top = 0;
  int text_bottom = 0;
  int text_left = 0;
  int text_width = 0;
  int clip_right = 0;  // last column inside the border
  int index_margin = 0;
  int bar_row = 0;

  bool open = false;
  int cursor_row = 1;
  int cursor_column = 1;

  int selected = 1;
  int first_entry = 1;
  int last_entry = 0;

  int first_line = 1;
  int last_line = 0;
  int line_count = 0;
};

// The help file `base_name` + ".qkh": the current directory first, then the back end's data
// directories. False when none of them holds a readable one.
bool OpenHelpFile(Console& console, const std::string& base_name, HelpIndex& index);

// Sets the window (raised to the least size) and the layout derived from it and the titles.
void LayOutHelpWindow(HelpViewerState& state, const HelpWindow& window);

// Runs the viewer on an opened index: returns -1 after closing the window, or 0 when a topic
// cannot be loaded (the window may then still be open; topic 26 closes it).
int HelpViewer(Console& console, HelpViewerState& state, int topic);

}  // namespace tarnex
