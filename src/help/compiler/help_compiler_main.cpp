// tarnex-helpc: compiles a directory of topic sources (01.txt, 02.txt, ...) into a help file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "help/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tarnex-helpc SOURCE_DIRECTORY OUTPUT_FILE\n";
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
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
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
