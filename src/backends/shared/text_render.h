// The text screen as pixels: each cell's glyph of the 8x16 font in the VGA colours, with
// blink and the cursor. The window back end draws with it and the PNG pictures of the text
// screen are made with it, so both show the same pixels.
#pragma once
#include <cstdint>

#include "console/png_file.h"
#include "console/text_screen.h"

namespace tarnex {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kTextPixelWidth = kColumns * kGlyphWidth;  // 640
constexpr int kTextPixelHeight = kRows * kGlyphHeight;   // 400

// Half a period of the two blinks, as the VGA adapter times them (16 and 8 of its 70 frames a
// second): blinking text shows for this long, then hides for as long.
constexpr int kTextBlinkMs = 457;
constexpr int kCursorBlinkMs = 229;

// What of the blinking parts shows at the moment of drawing.
struct BlinkPhase {
  bool text_on = true;    // characters with attribute bit 7
  bool cursor_on = true;  // the cursor, when the console has made it visible
  bool operator==(const BlinkPhase&) const = default;
};

// Draws cell (row 1-25, column 1-80) into `pixels` (0xRRGGBB, `stride` pixels a row, the
// screen's top-left pixel first). The cursor covers pixel rows 2 x first .. 2 x last + 1 of
// the cell (its scan lines count 8 to the cell) in the cell's foreground colour.
void RenderCell(const TextScreen& screen, int row, int column, BlinkPhase phase, uint32_t* pixels,
                int stride);

// Whether the cell looks different in the two phases of the blinks.
bool CellBlinks(const TextScreen& screen, int row, int column);

// The whole screen, 640x400.
RgbImage RenderTextScreen(const TextScreen& screen, BlinkPhase phase = {});

}  // namespace tarnex
