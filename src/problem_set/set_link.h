// A problem set as a link: the page's address, then "#set=" and the set compressed (raw
// deflate) in base64url, so that the set travels in the link and no server sees it. The
// compression is the caller's (zlib here, the browser's CompressionStream in the page).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnex::problem_set {

constexpr std::string_view kLinkMark = "#set=";
// Past this length a link is hard to pass around (mail, chat, learning platforms): such a
// set is better given out as a file.
constexpr size_t kMaxLinkChars = 32 * 1024;

// RFC 4648 base64url without padding.
std::string Base64Url(std::string_view bytes);
// False for a character outside the alphabet or a length no encoding has.
bool FromBase64Url(std::string_view text, std::string& bytes);

// `page` (its own fragment dropped) + "#set=" + the encoded bytes.
std::string SetLink(std::string_view page, std::string_view compressed);
// The compressed set of a link (or of its fragment alone); false when it holds none.
bool LinkPayload(std::string_view link, std::string& compressed);

}  // namespace tarnex::problem_set
