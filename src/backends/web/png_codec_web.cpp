// PNG files in the web build, which has no libpng: written with the stored encoder.
#include "console/files.h"
#include "console/png_codec.h"
#include "console/png_stored.h"

namespace tarnex {

bool WritePngImage(const std::string& path, int width, int height, const uint8_t* buffer,
                   int row_stride, const uint8_t* colormap, int entries) {
  const std::string bytes = EncodeStoredPng(width, height, buffer, row_stride, colormap, entries);
  return WriteWholeFile(path, bytes);
}

// The program in the browser only writes pictures (F12); it reads none.
std::optional<RgbImage> ReadPngImage(const std::string&) { return std::nullopt; }

}  // namespace tarnex
