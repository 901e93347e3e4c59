/*
 * Follows a problem set on its way to a student, first through the pieces of a link and then
 * through the two commands. A link is the page address, the mark #set= and a base64url payload;
 * Deflate and Inflate are tested by themselves. SetCommandsTest then runs MakeSetCommand and
 * UnpackSetCommand on real directories, where a set made from the lecturer's files has to arrive
 * in the student's, by link or by set file. The commands answer with exit codes: 0 for success, 1
 * for a refusal and 2 for an option without its value.
 */
#include "problem_set/set_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/set_commands.h"
#include "problem_set/problem_set.h"

namespace tarnex::problem_set {
namespace {

namespace fs = std::filesystem;

TEST(SetLinkTest, Base64UrlAsTheStandardGivesIt) {
  // RFC 4648's vectors, without padding, and the two characters base64url changes.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},       {"f", "Zg"},        {"fo", "Zm8"},           {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "-_8"},
  };
  // The last pair by its bits: FB FF is 111110 111111 1111, filled up with two zeros to 62, 63 and
  // 60, which are -, _ and 8.
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Url(bytes), text);
    std::string back;
    EXPECT_TRUE(FromBase64Url(text, back)) << text;
    EXPECT_EQ(back, bytes) << text;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(FromBase64Url(Base64Url(all), back));
  EXPECT_EQ(back, all);
  // The same bytes must not have two encodings. Zh is refused because its last four bits are 0001,
  // where f leaves zeros and is written Zg; a lone Z carries six bits, too few for a byte.
  // Padding, + and / belong to other forms of base64.
  for (const char* bad : {"Zg==", "Z", "Zh", "Zm+v", "Zm/v", "Zm9 v", "Zm9v%"})
    EXPECT_FALSE(FromBase64Url(bad, back)) << bad;
}

TEST(SetLinkTest, TheLinkCarriesThePayloadAfterItsMark) {
  EXPECT_EQ(SetLink("https://example.org/tarnex/index.html", "foo"),
            "https://example.org/tarnex/index.html#set=Zm9v");
  // An old fragment gives way to the new one; with no page at all the link is the bare fragment.
  EXPECT_EQ(SetLink("https://example.org/#old", "foo"), "https://example.org/#set=Zm9v");
  EXPECT_EQ(SetLink("", "foo"), "#set=Zm9v");
  std::string payload;
  EXPECT_TRUE(LinkPayload("https://example.org/?x=1#set=Zm9v", payload));
  EXPECT_EQ(payload, "foo");
  EXPECT_FALSE(LinkPayload("https://example.org/#other=Zm9v", payload));
  EXPECT_FALSE(LinkPayload("https://example.org/#set=Zm9v!", payload));
}

TEST(SetLinkTest, InflateTakesBackWhatDeflateGivesAndNoMore) {
  std::string text;
  for (int k = 0; k < 5000; ++k) text += " " + std::to_string(k * 7) + "\r\n";
  const std::string packed = Deflate(text);
  EXPECT_LT(packed.size(), text.size() / 2);
  std::string back;
  ASSERT_TRUE(Inflate(packed, text.size(), back));
  EXPECT_EQ(back, text);
  // A bound one byte short, a stream cut short, bytes that are no stream: all refused.
  EXPECT_FALSE(Inflate(packed, text.size() - 1, back));
  EXPECT_FALSE(Inflate(packed.substr(0, packed.size() / 2), text.size(), back));
  EXPECT_FALSE(Inflate(packed + "x", text.size(), back));
  EXPECT_FALSE(Inflate(std::string(40, '\xff'), text.size(), back));
  // Much out of little stops at the bound.
  EXPECT_FALSE(Inflate(Deflate(std::string(8 << 20, '\0')), 1 << 20, back));
  // The 8 MiB of zeros run into a bound of 1 MiB. A refused Inflate may leave part of its output
  // in back, here up to 1048576 + 16384 bytes, so back is not to be used after a refusal.
  EXPECT_LE(back.size(), (1u << 20) + 16384);
}

// Gives each test an empty directory tree, removed afterwards. The process id in its name keeps
// test programs that run at the same time apart, and SetUp clears what an interrupted run may have
// left.
class SetCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tarnex-sets-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "lecturer");
    fs::create_directories(root_ / "student");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so a comparison with real content also shows that the
  // file exists.
  std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The streams are emptied first, so out_ and err_ hold what the latest command printed and
  // nothing from before.
  int Make(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return MakeSetCommand(args, out_, err_);
  }
  int Unpack(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return UnpackSetCommand(args, out_, err_);
  }

  fs::path root_;
  std::ostringstream out_, err_;
};

// Nineteen lines of number pairs, then nine symbol lines, of which the last six are empty: 28
// lines in all.
std::string GlobalText() {
  std::string text;
  for (int k = 1; k <= 19; ++k) text += " " + std::to_string(k) + "             0 \r\n";
  text += "Z1\r\nZ2\r\nZ3\r\n";
  for (int k = 4; k <= 9; ++k) text += "\r\n";
  return text;
}

