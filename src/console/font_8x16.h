// The 8x16 glyphs of the 256 code-page-437 characters, for text on the graphics screen.
// Made at build time from the Terminus font (SIL Open Font License 1.1).
#pragma once
#include <cstdint>

namespace tarnex {

// One byte per pixel row, top row first; the leftmost pixel is the high bit.
extern const uint8_t kFont8x16[256][16];

}  // namespace tarnex
