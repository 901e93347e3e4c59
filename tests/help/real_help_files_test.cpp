// The help files compiled from the texts in help/text/, as the build makes them.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarnex
