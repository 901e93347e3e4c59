// The help files compiled from the texts in help/text/, as the build makes them.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <tuple>

#include "help/help_file.h"
#include "help/help_source.h"
#include "help/help_test_support.h"

namespace tarnex {
namespace {

// Compiles one of the real source directories; false (and the test skipped) before it exists.
bool CompileReal(const std::string& base, std::vector<uint8_t>& image) {
  auto dir = testing::RepositoryDir() / "help" / "text" / base;
  if (!std::filesystem::exists(dir)) return false;
  std::string error;
  EXPECT_TRUE(CompileHelpSources(dir.string(), image, error)) << error;
  return true;
}

int TopicLines(const std::vector<uint8_t>& image, const HelpIndex& index, int topic) {
  HelpTopic loaded;
  const TopicEntry& entry = index.topics[topic - 1];
  return ParseTopic(image, entry.offset, entry.length, loaded);
}

TEST(RealHelpFilesTest, EveryTopicTheProgramOpensHasLines) {
  std::vector<uint8_t> image;
  if (!CompileReal("THELP32", image)) GTEST_SKIP() << "help/text/THELP32 is not written yet";
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(image, index));
  for (int topic : {2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 17, 18, 20}) {
    ASSERT_LE(topic, index.count) << "topic " << topic << " is missing";
    EXPECT_GE(TopicLines(image, index, topic), 1) << "topic " << topic;
  }
}

TEST(RealHelpFilesTest, EveryGeneralInformationTopicHasLines) {
  std::vector<uint8_t> image;
  if (!CompileReal("Tinfo", image)) GTEST_SKIP() << "help/text/Tinfo is not written yet";
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(image, index));
  for (int topic = 1; topic <= index.count; ++topic)
    EXPECT_GE(TopicLines(image, index, topic), 1) << "topic " << topic;
}

// Every line of every topic of a compiled file, the colour switches taken out.
std::vector<std::string> TopicTexts(const std::vector<uint8_t>& image, const HelpIndex& index) {
  std::vector<std::string> texts;
  for (int topic = 1; topic <= index.count; ++topic) {
    HelpTopic loaded;
    const TopicEntry& entry = index.topics[topic - 1];
    int lines = ParseTopic(image, entry.offset, entry.length, loaded);
    std::string text;
    for (int line = 1; line <= lines; ++line) {
      std::string_view raw = TopicLine(loaded, line);
      for (size_t k = 0; k < raw.size(); ++k) {
        if (IsAttributeSwitch(raw, k)) {
          ++k;
          continue;
        }
        text += raw[k];
      }
      text += ' ';
    }
    texts.push_back(std::regex_replace(text, std::regex(" +"), " "));
  }
  return texts;
}

// The index shows titles, no numbers: a topic that sends the reader to "topic 20" makes
// them count lines. References name the title, and the title must exist.
TEST(RealHelpFilesTest, TopicsNameOtherTopicsByTheirIndexTitles) {
  std::vector<uint8_t> help, info;
  if (!CompileReal("THELP32", help) || !CompileReal("Tinfo", info))
    GTEST_SKIP() << "the help texts are not written yet";
  HelpIndex help_index, info_index;
  ASSERT_TRUE(ParseHelpIndex(help, help_index));
  ASSERT_TRUE(ParseHelpIndex(info, info_index));
  std::set<std::string> titles(help_index.titles.begin(), help_index.titles.end());
  titles.insert(info_index.titles.begin(), info_index.titles.end());
  titles.insert("General information");  // the second file, as the Info column names it

  const std::regex number(R"(\btopics?\s*(no\.?\s*|#\s*)?\d)", std::regex::icase);
  // "see "Title"", "in "Title"", "and "Title"": the forms a reference takes.
  const std::regex reference(R"re(\b(see|in|of|and|as in) "([^"]+)")re");
  int references = 0;
  for (auto [name, image, index] : {std::tuple{"THELP32", &help, &help_index},
                                    std::tuple{"Tinfo", &info, &info_index}}) {
    std::vector<std::string> texts = TopicTexts(*image, *index);
    for (size_t t = 0; t < texts.size(); ++t) {
      std::smatch m;
      EXPECT_FALSE(std::regex_search(texts[t], m, number))
          << name << " topic " << t + 1 << " names a topic by number: " << m.str();
      for (auto it = std::sregex_iterator(texts[t].begin(), texts[t].end(), reference);
           it != std::sregex_iterator(); ++it) {
        std::string quoted = (*it)[2];
        // After "in" or "of" a quote may be a screen text; after "see" it is a title.
        if ((*it)[1] != "see" && !titles.count(quoted)) continue;
        ++references;
        EXPECT_TRUE(titles.count(quoted))
            << name << " topic " << t + 1 << " refers to \"" << quoted << "\", no index title";
      }
    }
  }
  EXPECT_GE(references, 20);
}

}  // namespace
}  // namespace tarnex
