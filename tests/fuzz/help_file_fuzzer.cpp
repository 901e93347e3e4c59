// libFuzzer target for the help file reader: any bytes as a help file, read both from memory
// and through the file functions, which must agree; every topic of its table is loaded.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "help/help_file.h"

namespace {

// A scratch file for the file functions, removed again after each input.
const std::string& ScratchFile() {
  static const std::string name = "/tmp/tarnex-help-fuzz-" + std::to_string(getpid());
  return name;
}

struct RemoveScratch {
  ~RemoveScratch() { unlink(ScratchFile().c_str()); }
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckTopic(const tarnex::HelpTopic& topic, int lines) {
  Check(topic.lines() == lines);
  Check(lines >= 0 && lines <= tarnex::kMaxTopicLines);
  Check(static_cast<int>(topic.text.size()) <= tarnex::kMaxTopicBytes);
  for (int line = 0; line <= lines + 1; ++line) {
    std::string_view text = tarnex::TopicLine(topic, line);
    Check(text.find(static_cast<char>(tarnex::kHelpSeparator)) == std::string_view::npos);
    if (line < 1 || line > lines) Check(text.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  tarnex::HelpIndex index;
  bool loaded = tarnex::ParseHelpIndex(file, index);

  RemoveScratch remove;
  std::FILE* f = std::fopen(ScratchFile().c_str(), "wb");
  if (!f) abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  tarnex::HelpIndex from_disk;
  Check(tarnex::LoadHelpIndex(ScratchFile(), from_disk) == loaded);

  if (!loaded) {
    Check(index.count == 0 && index.titles.empty());
    // Topics are read from the raw bytes too: the table of a rejected file is still tried.
    tarnex::HelpTopic topic;
    if (size >= 12) {
      int64_t offset = static_cast<int32_t>(data[6] | data[7] << 8 | data[8] << 16 |
                                            static_cast<uint32_t>(data[9]) << 24);
      int64_t length = static_cast<int16_t>(data[10] | data[11] << 8);
      CheckTopic(topic, tarnex::ParseTopic(file, offset, length, topic));
    }
    return 0;
  }
  Check(index.count >= 1 && index.count <= tarnex::kMaxHelpTopics);
  Check(static_cast<int>(index.titles.size()) == index.count);
  Check(from_disk.titles == index.titles);
  for (const std::string& title : index.titles)
    Check(title.find(static_cast<char>(tarnex::kHelpSeparator)) == std::string::npos);
  for (size_t i = 0; i < index.topics.size(); ++i) {
    const tarnex::TopicEntry& entry = index.topics[i];
    tarnex::HelpTopic topic;
    int lines = tarnex::ParseTopic(file, entry.offset, entry.length, topic);
    CheckTopic(topic, lines);
    if (i > 0) continue;  // reading the file again for every topic would slow the run down
    tarnex::HelpTopic again;
    Check(tarnex::LoadTopic(ScratchFile(), entry.offset, entry.length, again) == lines);
    Check(again.text == topic.text);
  }
  return 0;
}
