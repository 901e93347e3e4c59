/*
 * Turns a directory of UTF-8 topic sources into the encoded help file image, or into one error
 * message naming the spot. CompileHelpSources gathers and orders the files, ParseHelpSource checks
 * and converts each to CP437, and EncodeHelpFile lays out the result. Checking comes before
 * encoding because the encoder stores sizes in 16-bit fields without testing them. The total size
 * is the exception, since it is known only once the image exists. No state outlives a call;
 * results and errors travel through the reference parameters.
 */
#include "help/help_source.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

#include "console/cp437.h"
#include "console/faults.h"
#include "console/files.h"
#include "help/help_file.h"

namespace tarnex {
namespace {

// Stores the low byte first and overwrites in place, so both bytes must already exist in `out`.
// Bits above the 16th are dropped: 65536 would be stored as 0.
void PutInt16(std::vector<uint8_t>& out, size_t at, int v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void PutInt32(std::vector<uint8_t>& out, size_t at, int64_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>((v >> (8 * k)) & 0xFF);
}

// The sum is cut back to a byte, so it wraps: the separator 254 plus 0x5B is 0x159 and is stored
// as 0x59.
void AppendEncoded(std::vector<uint8_t>& out, std::string_view cp437) {
  for (char ch : cp437)
    out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(ch) + kHelpTextOffset));
}

// The separator follows the last line too, so an empty line still costs one byte and the result's
// size is the length the topic table records.
std::string TopicText(const HelpSourceTopic& topic) {
  std::string text;
  for (const std::string& line : topic.lines) text += line + static_cast<char>(kHelpSeparator);
  return text;
}

// A column of 0 means the error concerns the whole line, and the column is left out.
std::string Where(const std::string& name, int line, int column = 0) {
  std::string s = name + ":" + std::to_string(line);
  if (column > 0) s += ":" + std::to_string(column);
  return s + ": ";
}

std::string CodePoint(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// One source line, UTF-8 to CP437, refusing what the help file cannot hold.
bool ConvertLine(std::string_view utf8, const std::string& name, int line_no, std::string& out,
                 std::string& error) {
  out.clear();
  size_t i = 0;
  int column = 0;
  while (i < utf8.size()) {
    ++column;
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the number of continuation bytes; 9 marks a byte that cannot start a
    // character.
    size_t extra = b < 0x80             ? 0
                   : (b & 0xE0) == 0xC0 ? 1
                   : (b & 0xF0) == 0xE0 ? 2
                   : (b & 0xF8) == 0xF0 ? 3
                                        : 9;
    // The last continuation byte must lie inside the line, or the loop below would read past its
    // end.
    bool valid = extra != 9 && i + extra < utf8.size();
    // The mask keeps the payload bits of the lead byte. For C3 A9, `extra` is 1, the mask is 0x1F
    // and 3 remains; the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (size_t k = 1; valid && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point each length may carry. It refuses overlong forms such as C0 80, which
    // would otherwise decode to 0.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (valid && extra > 0 &&
        (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      error = Where(name, line_no, column) + "not valid UTF-8";
      return false;
    }
    i += extra + 1;
    // Tabs are refused here as well, since each stored byte has to stand for one screen cell.
    if (cp < 32 || cp == 127) {
      error =
          Where(name, line_no, column) + "control character " + CodePoint(cp) + " is not allowed";
      return false;
    }
    uint8_t code = UnicodeToCp437(cp);
    // A '?' that did not come from a '?' in the source is taken as the sign that the character has
    // no CP437 code.
    if (code == '?' && cp != '?') {
      error =
          Where(name, line_no, column) + "character " + CodePoint(cp) + " is not in code page 437";
      return false;
    }
    // Stored inside a line, this code would end the line early and shift every line after it.
    if (code == kHelpSeparator) {
      error = Where(name, line_no, column) +
              "\"\xE2\x96\xA0\" separates the lines of the help file and cannot be written";
      return false;
    }
    out += static_cast<char>(code);
  }
  return true;
}

}  // namespace

// A switch counts for nothing, so "~1Hi~0" is 2 wide; a "~" without a digit 0 to 3 after it counts
// as an ordinary character.
int VisibleWidth(std::string_view line) {
  int width = 0;
  for (size_t k = 0; k < line.size(); ++k) {
    if (IsAttributeSwitch(line, k)) {
      ++k;
      continue;
    }
    ++width;
  }
  return width;
}

// The topic table sits in the header, but its offsets depend on the data behind it. The header is
// therefore reserved as zeros and filled in while the texts are appended. With two topics it takes
// 6 + 12 = 18 bytes, so the index text starts at offset 18.
std::vector<uint8_t> EncodeHelpFile(const std::vector<HelpSourceTopic>& topics) {
  size_t n = topics.size();
  size_t header = 6 + 6 * n;
  std::vector<uint8_t> out(header, 0);
  std::string index;
  for (const HelpSourceTopic& t : topics) index += t.title + static_cast<char>(kHelpSeparator);
  PutInt16(out, 0, static_cast<int>(n));
  PutInt16(out, 2, static_cast<int>(header));
  PutInt16(out, 4, static_cast<int>(index.size()));
  AppendEncoded(out, index);
  for (size_t i = 0; i < n; ++i) {
    std::string text = TopicText(topics[i]);
    // The offset must be taken before the text is appended, while the size of `out` is still the
    // topic's start.
    PutInt32(out, 6 + 6 * i, static_cast<int64_t>(out.size()));
    PutInt16(out, 10 + 6 * i, static_cast<int>(text.size()));
    AppendEncoded(out, text);
  }
  return out;
}

// Stops at the first error, which may leave `topic` partly filled; use it only after a true
// result.
bool ParseHelpSource(std::string_view utf8, const std::string& name, HelpSourceTopic& topic,
                     std::string& error) {
  topic = HelpSourceTopic{};
  utf8 = WithoutByteOrderMark(utf8);  // an editor's "UTF-8 with BOM"
  std::vector<std::string_view> raw;
  size_t start = 0;
  // A final newline adds no line, but a blank line before the end does: "a\n" gives one line,
  // "a\n\n" gives two.
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    raw.push_back(line);
    start = end + 1;
  }
  if (raw.empty() || raw[0].empty()) {
    error = Where(name, 1) + "the first line must be the topic's title";
    return false;
  }
  if (!ConvertLine(raw[0], name, 1, topic.title, error)) return false;
  // Measured after conversion, when each character is one byte; the UTF-8 length would overcount
  // accented letters.
  if (static_cast<int>(topic.title.size()) > kMaxHelpTitleLength) {
    error = Where(name, 1) + "title is " + std::to_string(topic.title.size()) +
            " characters long, at most " + std::to_string(kMaxHelpTitleLength) + " fit the index";
    return false;
  }
  if (raw.size() == 1) {
    error = Where(name, 1) + "the topic has no lines";
    return false;
  }
  for (size_t k = 1; k < raw.size(); ++k) {
    int line_no = static_cast<int>(k) + 1;
    if (static_cast<int>(k) > kMaxTopicLines) {
      error = Where(name, line_no) + "more than " + std::to_string(kMaxTopicLines) + " topic lines";
      return false;
    }
    std::string line;
    if (!ConvertLine(raw[k], name, line_no, line, error)) return false;
    int width = VisibleWidth(line);
    if (width > kMaxHelpLineWidth) {
      error = Where(name, line_no) + "line shows " + std::to_string(width) +
              " characters, at most " + std::to_string(kMaxHelpLineWidth) + " fit the window";
      return false;
    }
    topic.lines.push_back(std::move(line));
  }
  // The byte limit needs its own check because switches and separators take space in the file but
  // none in the width tested above.
  size_t bytes = TopicText(topic).size();
  if (bytes > static_cast<size_t>(kMaxTopicBytes)) {
    error = Where(name, static_cast<int>(raw.size())) + "topic text is " + std::to_string(bytes) +
            " bytes, at most " + std::to_string(kMaxTopicBytes);
    return false;
  }
  return true;
}

