#include "backends/shared/kitty_encoder.h"

#include <zlib.h>

#include <algorithm>

namespace tarnex {
namespace {

constexpr size_t kChunk = 4096;  // the protocol's largest payload per command

// The bits as RGB bytes through the palette, zlib-compressed.
std::string CompressedRgb(const uint8_t* bits, size_t count, const Palette2& palette) {
  std::string rgb(count * 3, '\0');
  char* out = rgb.data();
  for (size_t i = 0; i < count; ++i) {
    const auto& c = palette[bits[i] & 1];
    *out++ = static_cast<char>(c[0]);
    *out++ = static_cast<char>(c[1]);
    *out++ = static_cast<char>(c[2]);
  }
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(rgb.data()), static_cast<uLong>(rgb.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return "";
  packed.resize(size);
  return packed;
}

// One command with its keys and payload, split into chunks the terminal accepts.
std::string Command(const std::string& keys, const std::string& data) {
  std::string payload = Base64(data);
  std::string out;
  size_t at = 0;
  do {
    size_t n = std::min(kChunk, payload.size() - at);
    bool more = at + n < payload.size();
    out += "\x1b_G";
    out += at == 0 ? keys + ",m=" : "q=2,m=";
    out += more ? '1' : '0';
    out += ';';
    out.append(payload, at, n);
    out += "\x1b\\";
    at += n;
  } while (at < payload.size());
  return out;
}

}  // namespace

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                 static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string KittyTransmit(const uint8_t* bits, int width, int height, const Palette2& palette,
                          int id) {
  if (width <= 0 || height <= 0) return "";
  std::string keys = "a=T,q=2,f=24,o=z,C=1,i=" + std::to_string(id) +
                     ",p=1,s=" + std::to_string(width) + ",v=" + std::to_string(height);
  return Command(keys, CompressedRgb(bits, static_cast<size_t>(width) * height, palette));
}

std::string KittyPatch(const uint8_t* bits, PixelRect area, const Palette2& palette, int id) {
  if (area.empty()) return "";
  std::string keys = "a=f,q=2,f=24,o=z,r=1,X=1,i=" + std::to_string(id) +
                     ",x=" + std::to_string(area.x) + ",y=" + std::to_string(area.y) +
                     ",s=" + std::to_string(area.width) + ",v=" + std::to_string(area.height);
  return Command(keys, CompressedRgb(bits, static_cast<size_t>(area.width) * area.height, palette));
}

std::string KittyDelete(int id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

}  // namespace tarnex
