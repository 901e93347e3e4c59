// Sixel images of two-colour bitmaps, small enough to send on every change: each band of
// six rows is filled with colour 0 in one run, then only the colour-1 sixels are drawn
// over it, run-length coded.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tarnex {

// `bits` holds width x height entries row by row, 1 for colour 1. The image is drawn at the
// cursor with square pixels and covers exactly its rows: the last band paints only the
// rows it has, so nothing below the image is touched.
std::string EncodeSixel(const uint8_t* bits, int width, int height,
                        const std::array<std::array<uint8_t, 3>, 2>& palette);

}  // namespace tarnex
