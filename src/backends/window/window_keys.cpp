/*
 * Turns SDL key presses and text input into the PC key codes the console works with. KeyFromPress
 * tries the navigation and function keys first, then keys with a fixed code, then Ctrl and Alt
 * combinations. A press that none of these names is left to the text event, whose characters
 * KeysFromText turns into CP437 codes. The drop_text flag joins the two paths: the caller must
 * ignore the text of such a press, or a key would be entered twice.
 */
#include "backends/window/window_keys.h"

#include "console/pc_keys.h"
#include "console/cp437.h"

namespace tarnex {
namespace {

using namespace pc_keys;

int ModifierBits(uint16_t m) {
  return ((m & KMOD_SHIFT) ? kShift : 0) | ((m & KMOD_CTRL) ? kCtrl : 0) |
         ((m & KMOD_LALT) ? kAlt : 0);
}

// The keypad's keys as the navigation keys they are without Num Lock.
std::optional<Named> KeypadNavigation(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8: return kUp;
    case SDLK_KP_2: return kDown;
    case SDLK_KP_4: return kLeft;
    case SDLK_KP_6: return kRight;
    case SDLK_KP_7: return kHome;
    case SDLK_KP_1: return kEnd;
    case SDLK_KP_9: return kPgUp;
    case SDLK_KP_3: return kPgDn;
    case SDLK_KP_0: return kIns;
    case SDLK_KP_PERIOD: return kDel;
    default: return std::nullopt;
  }
}

std::optional<Named> Navigation(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return kUp;
    case SDLK_DOWN: return kDown;
    case SDLK_LEFT: return kLeft;
    case SDLK_RIGHT: return kRight;
    case SDLK_HOME: return kHome;
    case SDLK_END: return kEnd;
    case SDLK_PAGEUP: return kPgUp;
    case SDLK_PAGEDOWN: return kPgDn;
    case SDLK_INSERT: return kIns;
    case SDLK_DELETE: return kDel;
    default: break;
  }
  // SDL numbers F1 to F12 in a row, so the distance from F1 carries over: SDLK_F3 gives kF1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Named>(kF1 + (key - SDLK_F1));
  return std::nullopt;
}

}  // namespace

WindowKeyPress KeyFromPress(SDL_Keycode key, uint16_t modifiers) {
  const int bits = ModifierBits(modifiers);
  WindowKeyPress press;
  // Ctrl and Alt make a key of their own or none: their text is not typed.
  press.drop_text = (bits & (kCtrl | kAlt)) != 0;
  auto named = Navigation(key);
  // Shift turns the keypad to navigation even with Num Lock on, and stays in `bits`: keypad 8 is
  // then Up with Shift.
  if (!named && (!(modifiers & KMOD_NUM) || (modifiers & KMOD_SHIFT))) named = KeypadNavigation(key);
  if (named) {
    press.key = PcKey(*named, bits);
  } else if (key == SDLK_PRINTSCREEN) {
    // The same Named value as F12 above, but with the modifiers dropped.
    press.key = PcKey(static_cast<Named>(kF1 + 11), 0);  // the platform's Print Screen
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    // The keypad's Enter has an SDL code of its own, so 13 is written out for both.
    press.key = PcCodePointKey(13, bits);
  } else if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_ESCAPE) {
    // SDL's codes for these three are their ASCII codes 8, 9 and 27.
    press.key = PcCodePointKey(static_cast<int>(key), bits);
  } else if ((bits & (kCtrl | kAlt)) && key >= SDLK_a && key <= SDLK_z) {
    press.key = PcCodePointKey(static_cast<int>(key), bits);
  } else if ((bits & kCtrl) && (key == SDLK_LEFTBRACKET || key == SDLK_BACKSLASH ||
                                key == SDLK_RIGHTBRACKET)) {
    press.key = PcCodePointKey(static_cast<int>(key), bits);
  }
  if (press.key) press.drop_text = true;
  return press;
}

std::vector<KeyEvent> KeysFromText(std::string_view utf8) {
  std::vector<KeyEvent> keys;
  size_t i = 0;
  while (i < utf8.size()) {
    // One character at a time, so that one without a CP437 code is told from a typed "?".
    size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    std::string_view one = utf8.substr(i, end - i);
    i = end;
    std::string code = Cp437(one);
    if (code.size() != 1 || (code[0] == '?' && one != "?")) continue;
    auto ch = static_cast<uint8_t>(code[0]);
    // Control codes are not taken from text; Enter, Tab, Backspace and Escape come from
    // KeyFromPress.
    if (ch < 32 || ch == 127) continue;
    keys.push_back(KeyEvent{ch, 0});
  }
  return keys;
}

}  // namespace tarnex
