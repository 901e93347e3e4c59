/*
 * Turns a browser key value and its modifier bits into a PC key, or into nothing. Names are tried
 * first, and what is left must be a single character. With Ctrl or Alt held that character goes on
 * as a code with its modifiers; otherwise it is mapped to code page 437.
 */
#include "backends/web/web_keys.h"

#include <cctype>
#include <utility>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace tarnex {
namespace {

using namespace pc_keys;

std::optional<Named> NamedKey(std::string_view key) {
  static constexpr std::pair<std::string_view, Named> kNames[] = {
      {"ArrowUp", kUp},    {"ArrowDown", kDown}, {"ArrowLeft", kLeft},   {"ArrowRight", kRight},
      {"Home", kHome},     {"End", kEnd},        {"PageUp", kPgUp},      {"PageDown", kPgDn},
      {"Insert", kIns},    {"Delete", kDel}};
  for (const auto& [name, named] : kNames)
    if (key == name) return named;
  // The length test leaves a plain "F" to be read as a letter. "F5" gives n = 5 and kF1 + 4, so
  // the function keys must be numbered in sequence.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Named>(kF1 + n - 1);
  }
  return std::nullopt;
}

// The one character of a UTF-8 key value, or 0 when it is more (a name) or none.
char32_t OneCharacter(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = static_cast<unsigned char>(s[0]);
  const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (s.size() != length) return 0;
  if (length == 1) return b;
  // The mask keeps the first byte's payload bits: for C3 A9, C3 & 1F is 3, and the loop makes (3
  // << 6) | 29 = E9 (hex).
  char32_t c = b & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

}  // namespace

std::optional<KeyEvent> KeyFromBrowser(std::string_view key, int bits) {
  if (auto named = NamedKey(key)) return PcKey(*named, bits);
  if (key == "PrintScreen") return PcKey(static_cast<Named>(kF1 + 11), 0);  // as F12
  if (key == "Enter") return PcCodePointKey(13, bits);
  if (key == "Backspace") return PcCodePointKey(8, bits);
  if (key == "Tab") return PcCodePointKey(9, bits);
  if (key == "Escape") return PcCodePointKey(27, bits);
  const char32_t ch = OneCharacter(key);
  if (ch == 0) return std::nullopt;
  if (bits & (kCtrl | kAlt)) {
    // Ctrl and Alt make a key of their own or none; the letter's case does not count.
    if (ch < 128 && std::isalpha(static_cast<int>(ch)))
      return PcCodePointKey(std::tolower(static_cast<int>(ch)), bits);
    if ((bits & kCtrl) && (ch == '[' || ch == '\\' || ch == ']'))
      return PcCodePointKey(static_cast<int>(ch), bits);
    return std::nullopt;
  }
  const uint8_t pc = UnicodeToCp437(ch);
  // A '?' made from another character marks one the code page lacks; a typed '?' passes.
  if (pc == '?' && ch != '?') return std::nullopt;
  if (pc < 32 || pc == 127) return std::nullopt;
  return KeyEvent{pc, 0};
}

}  // namespace tarnex
