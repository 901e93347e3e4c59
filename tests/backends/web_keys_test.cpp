// The browser's key events as PC keys: names, modifiers, layout characters and what has no
// PC meaning.
#include "backends/web/web_keys.h"

#include <gtest/gtest.h>

#include "console/pc_keys.h"

namespace tarnex {
namespace {

using namespace pc_keys;

// An empty `want` means that the browser's event must yield no key at all, not a key with zero
// codes.
struct BrowserCase {
  const char* key;
  int bits;
  std::optional<KeyEvent> want;
};

constexpr KeyEvent Ch(int c) { return KeyEvent{static_cast<uint8_t>(c), 0}; }
// An extended key has character 0 and is told apart by its second byte alone, whereas `Ch` leaves
// that second byte 0.
constexpr KeyEvent Ext(int s) { return KeyEvent{0, static_cast<uint8_t>(s)}; }

TEST(WebKeys, BrowserKeyValuesBecomeThePcKeys) {
  // Several events share one key: Ctrl+J equals Ctrl+Enter (10), Ctrl+U equals Ctrl+Backspace
  // (127, not the control code 21), and PrintScreen equals F12. Alt with a letter ignores Shift,
  // so "s" and "S" both give 31. Characters arrive as code page 437, where é is 0x82 and € has no
  // code. "ArrowUpX" makes sure that names are compared whole, not by their beginning.
  const BrowserCase cases[] = {
      {"ArrowUp", 0, Ext(72)},         {"ArrowLeft", kCtrl, Ext(115)},
      {"PageDown", 0, Ext(81)},        {"Delete", 0, Ext(83)},
      {"Home", kCtrl, Ext(119)},       {"F1", 0, Ext(59)},
      {"F10", 0, Ext(68)},             {"F12", 0, Ext(134)},
      {"F1", kAlt, Ext(104)},          {"F13", 0, std::nullopt},
      {"PrintScreen", 0, Ext(134)},    {"Enter", 0, Ch(13)},
      {"Enter", kCtrl, Ch(10)},        {"Backspace", 0, Ch(8)},
      {"Backspace", kCtrl, Ch(127)},   {"Tab", kShift, Ext(15)},
      {"Escape", 0, Ch(27)},           {"a", 0, Ch('a')},
      {"A", kShift, Ch('A')},          {"s", kAlt, Ext(31)},
      {"S", kAlt | kShift, Ext(31)},   {"u", kCtrl, Ch(127)},
      {"j", kCtrl, Ch(10)},            {"*", kShift, Ch('*')},
      {"é", 0, Ch(0x82)},              {"µ", 0, Ch(0xE6)},
      {"€", 0, std::nullopt},          {"?", kShift, Ch('?')},
      {"1", kAlt, std::nullopt},       {"Shift", kShift, std::nullopt},
      {"Dead", 0, std::nullopt},       {"Unidentified", 0, std::nullopt},
      {"", 0, std::nullopt},           {"ArrowUpX", 0, std::nullopt},
  };
  for (const BrowserCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " bits " + std::to_string(c.bits));
    EXPECT_EQ(KeyFromBrowser(c.key, c.bits), c.want);
  }
}

}  // namespace
}  // namespace tarnex
