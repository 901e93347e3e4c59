/*
 * Computes a checksum one byte at a time from a 256-entry table built on the first call.
 */
#include "console/crc32.h"

#include <array>

namespace tarnex {

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Undoes the final inversion of an earlier result, so Crc32(b, Crc32(a)) equals the checksum of
  // a followed by b.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (char byte : bytes) c = table[(c ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace tarnex
