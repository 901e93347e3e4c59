/*
 * Redraws the text screen cell by cell against a copy of what was drawn last. Draw compares the
 * new screen with that copy, renders the cells that differ or whose blink turned, then stores
 * screen and phase for the next call. It also notes whether anything blinks, so Stale and
 * NextBlinkMs speak of the last drawn screen. PaintFrame keeps no state.
 */
#include "backends/shared/text_picture.h"

#include <algorithm>

namespace tarnex {

// Even half-periods show, odd ones hide: at 500 ms the text is hidden (500 / 457 = 1) and the
// cursor shown (500 / 229 = 2).
BlinkPhase TextPicture::PhaseAt(int64_t now_ms) {
  return BlinkPhase{(now_ms / kTextBlinkMs) % 2 == 0, (now_ms / kCursorBlinkMs) % 2 == 0};
}

int64_t TextPicture::NextBlinkMs(int64_t now_ms) const {
  if (!any_blinks_) return -1;
  // The first multiple strictly after now: at 500 ms that is 914 for text, or 687 if the cursor is
  // visible.
  int64_t next = (now_ms / kTextBlinkMs + 1) * kTextBlinkMs;
  if (drawn_.cursor.visible) next = std::min(next, (now_ms / kCursorBlinkMs + 1) * kCursorBlinkMs);
  return next;
}

std::vector<PixelRect> TextPicture::Draw(const TextScreen& screen, BlinkPhase phase,
                                         uint32_t* pixels, int stride, bool all) {
  const bool phase_changed = !(phase == drawn_phase_);
  // A reference into `drawn_`, so `drawn_` may be replaced only after the loop.
  const Cursor& was = drawn_.cursor;
  const Cursor& now = screen.cursor;
  const bool cursor_changed = !drawn_valid_ || was.visible != now.visible || was.row != now.row ||
                              was.column != now.column ||
                              was.first_scan_line != now.first_scan_line ||
                              was.last_scan_line != now.last_scan_line;
  any_blinks_ = false;
  std::vector<PixelRect> changed;
  for (int r = 1; r <= kRows; ++r) {
    int left = kColumns + 1, right = 0;
    for (int c = 1; c <= kColumns; ++c) {
      bool blinks = CellBlinks(screen, r, c);
      any_blinks_ = any_blinks_ || blinks;
      bool redraw = all || !drawn_valid_ || !(screen.at(r, c) == drawn_.at(r, c)) ||
                    (blinks && phase_changed) ||
                    (cursor_changed && ((r == was.row && c == std::clamp(was.column, 1, kColumns)) ||
                                        (r == now.row && c == std::clamp(now.column, 1, kColumns))));
      if (!redraw) continue;
      RenderCell(screen, r, c, phase, pixels, stride);
      left = std::min(left, c), right = std::max(right, c);
    }
    // `right` stays 0 when no cell of the row was drawn. Cells 3 and 5 alone give one band from x
    // 16, 24 pixels wide, with the unchanged cell 4 inside it.
    if (right > 0)
      changed.push_back({(left - 1) * kGlyphWidth, (r - 1) * kGlyphHeight,
                         (right - left + 1) * kGlyphWidth, kGlyphHeight});
  }
  drawn_ = screen;
  drawn_valid_ = true;
  drawn_phase_ = phase;
  return changed;
}

void PaintFrame(const GraphicsFrame& frame, PixelRect changed, uint32_t* picture) {
  const uint32_t colour[2] = {
      uint32_t{frame.palette[0][0]} << 16 | uint32_t{frame.palette[0][1]} << 8 | frame.palette[0][2],
      uint32_t{frame.palette[1][0]} << 16 | uint32_t{frame.palette[1][1]} << 8 | frame.palette[1][2]};
  for (int y = changed.y; y < changed.y + changed.height; ++y)
    for (int x = changed.x; x < changed.x + changed.width; ++x) {
      size_t k = static_cast<size_t>(y) * GraphicsFrame::kWidth + static_cast<size_t>(x);
      picture[k] = colour[frame.pixels[k] & 1];
    }
}

}  // namespace tarnex
