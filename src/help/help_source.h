// Topic sources of the help files and their encoding. A source directory holds 01.txt,
// 02.txt, ... (contiguous), UTF-8: the first line is the topic's index title, every further
// line one line of the topic with its "~0".."~3" switches written in place.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnex {

constexpr int kMaxHelpLineWidth = 74;  // the viewer's text width
constexpr int kMaxHelpTitleLength = 74;

struct HelpSourceTopic {
  std::string title;               // CP437
  std::vector<std::string> lines;  // CP437, switches included
};

// The characters of a topic line that are shown, without its attribute switches.
int VisibleWidth(std::string_view cp437_line);

// The file image of `topics` as given: nothing is checked, so tests can build files that
// break the limits.
std::vector<uint8_t> EncodeHelpFile(const std::vector<HelpSourceTopic>& topics);

// One source file's text. `name` is used in the error, which reads "name:line[:column]: ...".
bool ParseHelpSource(std::string_view utf8, const std::string& name, HelpSourceTopic& topic,
                     std::string& error);

// Every NN.txt of `directory`, checked against every limit of the format, as a file image.
bool CompileHelpSources(const std::string& directory, std::vector<uint8_t>& image,
                        std::string& error);

}  // namespace tarnex
