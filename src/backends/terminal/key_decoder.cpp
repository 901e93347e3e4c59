#include "backends/terminal/key_decoder.h"

#include <array>
#include <vector>

#include "console/cp437.h"

namespace tarnex {
namespace {

constexpr unsigned char kEsc = 0x1B;
// Longer than any key sequence a terminal sends; anything beyond is dropped as garbage.
constexpr size_t kMaxSequence = 40;

constexpr KeyEvent Ch(int c) { return KeyEvent{static_cast<uint8_t>(c), 0}; }
constexpr KeyEvent Ext(int s) { return KeyEvent{0, static_cast<uint8_t>(s)}; }

using namespace pc_keys;
constexpr int kLockBits = 64 | 128;  // Caps Lock and Num Lock in the kitty protocol

// rxvt's arrows with a lower-case final: CSI a..d with Shift, SS3 a..d with Ctrl.
constexpr Named kLowerArrows[] = {kUp, kDown, kRight, kLeft};

// Key codes of the kitty keyboard protocol: Print Screen, and the keypad (which that protocol
// reports apart from the main keys), from keypad 0 to keypad Begin.
constexpr int kKittyPrintScreen = 57361;
constexpr int kKittyKeypadFirst = 57399;
constexpr int kKittyKeypadEnter = 57414;
constexpr int kKittyKeypadLast = 57427;
constexpr char kKittyKeypadText[] = "0123456789./*-+\r=,";  // 57399 to 57416
constexpr Named kKittyKeypadKeys[] = {kLeft, kRight, kUp,  kDown, kPgUp,
                                      kPgDn, kHome,  kEnd, kIns,  kDel};  // 57417 to 57426

// Modifier bits from a parameter value (1 or absent: none). -1 for modifiers the PC lacks.
int ModifierBits(int value) {
  int bits = (value <= 1 ? 0 : value - 1) & ~kLockBits;
  return bits & ~(kShift | kAlt | kCtrl) ? -1 : bits;
}

// A control byte as typed. The terminal's Backspace sends DEL and Ctrl+Backspace sends ^H
// (xterm), so the two swap; Ctrl+U is the Ctrl+Backspace every terminal can send.
std::optional<KeyEvent> ControlByte(unsigned char b) {
  switch (b) {
    case 0:
      return std::nullopt;  // NUL would read as the start of an extended key
    case 8:
    case 21:
      return Ch(127);
    case 127:
      return Ch(8);
    default:
      return Ch(b);
  }
}

// A key named by its Unicode code point with modifiers, as the "CSI u" and
// "CSI 27;m;c~" forms report it; the kitty protocol's own codes for Print Screen and the
// keypad first.
std::optional<KeyEvent> FromCodePoint(int cp, int bits) {
  if (bits < 0) return std::nullopt;
  if (cp >= kKittyKeypadFirst && cp <= kKittyKeypadLast) {
    int k = cp - kKittyKeypadFirst;
    if (k < static_cast<int>(sizeof kKittyKeypadText) - 1)
      return FromCodePoint(cp == kKittyKeypadEnter ? 13 : kKittyKeypadText[k], bits);
    k -= static_cast<int>(sizeof kKittyKeypadText) - 1;
    if (k < static_cast<int>(std::size(kKittyKeypadKeys))) return PcKey(kKittyKeypadKeys[k], bits);
    return std::nullopt;  // keypad Begin (the 5 without Num Lock)
  }
  if (cp == kKittyPrintScreen)
    return bits == 0 ? PcKey(static_cast<Named>(kF1 + 11), 0) : std::nullopt;
  return PcCodePointKey(cp, bits);
}

// The number parameters of a sequence: ";" separates them, ":" starts sub-parameters
// (only the first is used); an empty parameter is 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values(1, 0);
  bool in_sub = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub && values.back() < 1000000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

int Param(const std::vector<int>& p, size_t i) { return i < p.size() ? p[i] : 0; }

// Keys of the "CSI n ~" form (also with the rxvt finals ^ $ @).
std::optional<Named> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Named>(kF1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Named>(kF1 + 5 + n - 17);
    case 23:
    case 24:
      return static_cast<Named>(kF1 + 10 + n - 23);
    default:
      return std::nullopt;
  }
}

// Final letters that name cursor keys and F1-F4 in CSI and SS3 sequences.
std::optional<Named> LetterKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return static_cast<Named>(kF1 + 1);
    case 'R':
      return static_cast<Named>(kF1 + 2);
    case 'S':
      return static_cast<Named>(kF1 + 3);
    default:
      return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) { buffer_.append(bytes); }

