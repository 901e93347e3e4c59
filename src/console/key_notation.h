// A readable notation for keys, used by scripts, tests and the key-echo program:
// plain characters stand for themselves (UTF-8, turned into CP437), "{Name}" is a named key:
// Enter Esc Backspace Tab Space Ctrl+Enter Ctrl+Backspace Up Down Left Right Home End PgUp PgDn
// Ins Del Ctrl+Left Ctrl+Right Ctrl+Home Ctrl+End Ctrl+PgUp Ctrl+PgDn Shift+Tab F1..F12
// Alt+F1..Alt+F4 Alt+A..Alt+Z, "{#n}" the character with code n, "{ext n}" the extended key
// with scan code n. "{{" is a literal "{".
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace tarnex {

// Parses a key text. Returns nothing and sets `error` when a name is unknown.
std::optional<std::vector<KeyEvent>> ParseKeys(std::string_view notation, std::string* error);

// The notation of one key ("a", "{Enter}", "{F10}", "{#200}").
std::string KeyName(const KeyEvent& key);

// The scan code of a named extended key ("Up" → 72), 0 when unknown.
int ScanCodeOf(std::string_view name);

}  // namespace tarnex
