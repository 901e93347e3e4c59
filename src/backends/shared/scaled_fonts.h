// Terminus glyphs of the 256 code-page-437 characters in the sizes between 6x12 and 16x32,
// converted at build time, for the text of a graphics screen shown at another size.
#pragma once
#include <cstdint>

namespace tarnex {

struct ScaledFont {
  int width = 0;   // pixels; at most 16
  int height = 0;  // pixels; at most 32
  // 256 glyphs of `height` rows each, the top row first; the leftmost pixel of a row is
  // bit width - 1.
  const uint16_t* rows = nullptr;
  bool Pixel(uint8_t ch, int x, int y) const {
    return (rows[ch * height + y] >> (width - 1 - x)) & 1;
  }
};

// Smallest first.
extern const ScaledFont kScaledFonts[];
extern const int kScaledFontCount;

}  // namespace tarnex
