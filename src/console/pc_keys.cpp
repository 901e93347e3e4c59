/*
 * Works out which KeyEvent a PC would report for a key and its modifier bits. Named keys pick a
 * scan code from a table with one column per modifier; code points pass through the special keys,
 * then letters, then control characters, and last the CP437 conversion. An empty result means
 * there is no such key, and Ctrl together with Alt gives that on both routes.
 */
#include "console/pc_keys.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace tarnex {
namespace {

using namespace pc_keys;

constexpr KeyEvent Ch(int c) { return KeyEvent{static_cast<uint8_t>(c), 0}; }
constexpr KeyEvent Ext(int s) { return KeyEvent{0, static_cast<uint8_t>(s)}; }

// The PC scan codes of one key, plain and with each modifier; 0 where the PC has none.
struct Variants {
  uint8_t plain, shift, ctrl, alt;
};

// Rows must stay in the order of the Named enum, with F1 to F12 at the end, because PcKey uses the
// enum value as the index.
constexpr std::array<Variants, kF1 + 12> kVariants = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {77, 77, 116, 157}, {75, 75, 115, 155},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
}};

// PC scan codes of the letter keys A to Z, as Alt+letter reports them.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

std::optional<KeyEvent> PcKey(Named key, int bits) {
  // A negative number has its high bits set and would seem to carry modifiers, so it is refused
  // before the masks are used.
  if (bits < 0 || ((bits & kCtrl) && (bits & kAlt))) return std::nullopt;
  const Variants& v = kVariants[key];
  // Ctrl and Alt outrank Shift: Ctrl+Shift+Up reports 141, the same as Ctrl+Up.
  uint8_t scan = (bits & kCtrl)    ? v.ctrl
                 : (bits & kAlt)   ? v.alt
                 : (bits & kShift) ? v.shift
                                   : v.plain;
  if (scan == 0) return std::nullopt;
  return Ext(scan);
}

std::optional<KeyEvent> AltLetterKey(int letter) {
  if (!IsLetter(letter)) return std::nullopt;
  return Ext(kLetterScan[Upper(letter) - 'A']);
}

std::optional<KeyEvent> PcCodePointKey(int cp, int bits) {
  if (bits < 0) return std::nullopt;
  bool shift = bits & kShift, alt = bits & kAlt, ctrl = bits & kCtrl;
  if (ctrl && alt) return std::nullopt;
  switch (cp) {
    case 13:
      return alt ? std::nullopt : std::optional(Ch(ctrl ? 10 : 13));
    case 8:
    // 8 and 127 both stand for the Backspace key on input; on output 127 means Ctrl+Backspace.
    case 127:
      return alt ? std::nullopt : std::optional(Ch(ctrl ? 127 : 8));
    case 9:
      if (ctrl || alt) return std::nullopt;
      return shift ? Ext(15) : Ch(9);
    case 27:
      return ctrl || alt ? std::nullopt : std::optional(Ch(27));
    default:
      break;
  }
  if (IsLetter(cp)) {
    if (alt) return AltLetterKey(cp);
    if (ctrl) {  // the control code, but Ctrl+U stays the second Ctrl+Backspace
      // Upper case first, so that Ctrl+a and Ctrl+A both give 1.
      int code = Upper(cp) - '@';
      return Ch(code == 21 ? 127 : code);
    }
    return Ch(shift ? Upper(cp) : cp);
  }
  // These five characters, '[' to '_', give the control codes 27 to 31.
  if (ctrl && cp >= '[' && cp <= '_') return Ch(cp - '@');
  if (ctrl || alt || cp < 32 || cp == 127) return std::nullopt;
  uint8_t code = UnicodeToCp437(static_cast<char32_t>(cp));
  // A '?' that was not asked for is taken as a character CP437 lacks. Code 0 is refused because a
  // zero character belongs to extended keys.
  if ((code == '?' && cp != '?') || code == 0) return std::nullopt;
  return Ch(code);
}

std::optional<KeyEvent> AltKeyOfMetaCharacter(char32_t code_point) {
  if (code_point < 0x80 || code_point > 0xFF) return std::nullopt;
  // Both cases lead to one key: U+00F3 becomes 's' and U+00D3 becomes 'S', and each gives scan
  // code 31.
  int letter = static_cast<int>(code_point) - 0x80;
  if (!IsLetter(letter)) return std::nullopt;
  return AltLetterKey(letter);
}

}  // namespace tarnex
