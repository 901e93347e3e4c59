/*
 * Checks the step from UTF-8 topic sources to the help file. ParseHelpSource takes one text, whose
 * first line is the title and the rest topic lines, and either fills a topic in CP437 or gives an
 * error that starts with the file name and line. CompileHelpSources does this for a directory of
 * numbered files and adds rules on names, topic count and total size. The first tests pass strings
 * directly; those on HelpDirectoryTest mostly write real files, and the fixture test feeds the
 * compiled image back through the reader.
 */
#include "help/help_source.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "help/help_file.h"
#include "help/help_test_support.h"

namespace tarnex {
namespace {

std::string Repeat(const std::string& line, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s += line + "\n";
  return s;
}

TEST(HelpSourceTest, TitleAndLinesBecomeCp437) {
  HelpSourceTopic topic;
  std::string error;
  // Mixes CR LF with plain LF: the CR must not end up in the title. Colour switches stay in the
  // stored line.
  ASSERT_TRUE(ParseHelpSource("Ω and µ\r\n~1Keys~0 are ►\n\nlast", "01.txt", topic, error))
      << error;
  EXPECT_EQ(Cp437ToUtf8(topic.title), "Ω and µ");
  ASSERT_EQ(topic.lines.size(), 3u);
  EXPECT_EQ(Cp437ToUtf8(topic.lines[0]), "~1Keys~0 are ►");
  EXPECT_EQ(topic.lines[1], "");
  EXPECT_EQ(topic.lines[2], "last");
}

TEST(HelpSourceTest, AByteOrderMarkIsNoPartOfTheTitle) {
  HelpSourceTopic with, without;
  std::string error;
  // The mark is three bytes in UTF-8; left in, it would become part of the title.
  ASSERT_TRUE(ParseHelpSource("\xEF\xBB\xBFOhm's law\na", "01.txt", with, error)) << error;
  ASSERT_TRUE(ParseHelpSource("Ohm's law\na", "01.txt", without, error));
  EXPECT_EQ(with.title, "Ohm's law");
  EXPECT_EQ(with.lines, without.lines);
}

TEST(HelpSourceTest, ATrailingNewlineEndsTheLastLine) {
  HelpSourceTopic with, without;
  std::string error;
  ASSERT_TRUE(ParseHelpSource("T\na\nb\n", "01.txt", with, error));
  ASSERT_TRUE(ParseHelpSource("T\na\nb", "01.txt", without, error));
  EXPECT_EQ(with.lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(without.lines, with.lines);
  // The first newline ends "a" and the second ends an empty line, so a blank line at the end is
  // kept.
  ASSERT_TRUE(ParseHelpSource("T\na\n\n", "01.txt", with, error));
  EXPECT_EQ(with.lines, (std::vector<std::string>{"a", ""}));
}

TEST(HelpSourceTest, SwitchesDoNotCountTowardsTheWidth) {
  EXPECT_EQ(VisibleWidth("~1ab~0c"), 3);
  EXPECT_EQ(VisibleWidth("~4a~"), 4);  // only ~0 to ~3 switch
  // The first "~" has no digit behind it and counts as a character; "~1" then switches, leaving
  // "~" and "x".
  EXPECT_EQ(VisibleWidth("~~1x"), 2);
  HelpSourceTopic topic;
  std::string error;
  // 78 bytes but 74 visible characters, which is the widest line allowed.
  EXPECT_TRUE(ParseHelpSource("T\n~2" + std::string(74, 'w') + "~0\n", "01.txt", topic, error))
      << error;
}

TEST(HelpSourceTest, RefusesWhatTheFileCannotHold) {
  struct Case {
    const char* what;
    std::string source;
    std::string message;  // the start of the error
  };
  const std::vector<Case> cases = {
      {"100 lines", "T\n" + Repeat("x", 100), "07.txt:101: more than 99 topic lines"},
      {"75 wide", "T\nok\n" + std::string(75, 'w') + "\n", "07.txt:3: line shows 75 characters"},
      {"75 wide with switches", "T\n~1" + std::string(75, 'w') + "\n", "07.txt:2: line shows 75"},
      {"long title", std::string(75, 't') + "\nx\n", "07.txt:1: title is 75 characters"},
      {"separator in a title", "Ti■tle\nx\n", "07.txt:1:3: \"■\" separates"},
      {"separator in a line", "T\nab\nxy ■\n", "07.txt:3:4: \"■\" separates"},
      {"not in CP437", "T\nprice €5\n", "07.txt:2:7: character U+20AC is not in code page 437"},
      {"tab", "T\na\tb\n", "07.txt:2:2: control character U+0009"},
      {"bad UTF-8", "T\nab\xC3(\n", "07.txt:2:3: not valid UTF-8"},
      {"overlong UTF-8", "T\n\xC0\xAF\n", "07.txt:2:1: not valid UTF-8"},
      {"cut UTF-8 at the end", "T\nx\xE2\x96", "07.txt:2:2: not valid UTF-8"},
      {"empty file", "", "07.txt:1: the first line must be the topic's title"},
      {"empty title", "\nx\n", "07.txt:1: the first line must be the topic's title"},
      {"no lines", "Title only\n", "07.txt:1: the topic has no lines"},
      {"over 5,160 bytes", "T\n" + Repeat(std::string(74, 'b'), 70),
       "07.txt:71: topic text is 5250 bytes"},
  };
  for (const Case& c : cases) {
    HelpSourceTopic topic;
    std::string error;
    EXPECT_FALSE(ParseHelpSource(c.source, "07.txt", topic, error)) << c.what;
    // Compares just the start, which leaves the rest of the wording free to change.
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.what << ": " << error;
  }
}

TEST(HelpSourceTest, LimitsThemselvesAreAccepted) {
  HelpSourceTopic topic;
  std::string error;
  // Two sources are needed because the limits exclude each other: 99 lines of full width would
  // take 99 x 75 = 7,425 bytes.
  std::string source = std::string(74, 't') + "\n" + Repeat(std::string(51, 'b'), 99);
  ASSERT_TRUE(ParseHelpSource(source, "01.txt", topic, error)) << error;  // 99 x 52 = 5,148 bytes
  EXPECT_EQ(topic.lines.size(), 99u);
  source = "T\n" + Repeat(std::string(74, 'b'), 68) + std::string(59, 'c') + "\n";  // 5,160 bytes
  EXPECT_TRUE(ParseHelpSource(source, "01.txt", topic, error)) << error;
}

// Each test gets its own scratch directory, so numbered files from one cannot fill a gap in
// another.
class HelpDirectoryTest : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  void Source(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before Compile runs.
    std::ofstream(scratch.path() / name, std::ios::binary) << text;
  }
  std::string Compile() {
    std::vector<uint8_t> image;
    std::string error;
    if (CompileHelpSources(scratch.path().string(), image, error)) return "ok";
    EXPECT_TRUE(image.empty());
    // Drops the directory, which differs between runs. What remains starts with "/" when a file is
    // at fault and with ":" when the directory as a whole is. This relies on errors beginning with
    // the path.
    return error.substr(scratch.path().string().size());
  }
};

TEST_F(HelpDirectoryTest, CompilesTheFixtureIntoAReadableFile) {
  auto image = testing::CompileFixture("basic");
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(image, index));
  ASSERT_EQ(index.count, 6);
  EXPECT_EQ(Cp437ToUtf8(index.titles[3]), "Ω, µ and ½ ░▒▓ in a title");
  HelpTopic topic;
  EXPECT_EQ(ParseTopic(image, index.topics[1].offset, index.topics[1].length, topic), 40);
  EXPECT_EQ(TopicLine(topic, 40), "Line 40 of forty");
}

TEST_F(HelpDirectoryTest, TopicsMustBeNumberedWithoutGaps) {
  // The directory fills up as the test goes on, so each result depends on the files written before
  // it.
  EXPECT_EQ(Compile(), ": no topic sources (01.txt, 02.txt, ...)");
  Source("01.txt", "One\na\n");
  Source("03.txt", "Three\nc\n");
  EXPECT_EQ(Compile(), "/03.txt: topic 02.txt is missing before it");
  Source("02.txt", "Two\nb\n");
  Source("notes.md", "not a topic");
  // Ends in .txt yet is passed over because of its leading dot.
  Source(".hidden.txt", "skipped");
  EXPECT_EQ(Compile(), "ok");
  // Would be next in number, but a single digit is not an accepted name, and it is reported
  // instead of skipped.
  Source("4.txt", "Four\nd\n");
  EXPECT_EQ(Compile(), "/4.txt: topic sources are named 01.txt, 02.txt, ...");
}

TEST_F(HelpDirectoryTest, ErrorsNameTheFile) {
  Source("01.txt", "One\na\n");
  Source("02.txt", "Two\nb ■\n");
  // The 12 characters take in file, line and column.
  EXPECT_EQ(Compile().substr(0, 12), "/02.txt:2:3:");
}

TEST_F(HelpDirectoryTest, AtMost25TopicsAndBelow64KB) {
  char name[16];
  for (int k = 1; k <= 26; ++k) {
    std::snprintf(name, sizeof name, "%02d.txt", k);
    Source(name, "T\nx\n");
  }
  EXPECT_EQ(Compile(), "/26.txt: more than 25 topics");
  // Without the 26th file the same directory compiles, which puts the limit at exactly 25.
  std::filesystem::remove(scratch.path() / "26.txt");
  EXPECT_EQ(Compile(), "ok");
  // 25 topics of 5,148 bytes: about 126 KB.
  for (int k = 1; k <= 25; ++k) {
    std::snprintf(name, sizeof name, "%02d.txt", k);
    Source(name, "T\n" + Repeat(std::string(51, 'b'), 99));
  }
  // Header 6, table 25 x 6 = 150, titles 25 x 2 = 50 and text 25 x 5,148 = 128,700 make 128,906.
  // Each topic is within its own limit, so only the total can fail.
  EXPECT_EQ(Compile(), ": the help file would be 128906 bytes, it must stay below 65536");
}

}  // namespace
}  // namespace tarnex
