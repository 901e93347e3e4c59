// Shows the graphics screen on a terminal in the best form it offers: kitty graphics,
// sixel images or braille characters. Chooses the form from the terminal's start-up
// answers, fits the picture to the terminal's size (always clear of the bottom row, so
// nothing ever scrolls) and, once a frame is shown, sends only what changes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "backends/shared/braille_encoder.h"
#include "backends/shared/frame_scale.h"
#include "backends/terminal/graphics_layout.h"
#include "backends/terminal/startup_query.h"
#include "backends/shared/vga_palette.h"

namespace tarnex {

class GraphicsPresenter {
 public:
  static constexpr int kKittyImage = 31;

  // Starts over with a new layout; the next Present draws everything.
  void SetLayout(const GraphicsLayout& layout, ColourDepth depth);
  // The terminal screen was cleared: the next Present draws everything.
  void Forget() { shown_valid_ = false; }

  // The bytes that bring the terminal to `frame`, of which only `changed` differs from
  // the frame presented before. The whole picture the first time, after Forget and after a
  // palette change; otherwise only the rectangles that really changed.
  std::string Present(const GraphicsFrame& frame, PixelRect changed);

  // The bytes that take the picture off the screen (clearing the screen is not enough for
  // kitty images), before the text screen comes back.
  std::string Remove();

  const GraphicsLayout& layout() const { return layout_; }

 private:
  std::string Whole(const GraphicsFrame& frame);
  // The sixel image or kitty patch of the picture's pixels that show the screen's `rect`.
  std::string ImageRect(const GraphicsFrame& frame, PixelRect rect);
  std::string BrailleStyle(const GraphicsFrame& frame) const;

  GraphicsLayout layout_;
  ColourDepth depth_ = ColourDepth::kNone;
  FrameScale scale_;
  std::vector<uint8_t> shown_;  // the screen's pixels as last presented
  std::array<std::array<uint8_t, 3>, 2> shown_palette_{};
  BrailleGrid braille_shown_;
  bool shown_valid_ = false;
  bool kitty_placed_ = false;
};

}  // namespace tarnex
