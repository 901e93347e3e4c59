// Two-colour images in the kitty graphics protocol: an image is sent once as a two-colour
// palette PNG (one bit a pixel: far less to pack than 24-bit RGB) and shown at its own size (scaled by us, never by the terminal, whose
// smoothing would lose one-pixel lines); later changes replace only their rectangle of it.
// Every command asks for no answer, so nothing comes back to the keyboard.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/backend.h"

namespace tarnex {

using Palette2 = std::array<std::array<uint8_t, 3>, 2>;

// Sends `bits` (width x height entries row by row, 1 for colour 1) as image `id` and shows
// it with its top-left corner at the cursor, the cursor left where it was.
std::string KittyTransmit(const uint8_t* bits, int width, int height, const Palette2& palette,
                          int id);

// Replaces the rectangle `area` (image coordinates) of image `id` by `bits` (area.width x
// area.height entries); the terminal shows the change at once.
std::string KittyPatch(const uint8_t* bits, PixelRect area, const Palette2& palette, int id);

// Removes image `id` from the screen and the terminal's memory.
std::string KittyDelete(int id);

// Base64 of bytes, as the protocol carries them.
std::string Base64(const std::string& bytes);

}  // namespace tarnex
