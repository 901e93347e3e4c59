// PC keys from the window's key events. Characters come from the text input, so that the
// user's keyboard layout decides them; the key events give everything else.
#pragma once
#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace tarnex {

// What a key press means on its own.
struct WindowKeyPress {
  std::optional<KeyEvent> key;  // the key, when the press alone names it
  bool drop_text = false;       // the text input that follows belongs to this press: ignore it
};

// From a key-down event: its key code and modifiers. Left Alt is Alt; right Alt is left to
// the layout (AltGr on many). The keypad's digits with Num Lock come as text.
WindowKeyPress KeyFromPress(SDL_Keycode key, uint16_t modifiers);

// The characters of a text input event (UTF-8) as keys; characters outside code page 437
// give nothing.
std::vector<KeyEvent> KeysFromText(std::string_view utf8);

}  // namespace tarnex
