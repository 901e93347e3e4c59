// A graphics screen for the presentation tests to draw into and hand out as a frame.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/font_8x16.h"

namespace tarnex {

struct TestScreen {
  static constexpr int kW = GraphicsFrame::kWidth;
  static constexpr int kH = GraphicsFrame::kHeight;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kW * kH, 0);
  std::vector<uint8_t> text = std::vector<uint8_t>(80 * GraphicsFrame::kTextRows, 0);
  std::array<std::array<uint8_t, 3>, 2> palette = {{{0, 162, 0}, {255, 255, 255}}};

  void Set(int x, int y) { pixels[static_cast<size_t>(y) * kW + x] = 1; }
  void Fill(PixelRect r, uint8_t colour) {
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) pixels[static_cast<size_t>(y) * kW + x] = colour;
  }
  // Text at a 1-based text row and column: the codes and their glyphs' pixels.
  void Write(int row, int column, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      auto code = static_cast<uint8_t>(s[i]);
      int c = column - 1 + static_cast<int>(i);
      text[static_cast<size_t>(row - 1) * 80 + c] = code;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
          pixels[static_cast<size_t>((row - 1) * 16 + y) * kW + c * 8 + x] =
              (kFont8x16[code][y] >> (7 - x)) & 1;
    }
  }
  GraphicsFrame Frame() const {
    GraphicsFrame f;
    f.pixels = pixels.data();
    f.text = text.data();
    f.palette = palette;
    return f;
  }
};

}  // namespace tarnex