TEST_F(SetCommandsTest, MakeThenUnpackFromTheLinkGivesTheSameFiles) {
  const fs::path lecturer = root_ / "lecturer", student = root_ / "student";
  Put(lecturer / "GLOBAL1", GlobalText());
  Put(lecturer / "MACROF1", "Z2*Z3/Z1\r\n");
  Put(lecturer / "notes.txt", "not the program's");
  const std::string set_file = (root_ / "bridge.tarnexset").string();
  ASSERT_EQ(Make({lecturer.string(), set_file, "--title", "Bridge", "--text", "Balance it.",
                  "--page", "https://example.org/tarnex/"}),
            0)
      << err_.str();
  const std::string link = out_.str().substr(0, out_.str().size() - 1);
  EXPECT_EQ(link.rfind("https://example.org/tarnex/#set=", 0), 0u) << link;

  ProblemSet set;
  ASSERT_FALSE(ReadSet(Get(set_file), set));
  EXPECT_EQ(set.title, "Bridge");
  ASSERT_EQ(set.files.size(), 2u);  // notes.txt is left out
  EXPECT_EQ(set.files[0].name, "GLOBAL1");
  EXPECT_EQ(set.files[1].name, "MACROF1");

  ASSERT_EQ(Unpack({link, student.string()}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Bridge\n  Balance it.\n"), std::string::npos) << out_.str();
  EXPECT_EQ(Get(student / "GLOBAL1"), GlobalText());
  EXPECT_EQ(Get(student / "MACROF1"), "Z2*Z3/Z1\r\n");

  // Again from the file: equal files are passed over, a differing one kept unless replaced.
  Put(student / "MACROF1", "mine\r\n");
  // Keeping the student's file is no failure: the exit code stays 0.
  ASSERT_EQ(Unpack({set_file, student.string()}), 0);
  EXPECT_NE(out_.str().find("GLOBAL1: the same as yours, passed over"), std::string::npos);
  EXPECT_NE(out_.str().find("MACROF1: yours differs and is kept"), std::string::npos);
  EXPECT_EQ(Get(student / "MACROF1"), "mine\r\n");
  ASSERT_EQ(Unpack({set_file, student.string(), "--replace"}), 0);
  EXPECT_EQ(Get(student / "MACROF1"), "Z2*Z3/Z1\r\n");
}

TEST_F(SetCommandsTest, UnpackMakesTheDirectoryItIsGivenButNoParentOfIt) {
  const fs::path lecturer = root_ / "lecturer";
  Put(lecturer / "MACROF1", "Z2*Z3/Z1\r\n");
  const std::string set_file = (root_ / "s").string();
  ASSERT_EQ(Make({lecturer.string(), set_file, "--title", "T"}), 0) << err_.str();

  const fs::path fresh = root_ / "fresh";
  ASSERT_EQ(Unpack({set_file, fresh.string()}), 0) << err_.str();
  EXPECT_EQ(Get(fresh / "MACROF1"), "Z2*Z3/Z1\r\n");

  const fs::path deep = root_ / "no" / "such";
  EXPECT_EQ(Unpack({set_file, deep.string()}), 1);
  EXPECT_NE(err_.str().find("is no directory"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(root_ / "no"));
  Put(root_ / "plain", "x");  // a file of that name stays a file
  EXPECT_EQ(Unpack({set_file, (root_ / "plain").string()}), 1);
  EXPECT_EQ(Get(root_ / "plain"), "x");
}

TEST_F(SetCommandsTest, RefusedSetsWriteNothing) {
  const fs::path lecturer = root_ / "lecturer", student = root_ / "student";
  const std::string set_file = (root_ / "s").string();
  // Nothing of the program's to put in; no title; a file the program would not read.
  EXPECT_EQ(Make({lecturer.string(), set_file, "--title", "T"}), 1);
  EXPECT_NE(err_.str().find("at least one file"), std::string::npos) << err_.str();
  Put(lecturer / "MACROF2", "1+2\r\n");
  EXPECT_EQ(Make({lecturer.string(), set_file}), 1);
  EXPECT_EQ(Make({lecturer.string(), set_file, "--title"}), 2);
  // An unreadable program file stops the whole set, whereas notes.txt in the first test was merely
  // left out.
  Put(lecturer / "GLOBAL4", "1 2\r\n");
  EXPECT_EQ(Make({lecturer.string(), set_file, "--title", "T"}), 1);
  EXPECT_NE(err_.str().find("GLOBAL4"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(set_file));
  fs::remove(lecturer / "GLOBAL4");

  ASSERT_EQ(Make({lecturer.string(), set_file, "--title", "T"}), 0) << err_.str();
  std::string link = out_.str().substr(0, out_.str().size() - 1);
  EXPECT_EQ(link.rfind("#set=", 0), 0u);
  // Changes one character in the middle of the payload to another one that base64url also uses, so
  // the text still decodes and the refusal has to come from the content.
  link[link.size() / 2 + 3] = link[link.size() / 2 + 3] == 'A' ? 'B' : 'A';
  EXPECT_EQ(Unpack({link, student.string()}), 1);
  EXPECT_EQ(Unpack({link.substr(0, link.size() - 4), student.string()}), 1);
  std::string bytes = Get(set_file);
  // 7+2 is a readable macro of the same size, so only the checksum can tell that the file was
  // changed.
  bytes[bytes.find("1+2")] = '7';
  Put(set_file, bytes);
  EXPECT_EQ(Unpack({set_file, student.string()}), 1);
  EXPECT_NE(err_.str().find("checksum"), std::string::npos) << err_.str();
  EXPECT_TRUE(fs::is_empty(student));
}

}  // namespace
}  // namespace tarnex::problem_set
