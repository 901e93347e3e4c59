// The one-line expression editor with the macro keys: F1..F4 insert their texts, Alt+F1..F4
// keep the current line on them, Alt+S / Alt+L save or load the text of the F key used last
// to or from its MACROFn file. F1 always ends up holding the last line accepted. The
// calculator edits its expressions with it, and the graph programs their functions.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "session/session.h"

namespace tarnex::razuz {

// End keys, also kept in session.calc.edit_end_key.
constexpr int kEndEnter = 13;
constexpr int kEndEsc = 27;
constexpr int kEndCtrlEnter = 10;

// Edits `text` (CP437) on `row` from `column`, with `prompt` just left of it. A typed
// character is taken when its upper case is in `allowed`; the line holds at most
// `max_length` characters. Colours of the field are foreground on background (a negative one
// keeps the current colours); F10 shows help topic `topic`. On Esc the text becomes the
// single character 27. Returns how editing ended (session.calc.edit_end_key), which Alt+E
// leaves as it was while making the text "edit". A file failure of Alt+S or Alt+L is
// recorded in session.faults and reported in the message box, and editing goes on. A
// field that does not fit on the row beeps and returns at once, changing nothing.
int EditExpression(Console& console, Session& session, std::string& text, const ScreenText& prompt,
                   std::string_view allowed, int max_length, int row, int column, int foreground,
                   int background, int topic);

}  // namespace tarnex::razuz
