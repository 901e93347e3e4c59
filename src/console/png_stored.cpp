/*
 * Builds a PNG in memory as a signature followed by chunks. The rows are first gathered into one
 * buffer with their filter bytes, then cut into stored blocks inside a zlib stream, and that
 * stream becomes a single IDAT chunk. Chunk frames each part, and Put32 writes the big-endian
 * numbers that PNG and the zlib checksum need.
 */
#include "console/png_stored.h"

#include <algorithm>
#include <string_view>

#include "console/crc32.h"

namespace tarnex {
namespace {

void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // The length counts the data alone, but the CRC covers type and data, so the start is taken
  // after the length.
  const size_t start = out.size();
  out += type;
  out += data;
  Put32(out, Crc32(std::string_view(out).substr(start)));
}

}  // namespace

std::string EncodeStoredPng(int width, int height, const uint8_t* buffer, int row_stride,
                            const uint8_t* colormap, int entries) {
  const int channels = colormap ? 1 : 3;
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header += '\x08';                        // bit depth
  header += colormap ? '\x03' : '\x02';    // palette or red-green-blue
  header += std::string(3, '\0');          // deflate, adaptive filters, no interlace
  Chunk(out, "IHDR", header);
  if (colormap) Chunk(out, "PLTE", std::string(reinterpret_cast<const char*>(colormap), 3 * entries));

  // Each row with filter type 0, then the zlib stream of stored blocks.
  std::string raw;
  const size_t row_bytes = static_cast<size_t>(width) * channels;
  raw.reserve((row_bytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(buffer) + static_cast<size_t>(y) * row_stride, row_bytes);
  }
  std::string z = "\x78\x01";
  constexpr size_t kBlock = 65535;
  size_t at = 0;
  // Tested at the end, so that even empty data gets a final block. For 640x480 red-green-blue, 480
  // rows of 1921 bytes make 922080 bytes: 14 full blocks and a last one of 4590.
  do {
    const size_t n = std::min(kBlock, raw.size() - at);
    z += at + n == raw.size() ? '\x01' : '\x00';
    // Deflate wants the length and then its complement low byte first, unlike the big-endian PNG
    // fields; 65535 is the largest length 16 bits hold.
    z += static_cast<char>(n & 0xFF), z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF), z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
  for (char ch : raw) {
    a = (a + static_cast<uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", "");
  return out;
}

}  // namespace tarnex
