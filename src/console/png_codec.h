// Reading and writing PNG files: libpng on the desktop, a small encoder of our own where
// there is no libpng (the web build).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "console/png_file.h"

namespace tarnex {

// Writes 8-bit pixels, `row_stride` bytes a row: palette indices into `colormap` (`entries`
// red-green-blue triples), or red-green-blue triples when `colormap` is null.
bool WritePngImage(const std::string& path, int width, int height, const uint8_t* buffer,
                   int row_stride, const uint8_t* colormap, int entries);

// Any PNG file as 8-bit red, green, blue; nothing when it cannot be read.
std::optional<RgbImage> ReadPngImage(const std::string& path);

}  // namespace tarnex
