// The PC keyboard: the key codes a PC reports for named keys, characters and their
// modifiers. Every back end names its keys through this one table.
#pragma once
#include <optional>

#include "console/backend.h"

namespace tarnex {

// What every back end needs to name a key the PC way: the modifier bits (as terminals encode
// them, parameter value minus 1) and the keys whose scan code depends on the modifier.
namespace pc_keys {
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
// Function key n is kF1 + n - 1 (F1 to F12).
enum Named : int { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
}  // namespace pc_keys

// The PC key for a named key with modifiers; nothing where the PC has no such key.
std::optional<KeyEvent> PcKey(pc_keys::Named key, int modifier_bits);
// The PC key for a key given by its Unicode code point (13 Enter, 8 Backspace, 9 Tab, 27 Esc,
// letters, other characters) with modifiers: Ctrl+Enter is 10, Ctrl+Backspace 127, Alt+letter
// its extended code, Ctrl+letter its control code (Ctrl+U the second Ctrl+Backspace).
std::optional<KeyEvent> PcCodePointKey(int code_point, int modifier_bits);

// The Alt+letter key whose 8-bit "meta" form is this character: a terminal that sets the
// eighth bit for Alt (xterm's default, whose meta mode request a multiplexer in between
// never passes on) sends Alt+S as U+00F3 "ó", Alt+L as "ì", Alt+E as "å". Nothing for
// other characters. Only a screen where such characters are never typed as themselves
// should take them so.
std::optional<KeyEvent> AltKeyOfMetaCharacter(char32_t code_point);

// The extended key Alt+letter (either case); nothing for other characters.
std::optional<KeyEvent> AltLetterKey(int letter);

}  // namespace tarnex
