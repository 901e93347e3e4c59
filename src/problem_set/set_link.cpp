/*
 * Carries compressed bytes in a link's fragment and gets them back. SetLink and LinkPayload handle
 * the mark, while the Base64Url pair shifts six-bit groups through a small bit buffer.
 */
#include "problem_set/set_link.h"

#include <cstdint>

namespace tarnex::problem_set {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}
}  // namespace

std::string Base64Url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t bits = 0;
  int held = 0;
  for (char byte : bytes) {
    // At most 12 bits are waiting at a time, so older ones may shift off the top.
    bits = (bits << 8) | static_cast<uint8_t>(byte);
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kAlphabet[(bits >> held) & 63];
    }
  }
  // The last bits are padded with zeros on the right: the byte FF gives "_" and then 110000, which
  // is "w".
  if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63];
  return out;
}

bool FromBase64Url(std::string_view text, std::string& bytes) {
  bytes.clear();
  // One character left over carries six bits, too few for a byte.
  if (text.size() % 4 == 1) return false;
  uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    int value = ValueOf(c);
    if (value < 0) return false;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>((bits >> held) & 0xFF);
    }
  }
  // The bits left over belong to no byte and must be zero, as an encoder leaves them.
  return (bits & ((1u << held) - 1)) == 0;
}

std::string SetLink(std::string_view page, std::string_view compressed) {
  // Without a '#', find gives npos and substr keeps the whole page address.
  return std::string(page.substr(0, page.find('#'))) + std::string(kLinkMark) +
         Base64Url(compressed);
}

bool LinkPayload(std::string_view link, std::string& compressed) {
  size_t at = link.find(kLinkMark);
  if (at == std::string_view::npos) return false;
  return FromBase64Url(link.substr(at + kLinkMark.size()), compressed);
}

}  // namespace tarnex::problem_set
