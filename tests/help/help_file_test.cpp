/*
 * Checks reading and writing of the binary help file against images put together byte by byte.
 * HandBuilt does its own arithmetic for header, table, index text and topics, so a mistake shared
 * by encoder and parser still shows up. Reading takes two steps: ParseHelpIndex yields the titles
 * plus an offset and length per topic, and those two numbers then go to ParseTopic, whose result
 * is the line count, or 0 for a topic it cannot read. Later tests spoil a good image in one
 * respect at a time, and the last repeats both steps through files on disk.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "help/help_source.h"
#include "help/help_test_support.h"

namespace tarnex {
namespace {

// Separator as it stands before encoding; Encoded shifts it together with the text around it.
const std::string kSep(1, static_cast<char>(kHelpSeparator));

void Le16(std::vector<uint8_t>& b, int v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Le32(std::vector<uint8_t>& b, int64_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
}
// The sum is cut back to 8 bits, so high codes wrap round past 255 and each character keeps a
// distinct encoded byte.
void Encoded(std::vector<uint8_t>& b, std::string_view cp437) {
  for (char ch : cp437)
    b.push_back(static_cast<uint8_t>(static_cast<uint8_t>(ch) + kHelpTextOffset));
}

// A file laid out field by field, independently of the encoder: header, table, index text,
// then the topics one after the other.
std::vector<uint8_t> HandBuilt(int n, std::string_view index_text,
                               const std::vector<std::string>& topics) {
  std::vector<uint8_t> b;
  // 6 header bytes, then 6 per topic: 4 for the offset and 2 for the length. The size follows the
  // topics passed in, while n merely goes into the header.
  int table_end = 6 + 6 * static_cast<int>(topics.size());
  Le16(b, n);
  Le16(b, table_end);
  Le16(b, static_cast<int>(index_text.size()));
  // Offsets count from the start of the file, so the first topic begins right behind the index
  // text and each later one where its predecessor ends.
  int64_t at = table_end + static_cast<int64_t>(index_text.size());
  for (const std::string& t : topics) {
    Le32(b, at);
    Le16(b, static_cast<int>(t.size()));
    at += static_cast<int64_t>(t.size());
  }
  Encoded(b, index_text);
  for (const std::string& t : topics) Encoded(b, t);
  return b;
}

// Each line takes width + 1 bytes, as the separator is added to the text.
std::string Lines(int count, int width = 1) {
  std::string s;
  for (int k = 0; k < count; ++k) s += std::string(static_cast<size_t>(width), 'x') + kSep;
  return s;
}

TEST(HelpFileTest, ReadsTheHandBuiltLayout) {
  auto file = HandBuilt(2, "First" + kSep + "Second one" + kSep,
                        {"a~1b" + kSep + kSep + "c" + kSep, "only" + kSep});
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(file, index));
  EXPECT_EQ(index.count, 2);
  EXPECT_EQ(index.titles, (std::vector<std::string>{"First", "Second one"}));
  ASSERT_EQ(index.topics.size(), 2u);
  // Header 6, two table entries 12, index text 17 ("First" and "Second one" with a separator each,
  // 6 + 11).
  EXPECT_EQ(index.topics[0].offset, 6 + 12 + 17);
  EXPECT_EQ(index.topics[0].length, 8);
  EXPECT_EQ(index.topics[1].offset, 6 + 12 + 17 + 8);
  EXPECT_EQ(index.topics[1].length, 5);

  HelpTopic topic;
  EXPECT_EQ(ParseTopic(file, index.topics[0].offset, index.topics[0].length, topic), 3);
  EXPECT_EQ(TopicLine(topic, 1), "a~1b");
  EXPECT_EQ(TopicLine(topic, 2), "");
  EXPECT_EQ(TopicLine(topic, 3), "c");
  EXPECT_EQ(TopicLine(topic, 0), "");
  EXPECT_EQ(TopicLine(topic, 4), "");
}

TEST(HelpFileTest, EncoderWritesTheSameBytesAsTheLayout) {
  std::vector<HelpSourceTopic> topics = {{"First", {"a~1b", "", "c"}}, {"Second one", {"only"}}};
  // Each line gets its own separator, the empty one included: "a~1b", "" and "c" take 5 + 1 + 2 =
  // 8 bytes.
  EXPECT_EQ(EncodeHelpFile(topics), HandBuilt(2, "First" + kSep + "Second one" + kSep,
                                              {"a~1b" + kSep + kSep + "c" + kSep, "only" + kSep}));
}

TEST(HelpFileTest, TitlesKeepBlanksAndEveryCp437Character) {
  std::string odd = "\xFF\x01\x7F\xB0\xB1\xB2";
  std::string titles = "  two  blanks " + kSep + "Ω, µ and ½"_cp + kSep + odd + kSep;
  auto file = HandBuilt(3, titles, {"a" + kSep, "b" + kSep, "c" + kSep});
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(file, index));
  EXPECT_EQ(index.titles[0], "  two  blanks ");
  EXPECT_EQ(Cp437ToUtf8(index.titles[1]), "Ω, µ and ½");
  EXPECT_EQ(index.titles[2], odd);
}

TEST(HelpFileTest, TextAfterTheLastTitleIsIgnored) {
  // The count of 1 ends the search for titles: "Two" is complete and "rest" has no separator, yet
  // neither makes the index fail.
  auto file = HandBuilt(1, "One" + kSep + "Two" + kSep + "rest", {"a" + kSep});
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(file, index));
  EXPECT_EQ(index.titles, std::vector<std::string>{"One"});
}

// Replaces the three header words in a copy, so one good image can serve several cases. Negative
// values keep their low 16 bits: -3 is stored as FD FF and is negative only to a reader that takes
// the word as signed.
std::vector<uint8_t> WithHeader(std::vector<uint8_t> file, int n, int a, int l) {
  file[0] = static_cast<uint8_t>(n & 0xFF), file[1] = static_cast<uint8_t>((n >> 8) & 0xFF);
  file[2] = static_cast<uint8_t>(a & 0xFF), file[3] = static_cast<uint8_t>((a >> 8) & 0xFF);
  file[4] = static_cast<uint8_t>(l & 0xFF), file[5] = static_cast<uint8_t>((l >> 8) & 0xFF);
  return file;
}

TEST(HelpFileTest, RefusesIndexesOutsideTheFormat) {
  // Laid out as 6 + 18 + 6 + 6 = 36 bytes. The true header is therefore 3, 24, 6, and a cut at 20
  // bytes falls inside the third table entry, which starts at 18.
  auto three =
      HandBuilt(3, "A" + kSep + "B" + kSep + "C" + kSep, {"a" + kSep, "b" + kSep, "c" + kSep});
  std::vector<std::string> many_topics(26, "x" + kSep);
  std::string many_titles;
  for (int k = 0; k < 26; ++k) many_titles += "T" + kSep;
  // Well formed apart from its size, so the length check alone has to turn it down.
  auto big = HandBuilt(1, "A" + kSep, {"a" + kSep});
  big.resize(static_cast<size_t>(kMaxHelpFileBytes) + 1, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const std::vector<Case> cases = {
      {"N = 3 with two separators",
       HandBuilt(3, "A" + kSep + "B" + kSep + "C", {"a" + kSep, "b" + kSep, "c" + kSep})},
      {"N = 0", WithHeader(three, 0, 24, 6)},
      {"N negative", WithHeader(three, -3, 24, 6)},
      {"26 topics", HandBuilt(26, many_titles, many_topics)},
      {"table cut short", std::vector<uint8_t>(three.begin(), three.begin() + 20)},
      {"index text beyond the end", WithHeader(three, 3, 24, 600)},
      {"index offset negative", WithHeader(three, 3, -2, 6)},
      {"index length negative", WithHeader(three, 3, 24, -6)},
      {"header cut short", std::vector<uint8_t>(three.begin(), three.begin() + 5)},
      {"empty file", {}},
      {"larger than 64 KB", big},
  };
  for (const Case& c : cases) {
    HelpIndex index;
    // Filled beforehand to prove that a refused file clears old results and does not leave them
    // looking current.
    index.count = 7;
    index.titles = {"stale"};
    EXPECT_FALSE(ParseHelpIndex(c.file, index)) << c.what;
    EXPECT_EQ(index.count, 0) << c.what;
    EXPECT_TRUE(index.titles.empty()) << c.what;
  }
  HelpIndex index;
  // The unaltered image parses, so the cases derived from it fail because of their changes.
  EXPECT_TRUE(ParseHelpIndex(three, index));
}

TEST(HelpFileTest, TopicLineCountsAndLimits) {
  struct Case {
    const char* what;
    std::string text;
    int lines;
  };
  // Lines(40, 128) already fills 40 x 129 = 5,160 bytes, so the first tail is empty and the second
  // is a single 'y'. One byte or one line over the limit loses the whole topic; nothing is trimmed
  // to fit.
  const std::vector<Case> cases = {
      {"two lines", "a" + kSep + "b" + kSep, 2},
      {"last line without its separator", "a" + kSep + "b", 1},
      {"zero length", "", 0},
      {"one line without separator", "just text", 0},
      {"99 lines", Lines(99), 99},
      {"100 lines", Lines(100), 0},
      {"5,160 bytes", Lines(40, 128) + std::string(5160 - 40 * 129, 'y'), 40},
      {"5,161 bytes", Lines(40, 128) + std::string(5161 - 40 * 129, 'y'), 0},
  };
  for (const Case& c : cases) {
    auto file = HandBuilt(1, "T" + kSep, {c.text});
    HelpIndex index;
    ASSERT_TRUE(ParseHelpIndex(file, index)) << c.what;
    HelpTopic topic;
    EXPECT_EQ(ParseTopic(file, index.topics[0].offset, index.topics[0].length, topic), c.lines)
        << c.what;
    EXPECT_EQ(topic.lines(), c.lines) << c.what;
  }
}

TEST(HelpFileTest, TopicOutsideTheFileIsUnreadable) {
  auto file = HandBuilt(1, "T" + kSep, {"abc" + kSep});
  HelpIndex index;
  ASSERT_TRUE(ParseHelpIndex(file, index));
  int64_t at = index.topics[0].offset;
  HelpTopic topic;
  // The topic fills bytes 14 to 17 of an 18-byte file, so 14 + 4 just fits, while a longer length
  // or a later start runs past the end.
  EXPECT_EQ(ParseTopic(file, at, 4, topic), 1);
  EXPECT_EQ(ParseTopic(file, at, 5, topic), 0);  // one byte short
  EXPECT_EQ(ParseTopic(file, at + 1, 4, topic), 0);
  EXPECT_EQ(ParseTopic(file, -1, 4, topic), 0);
  EXPECT_EQ(ParseTopic(file, at, -1, topic), 0);
  EXPECT_EQ(ParseTopic(file, 65536, 0, topic), 0);
  EXPECT_EQ(topic.lines(), 0);
  EXPECT_EQ(TopicLine(topic, 1), "");

  // A negative offset as the table stores it (4 bytes, signed).
  auto negative = file;
  negative[6] = negative[7] = negative[8] = negative[9] = 0xFF;
  // The index is still accepted, since one bad table entry should not cost the reader the other
  // topics; ParseTopic does the refusing.
  ASSERT_TRUE(ParseHelpIndex(negative, index));
  EXPECT_EQ(index.topics[0].offset, -1);
  EXPECT_EQ(ParseTopic(negative, index.topics[0].offset, index.topics[0].length, topic), 0);
}

TEST(HelpFileTest, FilesAreReadAfreshAndLimitedTo64KB) {
  testing::ScratchDir dir;
  auto file = HandBuilt(1, "T" + kSep, {"abc" + kSep});
  HelpIndex index;
  EXPECT_FALSE(LoadHelpIndex("missing.qkh", index));
  HelpTopic topic;
  EXPECT_EQ(LoadTopic("missing.qkh", 24, 4, topic), 0);
  EXPECT_FALSE(LoadHelpIndex(dir.path().string(), index));  // a directory is no file

  auto full = file;
  // Padding up to the limit belongs to no topic, so both index and topic must read as before.
  full.resize(static_cast<size_t>(kMaxHelpFileBytes), 0);
  dir.Put("full.qkh", full);
  ASSERT_TRUE(LoadHelpIndex("full.qkh", index));
  EXPECT_EQ(index.file_name, "full.qkh");
  EXPECT_EQ(LoadTopic("full.qkh", index.topics[0].offset, index.topics[0].length, topic), 1);
  EXPECT_EQ(TopicLine(topic, 1), "abc");

  full.push_back(0);
  dir.Put("full.qkh", full);
  // The same name loaded a moment ago; success then must not carry over once the contents have
  // changed.
  EXPECT_FALSE(LoadHelpIndex("full.qkh", index));
  EXPECT_EQ(LoadTopic("full.qkh", 24, 4, topic), 0);
}

}  // namespace
}  // namespace tarnex
