// The help file format shared by THELP32.qkh and Tinfo.qkh: a header with the topic count,
// the index text and a table of topics, then the encoded texts. Titles and topic lines are
// CP437 text ended by ■; every stored text byte is its code plus kHelpTextOffset, modulo 256.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

// Chosen once for this program; the help compiler writes with it and the reader subtracts it.
constexpr uint8_t kHelpTextOffset = 0x5B;
constexpr uint8_t kHelpSeparator = 254;  // ■
constexpr int kMaxHelpTopics = 25;
constexpr int kMaxTopicBytes = 5160;
constexpr int kMaxTopicLines = 99;
constexpr int64_t kMaxHelpFileBytes = 65536;
constexpr int64_t kMaxTopicOffset = 65535;

struct TopicEntry {
  int32_t offset = 0;
  int length = 0;
};

struct HelpIndex {
  std::string file_name;
  int count = 0;                    // N, 1..25 once loaded
  std::vector<TopicEntry> topics;   // topic i at [i - 1]
  std::vector<std::string> titles;  // CP437, without their ■
};

// The topic on screen: its decoded bytes and where each line starts.
struct HelpTopic {
  std::string text;
  std::vector<int> line_starts;
  int lines() const { return static_cast<int>(line_starts.size()); }
};

// The whole file as read from disk. False when it cannot be read or is larger than 64 KB.
bool ReadHelpFileBytes(const std::string& file_name, std::vector<uint8_t>& bytes);

// The index of a file held in memory. On failure `index` is left empty (count 0).
bool ParseHelpIndex(std::span<const uint8_t> file, HelpIndex& index);
// One topic of a file held in memory: the number of lines, 0 on any failure (offset or
// length outside the format or the file, no ■, more than 99 lines).
int ParseTopic(std::span<const uint8_t> file, int64_t offset, int64_t length, HelpTopic& topic);

// The reader's two operations; both read the file afresh.
bool LoadHelpIndex(const std::string& full_name, HelpIndex& index);
int LoadTopic(const std::string& file_name, int64_t offset, int64_t length, HelpTopic& topic);

// True when `line` holds an attribute switch ("~" and a digit 0 to 3) at `at`.
inline bool IsAttributeSwitch(std::string_view line, size_t at) {
  return at + 1 < line.size() && line[at] == '~' && line[at + 1] >= '0' && line[at + 1] <= '3';
}

// Line 1..lines of the loaded topic, up to its ■; empty outside that range.
std::string_view TopicLine(const HelpTopic& topic, int line);

}  // namespace tarnex