// On failure `image` is empty and `error` is set.
bool CompileHelpSources(const std::string& directory, std::vector<uint8_t>& image,
                        std::string& error) {
  namespace fs = std::filesystem;
  image.clear();
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  if (ec) {
    error = directory + ": cannot read the directory: " + ec.message();
    return false;
  }
  // Directory order is unspecified; the map sorts by number, which the gap check and the topic
  // order rely on.
  std::map<int, fs::path> sources;
  for (const fs::directory_entry& entry : it) {
    std::string file = entry.path().filename().string();
    if (file.empty() || file[0] == '.' || entry.path().extension() != ".txt") continue;
    // Six characters means two digits plus ".txt". "1.txt" and "00.txt" both end up as 0 and are
    // refused rather than skipped.
    bool numbered = file.size() == 6 && std::isdigit(static_cast<unsigned char>(file[0])) &&
                    std::isdigit(static_cast<unsigned char>(file[1]));
    int number = numbered ? (file[0] - '0') * 10 + (file[1] - '0') : 0;
    if (number < 1) {
      error = entry.path().string() + ": topic sources are named 01.txt, 02.txt, ...";
      return false;
    }
    sources[number] = entry.path();
  }
  if (sources.empty()) {
    error = directory + ": no topic sources (01.txt, 02.txt, ...)";
    return false;
  }
  // With 01 and 03 present, 03 meets an expected 2 and the error names 02.txt as missing.
  int expected = 1;
  for (const auto& [number, path] : sources) {
    if (number != expected) {
      char missing[16];
      std::snprintf(missing, sizeof missing, "%02d", expected);
      error = path.string() + ": topic " + missing + ".txt is missing before it";
      return false;
    }
    ++expected;
  }
  if (static_cast<int>(sources.size()) > kMaxHelpTopics) {
    error = sources.rbegin()->second.string() + ": more than " + std::to_string(kMaxHelpTopics) +
            " topics";
    return false;
  }

  std::vector<HelpSourceTopic> topics;
  for (const auto& [number, path] : sources) {
    std::string text;
    const int failure = ReadRegularFile(path.string(), static_cast<size_t>(kMaxHelpFileBytes), text);
    if (failure != 0) {
      // A topic past the whole file's bound could never be compiled into it.
      error = path.string() + (failure == kFileTooLarge ? ": larger than a help file may be"
                                                        : ": cannot be read");
      return false;
    }
    HelpSourceTopic topic;
    if (!ParseHelpSource(text, path.string(), topic, error)) return false;
    topics.push_back(std::move(topic));
  }
  image = EncodeHelpFile(topics);
  // Topics within their own limits can still be too large together: 25 times 5160 bytes is 129000.
  // Staying below 65536 also keeps each topic offset within kMaxTopicOffset.
  if (static_cast<int64_t>(image.size()) >= kMaxHelpFileBytes) {
    error = directory + ": the help file would be " + std::to_string(image.size()) +
            " bytes, it must stay below " + std::to_string(kMaxHelpFileBytes);
    image.clear();
    return false;
  }
  return true;
}

}  // namespace tarnex
