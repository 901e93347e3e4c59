// Text on a graphics screen shown at a size that is not a whole multiple: the characters of
// its 80x30 text grid drawn again over the scaled pixels, with a Terminus font of the nearest
// size centred in each scaled cell, so that digits never come out resampled.
#pragma once
#include <cstdint>
#include <vector>

#include "backends/shared/frame_scale.h"
#include "backends/shared/scaled_fonts.h"
#include "console/backend.h"

namespace tarnex {

// Whether a picture of width x height shows the screen at a whole scale (1, 2, 3 ...).
bool WholeScale(int width, int height);

// The font whose height is nearest to a cell of the picture (the smaller one on a tie).
const ScaledFont& NearestFont(int width, int height);

// The pixels of a text cell (row 1-30, column 1-80) in a picture of width x height.
PixelRect ScaledCell(int row, int column, int width, int height);

// Where the glyph's top-left pixel goes: centred in the cell, half a pixel up or left when
// it does not divide evenly (the fonts' blank rows and columns are at the top and right).
struct GlyphOrigin {
  int x = 0;
  int y = 0;
};
GlyphOrigin PlaceGlyph(PixelRect cell, const ScaledFont& font);

// `bits` holds `area` of the picture as SampleFrame gives it. At a scale that is not whole,
// every text cell whose pixels are still exactly its glyph (nothing drawn over it since) is
// drawn again over them: the cell cleared to colour 0, the glyph in colour 1.
void DrawScaledText(const GraphicsFrame& frame, const FrameScale& scale, PixelRect area,
                    std::vector<uint8_t>& bits);

// SampleFrame with the text drawn at the picture's size.
std::vector<uint8_t> SampleFrameWithText(const GraphicsFrame& frame, const FrameScale& scale,
                                         PixelRect area);

}  // namespace tarnex