void KeyDecoder::Reset() {
  buffer_.clear();
  skipping_ = false;
}

std::optional<KeyEvent> KeyDecoder::Next() {
  while (!buffer_.empty()) {
    if (skipping_) {
      auto b = static_cast<unsigned char>(buffer_[0]);
      if (b >= 0x20 && b <= 0x3F) {
        Consume(1);
        continue;
      }
      skipping_ = false;
      if (b >= 0x40 && b <= 0x7E) Consume(1);
      continue;
    }
    Decoded d = DecodeFront(false);
    if (d.step == Step::kNeedMore) return std::nullopt;
    Consume(d.length);
    if (d.step == Step::kSkipRest) skipping_ = true;
    if (d.step == Step::kKey) return d.key;
  }
  return std::nullopt;
}

std::optional<KeyEvent> KeyDecoder::Flush() {
  skipping_ = false;
  if (buffer_.empty()) return std::nullopt;
  Decoded d = DecodeFront(true);
  Consume(d.step == Step::kNeedMore ? buffer_.size() : d.length);
  if (d.step == Step::kKey) return d.key;
  return std::nullopt;
}

KeyDecoder::Decoded KeyDecoder::Result(size_t length, std::optional<KeyEvent> key) {
  return key ? Decoded{Step::kKey, length, *key} : Decoded{Step::kDrop, length, {}};
}

KeyDecoder::Decoded KeyDecoder::DecodeFront(bool flushing) const {
  auto b0 = static_cast<unsigned char>(buffer_[0]);
  if (b0 == kEsc) {
    if (buffer_.size() == 1) return flushing ? Result(1, Ch(27)) : Decoded{Step::kNeedMore, 0, {}};
    auto b1 = static_cast<unsigned char>(buffer_[1]);
    if (b1 == '[') return DecodeCsi(flushing);
    if (b1 == 'O') return DecodeSs3(flushing);
    if (b1 == kEsc) return Result(1, Ch(27));  // Esc typed twice quickly
    if (auto alt = AltLetterKey(b1)) return Result(2, alt);
    if (b1 >= 0x80)
      return Result(1, std::nullopt);  // Alt with a non-ASCII character: the character
    return Result(2, std::nullopt);    // Alt with a key the PC does not report
  }
  if (backspace_is_ctrl_h_ && (b0 == 8 || b0 == 0x7F)) return Result(1, Ch(b0 == 8 ? 8 : 127));
  if (b0 < 0x20 || b0 == 0x7F) return Result(1, ControlByte(b0));
  if (b0 < 0x80) return Result(1, Ch(b0));
  return DecodeUtf8(flushing);
}

