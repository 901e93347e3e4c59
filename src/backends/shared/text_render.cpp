/*
 * Turns cells of the text screen into pixels. RenderCell draws one cell for a given blink phase,
 * and RenderTextScreen runs it over the whole grid and splits the packed colours into bytes.
 * CellBlinks shares the cursor test with RenderCell, so both agree on which cell holds the cursor.
 */
#include "backends/shared/text_render.h"

#include <algorithm>
#include <vector>

#include "backends/shared/vga_palette.h"
#include "console/font_8x16.h"

namespace tarnex {
namespace {

// A column past the edge counts as the edge column, so a cursor at column 81 shows in column 80.
// The row is not clamped.
bool CursorIn(const TextScreen& screen, int row, int column) {
  const Cursor& c = screen.cursor;
  return c.visible && c.row == row && std::clamp(c.column, 1, kColumns) == column;
}

}  // namespace

void RenderCell(const TextScreen& screen, int row, int column, BlinkPhase phase, uint32_t* pixels,
                int stride) {
  const Cell& cell = screen.at(row, column);
  const uint32_t fg = VgaRgb(cell.attr & 15);
  const uint32_t bg = VgaRgb(AttributeBackground(cell.attr));
  const bool glyph_shows = !(cell.attr & 0x80) || phase.text_on;
  int cursor_top = kGlyphHeight, cursor_bottom = -1;
  if (phase.cursor_on && CursorIn(screen, row, column)) {
    cursor_top = 2 * std::clamp(screen.cursor.first_scan_line, 0, 7);
    cursor_bottom = 2 * std::clamp(screen.cursor.last_scan_line, 0, 7) + 1;
  }
  uint32_t* out = pixels + (row - 1) * kGlyphHeight * stride + (column - 1) * kGlyphWidth;
  for (int y = 0; y < kGlyphHeight; ++y, out += stride) {
    uint8_t bits = glyph_shows ? kFont8x16[cell.ch][y] : 0;
    if (y >= cursor_top && y <= cursor_bottom) bits = 0xFF;
    // Bit 7 is the leftmost pixel.
    for (int x = 0; x < kGlyphWidth; ++x) out[x] = (bits >> (7 - x)) & 1 ? fg : bg;
  }
}

bool CellBlinks(const TextScreen& screen, int row, int column) {
  const Cell& cell = screen.at(row, column);
  if (CursorIn(screen, row, column)) return true;
  // Text in its own background colour, or a glyph without set bits, looks the same in both phases.
  if (!(cell.attr & 0x80) || (cell.attr & 15) == AttributeBackground(cell.attr)) return false;
  for (uint8_t bits : kFont8x16[cell.ch])
    if (bits) return true;
  return false;
}

RgbImage RenderTextScreen(const TextScreen& screen, BlinkPhase phase) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kTextPixelWidth * kTextPixelHeight));
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) RenderCell(screen, r, c, phase, pixels.data(), kTextPixelWidth);
  RgbImage image;
  image.width = kTextPixelWidth;
  image.height = kTextPixelHeight;
  image.pixels.reserve(pixels.size());
  for (uint32_t p : pixels)
    image.pixels.push_back({static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                            static_cast<uint8_t>(p)});
  return image;
}

}  // namespace tarnex
