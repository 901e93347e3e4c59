/*
 * Redraws the text of a scaled graphics screen with a font near the new cell size, as plainly
 * scaled letters would be uneven. SampleFrameWithText first samples all pixels, then
 * DrawScaledText replaces those cells that still show exactly their character. Cells with anything
 * else drawn in them keep the sampled pixels.
 */
#include "backends/shared/scaled_text.h"

#include <algorithm>
#include <cstdlib>

#include "console/font_8x16.h"

namespace tarnex {

namespace {

constexpr int kW = GraphicsFrame::kWidth, kH = GraphicsFrame::kHeight;
constexpr int kCellW = 8, kCellH = 16;

// True when the cell's screen pixels are exactly the 8x16 glyph of `ch`.
bool ShowsItsGlyph(const uint8_t* pixels, int row, int column, uint8_t ch) {
  // Rows and columns count from 1. A single differing pixel, such as a line through the letter,
  // makes the cell count as graphics.
  int x0 = (column - 1) * kCellW, y0 = (row - 1) * kCellH;
  for (int r = 0; r < kCellH; ++r) {
    const uint8_t* p = pixels + static_cast<size_t>(y0 + r) * kW + x0;
    for (int c = 0; c < kCellW; ++c)
      if ((p[c] != 0) != (((kFont8x16[ch][r] >> (7 - c)) & 1) != 0)) return false;
  }
  return true;
}

}  // namespace

bool WholeScale(int width, int height) {
  // 1280x960 passes, 1280x800 does not. At whole multiples each screen pixel becomes an equal
  // square block, so the sampled letters already keep their shape.
  return width > 0 && width % kW == 0 && height == width / kW * kH;
}

const ScaledFont& NearestFont(int width, int height) {
  (void)width;
  // Cells are 8x16 on the screen; the fonts keep close to that shape, so the height decides.
  const double cell_height = static_cast<double>(height) * kCellH / kH;
  // A height of 600 asks for cells of 600 * 16 / 480 = 20 pixels. On a tie the earlier, smaller
  // font stays.
  const ScaledFont* best = &kScaledFonts[0];
  for (int k = 1; k < kScaledFontCount; ++k)
    if (std::abs(kScaledFonts[k].height - cell_height) < std::abs(best->height - cell_height))
      best = &kScaledFonts[k];
  return *best;
}

PixelRect ScaledCell(int row, int column, int width, int height) {
  // Neighbours compute their shared edge alike, so cells leave no gaps: at width 1000, column 1
  // covers 0 to 12 and column 2 covers 12 to 25.
  int x0 = (column - 1) * kCellW * width / kW, x1 = column * kCellW * width / kW;
  int y0 = (row - 1) * kCellH * height / kH, y1 = row * kCellH * height / kH;
  return {x0, y0, x1 - x0, y1 - y0};
}

GlyphOrigin PlaceGlyph(PixelRect cell, const ScaledFont& font) {
  // Rounds down below zero too, where plain division would round towards it: a glyph one pixel
  // wider than its cell starts one pixel to the left.
  auto half_down = [](int d) { return d >= 0 ? d / 2 : -((1 - d) / 2); };
  return {cell.x + half_down(cell.width - font.width), cell.y + half_down(cell.height - font.height)};
}

void DrawScaledText(const GraphicsFrame& frame, const FrameScale& scale, PixelRect area,
                    std::vector<uint8_t>& bits) {
  const int width = scale.x.size(), height = scale.y.size();
  if (frame.text == nullptr || WholeScale(width, height)) return;
  const ScaledFont& font = NearestFont(width, height);
  // Drops pixels outside `area`, so cells and glyphs may cross its border. `bits` must hold
  // area.width * area.height entries.
  auto set = [&](int x, int y, uint8_t v) {
    if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return;
    bits[static_cast<size_t>(y - area.y) * area.width + (x - area.x)] = v;
  };
  // Cells first cleared, then glyphs drawn: a glyph a little wider than its cell may reach
  // into the next one, but only with its set pixels.
  std::vector<std::pair<PixelRect, uint8_t>> cells;
  for (int row = 1; row <= GraphicsFrame::kTextRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      uint8_t ch = frame.text[(row - 1) * kColumns + column - 1];
      if (ch == 0 || !ShowsItsGlyph(frame.pixels, row, column, ch)) continue;
      PixelRect cell = ScaledCell(row, column, width, height);
      // Widened by a full glyph on each side, so that a cell just outside `area` is still drawn
      // when its glyph reaches in.
      PixelRect reach = {cell.x - font.width, cell.y - font.height, cell.width + 2 * font.width,
                         cell.height + 2 * font.height};
      if (reach.x >= area.x + area.width || reach.y >= area.y + area.height ||
          reach.x + reach.width <= area.x || reach.y + reach.height <= area.y)
        continue;
      for (int y = cell.y; y < cell.y + cell.height; ++y)
        for (int x = cell.x; x < cell.x + cell.width; ++x) set(x, y, 0);
      cells.push_back({cell, ch});
    }
  // Starts only after every cell is cleared; otherwise clearing the next cell would cut off a
  // glyph's overhang.
  for (const auto& [cell, ch] : cells) {
    auto [left, top] = PlaceGlyph(cell, font);
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < font.width; ++x)
        if (font.Pixel(ch, x, y) && left + x >= 0 && left + x < width && top + y >= 0 &&
            top + y < height)
          set(left + x, top + y, 1);
  }
}

std::vector<uint8_t> SampleFrameWithText(const GraphicsFrame& frame, const FrameScale& scale,
                                         PixelRect area) {
  // Sampling must come first, since the text step clears and overwrites its pixels.
  std::vector<uint8_t> bits = SampleFrame(frame.pixels, scale, area);
  DrawScaledText(frame, scale, area, bits);
  return bits;
}

}  // namespace tarnex
