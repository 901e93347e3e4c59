// PC keys from the browser's key events: the `key` value of a KeyboardEvent (the character
// in the user's keyboard layout, or a name such as "ArrowUp" or "F1") and its modifiers.
#pragma once
#include <optional>
#include <string_view>

#include "console/backend.h"

namespace tarnex {

// `modifier_bits` are those of pc_keys (Shift, Alt, Ctrl). Alt is the left Alt key only: a
// character typed with AltGr comes without Ctrl and Alt. Nothing for keys of no PC meaning
// (the modifiers alone, dead keys, characters outside code page 437).
std::optional<KeyEvent> KeyFromBrowser(std::string_view key, int modifier_bits);

}  // namespace tarnex
