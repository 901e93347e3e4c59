/*
 * Builds escape sequences as strings and leaves sending them to the caller. KittyTransmit and
 * KittyPatch pack their pixels as a PNG and pass it with their keys to Command, which encodes it
 * in Base64 and cuts it into chunks. The id ties the calls together: a patch or a delete must name
 * the image that was transmitted under it.
 */
#include "backends/shared/kitty_encoder.h"

#include <algorithm>

#include "console/png_file.h"

namespace tarnex {
namespace {

constexpr size_t kChunk = 4096;  // the protocol's largest payload per command

// One command with its keys and payload, split into chunks the terminal accepts.
std::string Command(const std::string& keys, const std::string& data) {
  std::string payload = Base64(data);
  std::string out;
  size_t at = 0;
  // A payload of 10000 characters goes out as 4096, 4096 and 1808, with m=1, 1 and 0. Testing at
  // the end lets an empty payload still produce one command.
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
    // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended over their
    // neighbours.
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                 static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes are left over here: the single byte "A" becomes "QQ==".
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
  std::string keys = "a=T,q=2,f=100,C=1,i=" + std::to_string(id) + ",p=1";
  return Command(keys, TwoColourPng(bits, width, height, palette));
}

std::string KittyPatch(const uint8_t* bits, PixelRect area, const Palette2& palette, int id) {
  if (area.empty()) return "";
  // X=1 overwrites the old pixels instead of blending, and r=1 edits the first frame in place.
  std::string keys = "a=f,q=2,f=100,r=1,X=1,i=" + std::to_string(id) +
                     ",x=" + std::to_string(area.x) + ",y=" + std::to_string(area.y);
  return Command(keys, TwoColourPng(bits, area.width, area.height, palette));
}

std::string KittyDelete(int id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

}  // namespace tarnex