KeyDecoder::Decoded KeyDecoder::DecodeCsi(bool flushing) const {
  const size_t n = buffer_.size();
  // The Linux console's F1-F5: ESC [ [ A .. E.
  if (n > 2 && buffer_[2] == '[') {
    if (n == 3) return flushing ? Result(3, std::nullopt) : Decoded{Step::kNeedMore, 0, {}};
    char f = buffer_[3];
    if (f >= 'A' && f <= 'E') return Result(4, PcKey(static_cast<Named>(kF1 + (f - 'A')), 0));
    return Result(4, std::nullopt);
  }
  size_t i = 2;
  bool private_form = i < n && buffer_[i] >= '<' && buffer_[i] <= '?';
  bool intermediate = false;
  for (; i < n; ++i) {
    auto b = static_cast<unsigned char>(buffer_[i]);
    if (b == '$') break;  // rxvt's Shift marker ends its sequences
    if (b >= 0x30 && b <= 0x3F && !intermediate) continue;
    if (b >= 0x20 && b <= 0x2F) {
      intermediate = true;
      continue;
    }
    if (b >= 0x40 && b <= 0x7E) break;
    return Result(i, std::nullopt);  // broken off: drop what came, go on with this byte
  }
  if (i >= n) {
    if (i > kMaxSequence) return Decoded{Step::kSkipRest, i, {}};
    return flushing ? Result(n, std::nullopt) : Decoded{Step::kNeedMore, 0, {}};
  }
  const size_t length = i + 1;
  const char final = buffer_[i];
  if (private_form || intermediate) return Result(length, std::nullopt);
  std::vector<int> p = Parameters(std::string_view(buffer_).substr(2, i - 2));
  if (auto named = LetterKey(final)) return Result(length, PcKey(*named, ModifierBits(Param(p, 1))));
  switch (final) {
    case 'Z':
      return Result(length, Ext(15));
    case 'a':  // rxvt Shift+arrows
    case 'b':
    case 'c':
    case 'd':
      return Result(length, PcKey(kLowerArrows[final - 'a'], 0));
    case 'u':
      return Result(length, FromCodePoint(Param(p, 0), ModifierBits(Param(p, 1))));
    case '~':
    case '^':
    case '$':
    case '@': {
      if (Param(p, 0) == 27)  // xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~
        return Result(length, FromCodePoint(Param(p, 2), ModifierBits(Param(p, 1))));
      auto named = TildeKey(Param(p, 0));
      if (!named) return Result(length, std::nullopt);
      int bits = final == '^'   ? kCtrl
                 : final == '$' ? kShift
                 : final == '@' ? kCtrl | kShift
                                : ModifierBits(Param(p, 1));
      return Result(length, PcKey(*named, bits));
    }
    default:
      return Result(length, std::nullopt);
  }
}

KeyDecoder::Decoded KeyDecoder::DecodeSs3(bool flushing) const {
  const KeyEvent alt_o = *AltLetterKey('O');
  const size_t n = buffer_.size();
  size_t i = 2;
  while (i < n && buffer_[i] >= '0' && buffer_[i] <= '9') ++i;
  if (i > kMaxSequence) return Decoded{i >= n ? Step::kSkipRest : Step::kDrop, i, {}};
  if (i >= n) {
    if (!flushing) return Decoded{Step::kNeedMore, 0, {}};
    return i == 2 ? Result(2, alt_o) : Result(n, std::nullopt);
  }
  auto final = static_cast<unsigned char>(buffer_[i]);
  if (final < 0x20 || final > 0x7E) return i == 2 ? Result(2, alt_o) : Result(i, std::nullopt);
  const size_t length = i + 1;
  int bits = ModifierBits(Parameters(std::string_view(buffer_).substr(2, i - 2))[0]);
  if (auto named = LetterKey(static_cast<char>(final))) return Result(length, PcKey(*named, bits));
  if (final == 'M') return Result(length, Ch(13));  // keypad Enter
  if (final >= 'a' && final <= 'd') return Result(length, PcKey(kLowerArrows[final - 'a'], kCtrl));
  if (final >= 'j' && final <= 'y') return Result(length, Ch("*+,-./0123456789"[final - 'j']));
  if (final == 'X') return Result(length, Ch('='));
  return Result(length, std::nullopt);
}

KeyDecoder::Decoded KeyDecoder::DecodeUtf8(bool flushing) const {
  auto b0 = static_cast<unsigned char>(buffer_[0]);
  size_t need = b0 >= 0xC2 && b0 <= 0xDF   ? 2
                : b0 >= 0xE0 && b0 <= 0xEF ? 3
                : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                           : 0;
  if (need == 0) return Result(1, std::nullopt);
  char32_t cp = b0 & (0x7F >> need);
  for (size_t k = 1; k < need; ++k) {
    if (k >= buffer_.size())
      return flushing ? Result(buffer_.size(), std::nullopt) : Decoded{Step::kNeedMore, 0, {}};
    auto c = static_cast<unsigned char>(buffer_[k]);
    if ((c & 0xC0) != 0x80) return Result(k, std::nullopt);
    cp = (cp << 6) | (c & 0x3F);
  }
  auto key = FromCodePoint(static_cast<int>(cp), 0);
  if (!key) return Result(need, std::nullopt);
  return Decoded{Step::kKey, need, *key};
}

}  // namespace tarnex
