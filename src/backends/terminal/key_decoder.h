// Turns the bytes a terminal sends for key presses into PC keys. It knows the forms of
// xterm, tmux, rxvt and the Linux console: CSI and SS3 sequences, the "CSI u" and
// "CSI 27;m;c~" forms of modified keys, Esc-prefixed Alt+letter and UTF-8 characters.
// It has no clock: a caller that finds bytes left over (`Incomplete`) waits a little for
// the rest of the sequence and calls `Flush` when nothing more came.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "console/backend/backend.h"

namespace tarnex {

// What every back end needs to name a key the PC way: the modifier bits (as terminals encode
// them, parameter value minus 1) and the keys whose scan code depends on the modifier.
namespace pc_keys {
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
// Function key n is kF1 + n - 1 (F1 to F12).
enum Named : int { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };
}  // namespace pc_keys

// The PC key for a named key with modifiers; nothing where the PC has no such key.
std::optional<KeyEvent> PcKey(pc_keys::Named key, int modifier_bits);
// The PC key for a key given by its Unicode code point (13 Enter, 8 Backspace, 9 Tab, 27 Esc,
// letters, other characters) with modifiers: Ctrl+Enter is 10, Ctrl+Backspace 127, Alt+letter
// its extended code, Ctrl+letter its control code (Ctrl+U the second Ctrl+Backspace).
std::optional<KeyEvent> PcCodePointKey(int code_point, int modifier_bits);

// The Alt+letter key whose 8-bit "meta" form is this character: a terminal that sets the
// eighth bit for Alt (xterm's default, whose meta mode request a multiplexer in between
// never passes on) sends Alt+S as U+00F3 "ó", Alt+L as "ì", Alt+E as "å". Nothing for
// other characters. Only a screen where such characters are never typed as themselves
// should take them so.
std::optional<KeyEvent> AltKeyOfMetaCharacter(char32_t code_point);

class KeyDecoder {
 public:
  // Bytes as read from the terminal, in any chunks.
  void Feed(std::string_view bytes);

  // The next complete key. Nothing when no bytes wait or when they are only the start of
  // a sequence. Sequences that mean no key of this keyboard are dropped silently.
  std::optional<KeyEvent> Next();

  // True when bytes wait that may still grow into a longer sequence, or the rest of an
  // overlong one is being dropped: either way, more bytes are due at once.
  bool Incomplete() const { return !buffer_.empty() || skipping_; }

  // No more bytes came: what the waiting bytes mean on their own (a lone Esc is Esc,
  // Esc and "O" is Alt+O, the start of any other sequence is dropped). An overlong
  // sequence being dropped ends here, so the key typed after the pause is a key again.
  std::optional<KeyEvent> Flush();

  void Reset();

  // The byte the terminal's Backspace key sends (its erase character): DEL (127, the
  // default) or ^H (8). The other one of the two is Ctrl+Backspace.
  void SetBackspaceByte(unsigned char byte) { backspace_is_ctrl_h_ = byte == 8; }

 private:
  enum class Step { kKey, kDrop, kNeedMore, kSkipRest };
  struct Decoded {
    Step step = Step::kDrop;
    size_t length = 0;
    KeyEvent key;
  };

  static Decoded Result(size_t length, std::optional<KeyEvent> key);
  Decoded DecodeFront(bool flushing) const;
  Decoded DecodeCsi(bool flushing) const;
  Decoded DecodeSs3(bool flushing) const;
  Decoded DecodeUtf8(bool flushing) const;
  void Consume(size_t length) { buffer_.erase(0, length); }

  std::string buffer_;
  bool skipping_ = false;  // inside an overlong sequence: drop until its final byte
  bool backspace_is_ctrl_h_ = false;
};

}  // namespace tarnex
