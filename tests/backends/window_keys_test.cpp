// The window's key events as the PC keys the program reads.
#include "backends/window/window_keys.h"

#include <gtest/gtest.h>

#include "console/key_notation.h"

namespace tarnex {
namespace {

std::string Named(const WindowKeyPress& press) {
  return press.key ? KeyName(*press.key) : "(text)";
}

TEST(WindowKeysTest, EveryKeyOfTheKeyTableArrivesWithoutAmbiguity) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    const char* name;
  };
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, "{Enter}"},
      {SDLK_RETURN, KMOD_LCTRL, "{Ctrl+Enter}"},
      {SDLK_KP_ENTER, KMOD_RCTRL, "{Ctrl+Enter}"},
      {SDLK_BACKSPACE, KMOD_NONE, "{Backspace}"},
      {SDLK_BACKSPACE, KMOD_LCTRL, "{Ctrl+Backspace}"},
      {SDLK_ESCAPE, KMOD_NONE, "{Esc}"},
      {SDLK_TAB, KMOD_NONE, "{#9}"},
      {SDLK_TAB, KMOD_LSHIFT, "{Shift+Tab}"},
      {SDLK_UP, KMOD_NONE, "{Up}"},
      {SDLK_DOWN, KMOD_NONE, "{Down}"},
      {SDLK_LEFT, KMOD_LCTRL, "{Ctrl+Left}"},
      {SDLK_RIGHT, KMOD_RCTRL, "{Ctrl+Right}"},
      {SDLK_HOME, KMOD_NONE, "{Home}"},
      {SDLK_END, KMOD_NONE, "{End}"},
      {SDLK_PAGEUP, KMOD_NONE, "{PgUp}"},
      {SDLK_PAGEDOWN, KMOD_NONE, "{PgDn}"},
      {SDLK_DELETE, KMOD_NONE, "{Del}"},
      {SDLK_INSERT, KMOD_NONE, "{Ins}"},
      {SDLK_F1, KMOD_NONE, "{F1}"},
      {SDLK_F10, KMOD_NONE, "{F10}"},
      {SDLK_F11, KMOD_NONE, "{F11}"},
      {SDLK_F12, KMOD_NONE, "{F12}"},
      {SDLK_PRINTSCREEN, KMOD_NONE, "{F12}"},
      {SDLK_F1, KMOD_LALT, "{Alt+F1}"},
      {SDLK_F4, KMOD_LALT, "{Alt+F4}"},
      {SDLK_m, KMOD_LALT, "{Alt+M}"},
      {SDLK_x, KMOD_LALT | KMOD_CAPS, "{Alt+X}"},
      {SDLK_j, KMOD_LCTRL, "{Ctrl+Enter}"},     // the second form every terminal can send
      {SDLK_u, KMOD_LCTRL, "{Ctrl+Backspace}"},
      {SDLK_c, KMOD_LCTRL, "{#3}"},
      // The keypad: navigation without Num Lock, and with Shift; Enter either way.
      {SDLK_KP_8, KMOD_NONE, "{Up}"},
      {SDLK_KP_3, KMOD_NONE, "{PgDn}"},
      {SDLK_KP_PERIOD, KMOD_NONE, "{Del}"},
      {SDLK_KP_4, KMOD_NUM | KMOD_LSHIFT, "{Left}"},
      {SDLK_KP_ENTER, KMOD_NUM, "{Enter}"},
      // Keys that are characters come from the text input, in the user's layout.
      {SDLK_a, KMOD_NONE, "(text)"},
      {SDLK_a, KMOD_LSHIFT, "(text)"},
      {SDLK_KP_8, KMOD_NUM, "(text)"},
      {SDLK_KP_PLUS, KMOD_NONE, "(text)"},
      {SDLK_e, KMOD_RALT, "(text)"},  // AltGr+E is € or é on many layouts
  };
  for (const Case& c : cases) EXPECT_EQ(Named(KeyFromPress(c.key, c.mod)), c.name) << c.name;
}

TEST(WindowKeysTest, TextOfAPressThatMadeAKeyIsNotTypedAgain) {
  EXPECT_TRUE(KeyFromPress(SDLK_m, KMOD_LALT).drop_text);   // Alt+M's "m"
  EXPECT_TRUE(KeyFromPress(SDLK_1, KMOD_LCTRL).drop_text);  // no PC key, and no "1" either
  EXPECT_FALSE(KeyFromPress(SDLK_m, KMOD_NONE).drop_text);
  EXPECT_FALSE(KeyFromPress(SDLK_q, KMOD_RALT).drop_text);  // AltGr+Q is @ in German
}

TEST(WindowKeysTest, TextBecomesCodePageCharactersAndTheRestIsDropped) {
  auto names = [](std::string_view utf8) {
    std::string out;
    for (const KeyEvent& k : KeysFromText(utf8)) out += KeyName(k);
    return out;
  };
  EXPECT_EQ(names("a1+"), "a1+");
  EXPECT_EQ(names("µΩé"), "µΩé");  // keys of other layouts that code page 437 has
  EXPECT_EQ(names("€?"), "?");     // € has no code; a typed ? stays
  EXPECT_EQ(names("{"), "{{");
  auto keys = KeysFromText("ä");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].ch, 0x84);
}

}  // namespace
}  // namespace tarnex
