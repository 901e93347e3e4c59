// CRC-32 (the polynomial of zlib, PNG and gzip), for file checksums without a library.
#pragma once
#include <cstdint>
#include <string_view>

namespace tarnex {

// The CRC-32 of `bytes`; `crc` continues an earlier one.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace tarnex
