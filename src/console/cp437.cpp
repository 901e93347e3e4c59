/*
 * Converts text between UTF-8 and the one-byte codes the screen uses. One table, indexed by code,
 * serves both directions: it is read directly on the way out, and a hash map derived from it on
 * first use answers the way in. Decoding never fails: malformed bytes pass through unchanged, and
 * characters without a code become a question mark.
 */
#include "console/cp437.h"

#include <array>
#include <unordered_map>

namespace tarnex {
namespace {

// The position is the code, so an entry must never be moved or dropped. The first 32 entries are
// the glyphs shown for control codes, not the controls themselves.
constexpr std::array<char32_t, 256> kTable = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  // Built once, on the first call, and never deleted, so it can still be used while static objects
  // are destroyed at exit.
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, uint8_t>;
    // Counting down lets the lowest code win when a character appears twice. The blank stands at 0
    // and 32, so the loop leaves it at 0 and the next line puts it back to 32.
    for (int i = 255; i >= 0; --i) (*t)[kTable[i]] = static_cast<uint8_t>(i);
    (*t)[U' '] = 32;
    // Look-alikes a source text or a terminal may use for the same glyph.
    (*t)[U'μ'] = 230;
    (*t)[U'β'] = 225;
    (*t)[U'Ω'] = 234;
    (*t)[U'∈'] = 238;
    (*t)[U'∑'] = 228;
    return t;
  }();
  return *table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return kTable[code]; }

uint8_t UnicodeToCp437(char32_t cp) {
  // Control characters fall through to the map, which does not hold them, so a line feed comes
  // back as a question mark.
  if (cp < 128 && cp >= 32) return static_cast<uint8_t>(cp);
  const auto& table = ReverseTable();
  auto it = table.find(cp);
  return it == table.end() ? static_cast<uint8_t>('?') : it->second;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The last continuation byte must lie inside the text, or the loop below would read past its
    // end.
    bool ok = extra > 0 && i + extra < utf8.size();
    // Keeps the payload bits of the lead byte. For E2 96 92, extra is 2 and the mask 0x0F, giving
    // 2; the two following bytes make it 0x96 and then 0x2592, which is code 177.
    char32_t cp = b & (0x3F >> extra);
    for (size_t k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {  // ASCII, or a lone byte already in CP437
      // Only this byte is consumed, so decoding starts afresh at the next one after a broken
      // sequence.
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    out += static_cast<char>(UnicodeToCp437(cp));
    i += extra + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // A starting size only: line-drawing characters take three bytes each, and the string grows when
  // needed.
  out.reserve(cp437.size() * 2);
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string Cp437TextToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437) {
    // The table would turn these four into the glyphs ○, ◙, ♀ and ♪.
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r')
      out += c;
    else
      AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  }
  return out;
}

}  // namespace tarnex
