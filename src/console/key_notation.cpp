/*
 * Translates between key text and KeyEvent values in both directions, with one name table serving
 * both. Parsing turns the text into CP437 first, then walks it byte by byte and hands what stands
 * between braces to the lookup. Naming searches the table and, when that gives nothing, tries the
 * Alt+letter scan codes, the numeric form, the character itself and the character code, in that
 * order. The tables are constant and no state is kept between calls.
 */
#include "console/key_notation.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "console/cp437.h"

namespace tarnex {
namespace {

struct Named {
  const char* name;
  KeyEvent key;
};

constexpr KeyEvent Ch(int c) { return KeyEvent{static_cast<uint8_t>(c), 0}; }
constexpr KeyEvent Ext(int s) { return KeyEvent{0, static_cast<uint8_t>(s)}; }

const Named kNamed[] = {
    {"Enter", Ch(13)},        {"Esc", Ch(27)},          {"Backspace", Ch(8)},
    {"Tab", Ch(9)},           {"Space", Ch(32)},        {"Ctrl+Enter", Ch(10)},
    {"Ctrl+Backspace", Ch(127)}, {"Up", Ext(72)},       {"Down", Ext(80)},
    {"Left", Ext(75)},        {"Right", Ext(77)},       {"Home", Ext(71)},
    {"End", Ext(79)},         {"PgUp", Ext(73)},        {"PgDn", Ext(81)},
    {"Ins", Ext(82)},         {"Del", Ext(83)},         {"Ctrl+Left", Ext(115)},
    {"Ctrl+Right", Ext(116)}, {"Ctrl+Home", Ext(119)},  {"Ctrl+End", Ext(117)},
    {"Ctrl+PgUp", Ext(132)},  {"Ctrl+PgDn", Ext(118)},  {"Shift+Tab", Ext(15)},
    {"F1", Ext(59)},          {"F2", Ext(60)},          {"F3", Ext(61)},
    {"F4", Ext(62)},          {"F5", Ext(63)},          {"F6", Ext(64)},
    {"F7", Ext(65)},          {"F8", Ext(66)},          {"F9", Ext(67)},
    {"F10", Ext(68)},         {"F11", Ext(133)},        {"F12", Ext(134)},
    {"Alt+F1", Ext(104)},     {"Alt+F2", Ext(105)},     {"Alt+F3", Ext(106)},
    {"Alt+F4", Ext(107)},
};

// PC scan codes of the letter keys, A to Z, as Alt+letter reports them.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Table names must match exactly, case included, but the letter after "Alt+" may be in either
// case: "Alt+s" and "Alt+S" both take entry 18 of the scan table, 31.
std::optional<KeyEvent> Lookup(std::string_view name) {
  for (const Named& n : kNamed)
    if (name == n.name) return n.key;
  if (name.size() == 5 && name.substr(0, 4) == "Alt+" && std::isalpha(static_cast<unsigned char>(name[4])))
    return Ext(kLetterScan[std::toupper(static_cast<unsigned char>(name[4])) - 'A']);
  if (name.size() > 1 && name[0] == '#') {
    int v = std::atoi(std::string(name.substr(1)).c_str());
    // Text without leading digits makes atoi return 0, which fails this range check like any
    // number above 255. Code 0 cannot be asked for, since a zero character is how Ext builds an
    // extended key.
    if (v >= 1 && v <= 255) return Ch(v);
  }
  if (name.size() > 4 && name.substr(0, 4) == "ext ") {
    int v = std::atoi(std::string(name.substr(4)).c_str());
    if (v >= 1 && v <= 255) return Ext(v);
  }
  return std::nullopt;
}

}  // namespace

// A plain key such as "Enter" gives 0 just as an unknown name does, so 0 cannot tell the two
// apart.
int ScanCodeOf(std::string_view name) {
  auto key = Lookup(name);
  return key && key->extended() ? key->scan : 0;
}

std::optional<std::vector<KeyEvent>> ParseKeys(std::string_view notation, std::string* error) {
  std::vector<KeyEvent> keys;
  // Converting before the scan makes one byte one key, so an accented letter does not become two
  // keys. Names quoted in error messages are therefore CP437 too.
  std::string cp = Cp437(notation);
  for (size_t i = 0; i < cp.size(); ++i) {
    if (cp[i] == '{') {
      // Must come before the search for '}', or the second brace would become part of a name. A
      // lone '}' needs no doubling and is taken as itself.
      if (i + 1 < cp.size() && cp[i + 1] == '{') {
        keys.push_back(Ch('{'));
        ++i;
        continue;
      }
      size_t close = cp.find('}', i + 1);
      if (close == std::string::npos) {
        if (error) *error = "unclosed '{' in key text";
        return std::nullopt;
      }
      std::string name = cp.substr(i + 1, close - i - 1);
      auto key = Lookup(name);
      if (!key) {
        if (error) *error = "unknown key name {" + name + "}";
        return std::nullopt;
      }
      keys.push_back(*key);
      // Stops on the closing brace and lets the loop step past it: in "{Up}a" close is 3, so the
      // next byte read is the 'a' at 4.
      i = close;
    } else {
      keys.push_back(Ch(static_cast<uint8_t>(cp[i])));
    }
  }
  return keys;
}

std::string KeyName(const KeyEvent& key) {
  // Space and Tab are passed over here, so they come out further down as " " and "{#9}", which
  // parse back to the same keys.
  for (const Named& n : kNamed)
    if (n.key == key && std::string_view(n.name) != "Space" && std::string_view(n.name) != "Tab")
      return std::string("{") + n.name + "}";
  if (key.extended()) {
    for (int k = 0; k < 26; ++k)
      if (kLetterScan[k] == key.scan) return std::string("{Alt+") + static_cast<char>('A' + k) + "}";
    return "{ext " + std::to_string(key.scan) + "}";
  }
  // Has to precede the printable range, which would return a single brace that ParseKeys takes for
  // the start of a name.
  if (key.ch == '{') return "{{";
  if (key.ch >= 32 && key.ch < 127) return std::string(1, static_cast<char>(key.ch));
  if (key.ch >= 128) return Cp437ToUtf8(std::string(1, static_cast<char>(key.ch)));
  return "{#" + std::to_string(key.ch) + "}";
}

}  // namespace tarnex
