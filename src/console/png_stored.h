// PNG files without a compression library: the pixel data goes into stored (uncompressed)
// deflate blocks, which every PNG reader takes. For the build that has no zlib.
#pragma once
#include <cstdint>
#include <string>

namespace tarnex {

// The bytes of a PNG file of 8-bit pixels, `row_stride` bytes a row: palette indices into
// `colormap` (`entries` red-green-blue triples, 1-256), or red-green-blue triples when
// `colormap` is null.
std::string EncodeStoredPng(int width, int height, const uint8_t* buffer, int row_stride,
                            const uint8_t* colormap, int entries);

}  // namespace tarnex
