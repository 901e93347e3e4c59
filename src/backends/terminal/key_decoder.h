// Turns the bytes a terminal sends for key presses into PC keys. It knows the forms of
// xterm, tmux, rxvt and the Linux console: CSI and SS3 sequences, the "CSI u" and
// "CSI 27;m;c~" forms of modified keys, Esc-prefixed Alt+letter and UTF-8 characters.
// It has no clock: a caller that finds bytes left over (`Incomplete`) waits a little for
// the rest of the sequence and calls `Flush` when nothing more came.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/pc_keys.h"

namespace tarnex {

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
