/*
 * Decodes a binary help file: a little-endian header with the topic table, a block of titles, and
 * topic texts whose bytes are stored shifted by a constant. The index supplies the offset and
 * length that a later topic load needs, and each load reads the file afresh. Ranges are checked
 * before bytes are taken, and results are built in a local and moved out only on success, so a
 * caller never sees a half-parsed index or topic.
 */
#include "help/help_file.h"

#include "console/files.h"

namespace tarnex {
namespace {

int16_t ReadInt16(std::span<const uint8_t> b, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

int32_t ReadInt32(std::span<const uint8_t> b, size_t at) {
  // Assembled unsigned, so that a high top byte is not shifted into a sign bit.
  uint32_t v = static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
               (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
  return static_cast<int32_t>(v);
}

char Decode(uint8_t stored) {
  return static_cast<char>(static_cast<uint8_t>(stored - kHelpTextOffset));
}

// The bytes [offset, offset + length) of the file, or false when they are not all there.
bool Slice(std::span<const uint8_t> file, int64_t offset, int64_t length,
           std::span<const uint8_t>& out) {
  if (offset < 0 || length < 0) return false;
  auto size = static_cast<int64_t>(file.size());
  // Compared by subtraction, because offset + length could overflow.
  if (offset > size || length > size - offset) return false;
  out = file.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
  return true;
}

}  // namespace

bool ReadHelpFileBytes(const std::string& file_name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::string contents;
  if (ReadRegularFile(file_name, static_cast<size_t>(kMaxHelpFileBytes), contents) != 0)
    return false;
  bytes.assign(contents.begin(), contents.end());
  return true;
}

bool ParseHelpIndex(std::span<const uint8_t> file, HelpIndex& index) {
  HelpIndex parsed;
  // The file name survives either outcome: the final move carries this copy, and a failed parse
  // clears only the other fields.
  parsed.file_name = index.file_name;
  index.count = 0;
  index.topics.clear();
  index.titles.clear();
  if (file.size() > static_cast<size_t>(kMaxHelpFileBytes) || file.size() < 6) return false;

  int n = ReadInt16(file, 0);
  int text_at = ReadInt16(file, 2);
  int text_length = ReadInt16(file, 4);
  if (n < 1 || n > kMaxHelpTopics) return false;
  size_t header = 6 + 6 * static_cast<size_t>(n);
  if (file.size() < header) return false;
  // Entries follow the 6-byte header, 6 bytes each: the second has its offset at 12 and its length
  // at 16.
  for (int i = 0; i < n; ++i) {
    TopicEntry entry;
    entry.offset = ReadInt32(file, 6 + 6 * i);
    entry.length = ReadInt16(file, 10 + 6 * i);
    parsed.topics.push_back(entry);
  }

  std::span<const uint8_t> text;
  if (!Slice(file, text_at, text_length, text)) return false;
  std::string decoded;
  decoded.reserve(text.size());
  for (uint8_t b : text) decoded += Decode(b);

  size_t start = 0;
  // Each title needs its own separator, so too few fail the whole index; text after the nth is
  // ignored.
  for (int i = 0; i < n; ++i) {
    size_t end = decoded.find(static_cast<char>(kHelpSeparator), start);
    if (end == std::string::npos) return false;
    parsed.titles.push_back(decoded.substr(start, end - start));
    start = end + 1;
  }
  parsed.count = n;
  index = std::move(parsed);
  return true;
}

int ParseTopic(std::span<const uint8_t> file, int64_t offset, int64_t length, HelpTopic& topic) {
  topic = HelpTopic{};
  if (file.size() > static_cast<size_t>(kMaxHelpFileBytes)) return 0;
  // Only the upper limits are tested here; Slice rejects negative values.
  if (offset > kMaxTopicOffset || length > kMaxTopicBytes) return 0;
  std::span<const uint8_t> bytes;
  if (!Slice(file, offset, length, bytes)) return 0;

  HelpTopic loaded;
  loaded.text.reserve(bytes.size());
  int start = 0;
  for (size_t k = 0; k < bytes.size(); ++k) {
    char ch = Decode(bytes[k]);
    loaded.text += ch;
    // A line counts once its separator arrives: separators at 3 and 7 give starts 0 and 4, and a
    // tail without one gets no line.
    if (static_cast<uint8_t>(ch) == kHelpSeparator) {
      if (loaded.lines() == kMaxTopicLines) return 0;
      loaded.line_starts.push_back(start);
      start = static_cast<int>(k) + 1;
    }
  }
  if (loaded.lines() == 0) return 0;
  topic = std::move(loaded);
  return topic.lines();
}

bool LoadHelpIndex(const std::string& full_name, HelpIndex& index) {
  index = HelpIndex{};
  index.file_name = full_name;
  std::vector<uint8_t> bytes;
  if (!ReadHelpFileBytes(full_name, bytes)) return false;
  return ParseHelpIndex(bytes, index);
}

int LoadTopic(const std::string& file_name, int64_t offset, int64_t length, HelpTopic& topic) {
  topic = HelpTopic{};
  std::vector<uint8_t> bytes;
  if (!ReadHelpFileBytes(file_name, bytes)) return 0;
  return ParseTopic(bytes, offset, length, topic);
}

std::string_view TopicLine(const HelpTopic& topic, int line) {
  // Lines count from 1. The returned view points into topic.text, so it lasts only while the topic
  // is unchanged.
  if (line < 1 || line > topic.lines()) return {};
  size_t start = static_cast<size_t>(topic.line_starts[line - 1]);
  size_t end = topic.text.find(static_cast<char>(kHelpSeparator), start);
  if (end == std::string::npos) end = topic.text.size();
  return std::string_view(topic.text).substr(start, end - start);
}

}  // namespace tarnex
