// tarnex-helpc: compiles a directory of topic sources (01.txt, 02.txt, ...) into a help file;
// with --check, reads a help file back as the program would and lists its topics.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "help/help_file.h"
#include "help/help_source.h"

namespace {

int CheckHelpFile(const std::string& name) {
  tarnex::HelpIndex index;
  if (!tarnex::LoadHelpIndex(name, index)) {
    std::cerr << "tarnex-helpc: " << name << ": not a readable help file\n";
    return 1;
  }
  int failures = 0;
  for (int i = 1; i <= index.count; ++i) {
    tarnex::HelpTopic topic;
    const tarnex::TopicEntry& entry = index.topics[i - 1];
    int lines = tarnex::LoadTopic(name, entry.offset, entry.length, topic);
    std::cout << i << "\t" << lines << " lines\t" << tarnex::Cp437ToUtf8(index.titles[i - 1])
              << "\n";
    if (lines == 0) ++failures;
  }
  if (failures > 0) {
    std::cerr << "tarnex-helpc: " << name << ": " << failures << " topics cannot be shown\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") return CheckHelpFile(argv[2]);
  if (argc != 3) {
    std::cerr << "usage: tarnex-helpc SOURCE_DIRECTORY OUTPUT_FILE\n"
                 "       tarnex-helpc --check HELP_FILE\n";
    return 2;
  }
  std::string error;
  std::vector<uint8_t> image;
  if (!tarnex::CompileHelpSources(argv[1], image, error)) {
    std::cerr << "tarnex-helpc: " << error << "\n";
    return 1;
  }
  // Written beside the target and renamed, so a failed run never leaves half a help file.
  std::filesystem::path out = argv[2];
  std::filesystem::path temporary = out;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    if (!file) {
      std::cerr << "tarnex-helpc: " << temporary.string() << ": cannot be written\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, out, ec);
  if (ec) {
    std::cerr << "tarnex-helpc: " << out.string() << ": " << ec.message() << "\n";
    std::filesystem::remove(temporary, ec);
    return 1;
  }
  return 0;
}
