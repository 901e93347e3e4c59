// The one-line field editor behind every form: a label, the field, the usual editing keys,
// an allowed character set, F10 help and the way the field was left.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"

namespace tarnex {

// How the field was left. The value also carries the exit code (character 27 for Esc,
// 72 for Up, 80 for Down, "h" "c" "e" "m" "u" "p" "k" for a constant key), but a typed "H"
// left with Enter looks like Up there, so forms decide by this instead.
enum class FieldExit { kEnter, kEsc, kUp, kDown, kConstant, kDidNotFit };

// value: the initial text (CP437) and, on return, the edited text or the exit code.
// label: written so that it ends just left of `column` (a literal is UTF-8, a std::string CP437).
// allowed: the characters that may be typed, compared in upper case; "All" allows 32-254.
// foreground/background: colours of label and field; a negative one keeps the current colours.
// topic: the help topic of F10, which also decides whether Up and Down leave the field.
// mode: "const" makes the capitals H C E M U P K constant keys.
FieldExit EditField(Console& console, std::string& value, const Item& label,
                    std::string_view allowed, int max_length, int row, int column, int foreground,
                    int background, int topic, std::string_view mode);

}  // namespace tarnex
