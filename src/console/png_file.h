// The graphics screen as a PNG file: Print Screen in graphics mode, script dumps, and the
// golden images of the tests.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"

namespace tarnex {

// Writes `region` of the frame (the whole frame when empty) as a two-colour palette PNG.
// Returns whether the file was written.
bool WritePng(const std::string& path, const GraphicsFrame& frame, PixelRect region = {});

// A two-colour palette PNG (one bit a pixel) of `bits` (width x height entries row by row,
// the low bit the colour index), made in memory and quickly rather than smallest; empty
// when it cannot be made.
std::string TwoColourPng(const uint8_t* bits, int width, int height,
                         const std::array<std::array<uint8_t, 3>, 2>& palette);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::array<uint8_t, 3>> pixels;  // row by row
  bool operator==(const RgbImage&) const = default;
};

// Writes an 8-bit red-green-blue PNG. Returns whether the file was written.
bool WriteRgbPng(const std::string& path, const RgbImage& image);

// Any PNG file as 8-bit red, green, blue; nothing when it cannot be read.
std::optional<RgbImage> ReadPng(const std::string& path);

// The frame's `region` (the whole frame when empty) as it shows through its palette.
RgbImage FrameToRgb(const GraphicsFrame& frame, PixelRect region = {});

}  // namespace tarnex
