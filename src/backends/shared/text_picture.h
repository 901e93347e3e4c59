// The screens as pictures for the back ends that draw pixels (window, web): the text screen
// drawn again only where cells changed, blink or held the cursor; the graphics screen copied.
#pragma once
#include <cstdint>
#include <vector>

#include "backends/shared/text_render.h"
#include "console/backend.h"

namespace tarnex {

class TextPicture {
 public:
  // The blink phase at a moment of the monotonic clock.
  static BlinkPhase PhaseAt(int64_t now_ms);

  // Draws `screen` in `phase` into `pixels` (`stride` pixels a row): the cells that differ
  // from what was drawn last, every cell when `all` or after Forget. Returns the changed
  // parts, one band of cells a row, so that a clock and a field stay apart.
  std::vector<PixelRect> Draw(const TextScreen& screen, BlinkPhase phase, uint32_t* pixels,
                              int stride, bool all);
  // The picture no longer shows the screen (a mode switch cleared it).
  void Forget() { drawn_valid_ = false; }

  // Whether the phase differs from the one last drawn while something blinks.
  bool Stale(BlinkPhase phase) const { return any_blinks_ && !(phase == drawn_phase_); }
  // When the blinks next change what the screen shows; -1 when nothing blinks.
  int64_t NextBlinkMs(int64_t now_ms) const;

 private:
  TextScreen drawn_;
  bool drawn_valid_ = false;
  BlinkPhase drawn_phase_;
  bool any_blinks_ = false;
};

// Copies `changed` of the graphics frame into `picture` (0xRRGGBB, the frame's width a row)
// in the frame's palette.
void PaintFrame(const GraphicsFrame& frame, PixelRect changed, uint32_t* picture);

}  // namespace tarnex
