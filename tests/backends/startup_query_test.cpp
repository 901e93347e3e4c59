#include "backends/terminal/startup_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tarnex {
namespace {

const std::string kKittyOk = "\x1b_Gi=31;OK\x1b\\";
const std::string kDa1 = "\x1b[?62;4;22c";

// Feeds the bytes in pieces of `chunk` bytes, as a slow line would bring them.
TerminalReplies Collect(const std::string& bytes, size_t chunk) {
  ReplyCollector collector;
  for (size_t i = 0; i < bytes.size(); i += chunk) collector.Feed(bytes.substr(i, chunk));
  return collector.Finish();
}

struct SortCase {
  std::string bytes;
  std::vector<std::string> replies;
  std::string typed;
  bool answered;
};

TEST(ReplyCollector, SortsRepliesFromTypedKeysInAnyChunks) {
  const std::vector<SortCase> cases = {
      {kKittyOk + kDa1, {kKittyOk, kDa1}, "", true},
      {kDa1, {kDa1}, "", true},
      // Keys typed before, between and after the answers stay in order for the decoder.
      {"a\x1b[A" + kKittyOk + "\x1b[15~" + kDa1 + "\x1bx",
       {kKittyOk, kDa1},
       "a\x1b[A\x1b[15~\x1bx",
       true},
      // Window reports and a kitty keyboard answer are replies; a CSI u key is not.
      {"\x1b[4;480;640t\x1b[6;16;8t\x1b[?1u\x1b[97;5u" + kDa1,
       {"\x1b[4;480;640t", "\x1b[6;16;8t", "\x1b[?1u", kDa1},
       "\x1b[97;5u",
       true},
      // OSC ended by BEL; a secondary DA answer does not end the wait.
      {"\x1b]11;rgb:0000/0000/0000\x07\x1b[>41;380;0c",
       {"\x1b]11;rgb:0000/0000/0000\x07", "\x1b[>41;380;0c"},
       "",
       false},
      // An unfinished sequence at the end is handed on as typed.
      {"\x1b_Gi=31;OK", {}, "\x1b_Gi=31;OK", false},
      {"x\x1b", {}, "x\x1b", false},
  };
  for (const SortCase& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{3}, c.bytes.size()}) {
      TerminalReplies r = Collect(c.bytes, chunk);
      EXPECT_EQ(r.replies, c.replies) << "chunk " << chunk;
      EXPECT_EQ(r.typed, c.typed) << "chunk " << chunk;
      EXPECT_EQ(r.answered, c.answered) << "chunk " << chunk;
    }
  }
}

TEST(ReplyCollector, DoneAsSoonAsTheAttributesAnswerIsComplete) {
  ReplyCollector collector;
  collector.Feed(kKittyOk + "\x1b[?62;4");
  EXPECT_FALSE(collector.Done());
  collector.Feed("c");
  EXPECT_TRUE(collector.Done());
}

TEST(FindReplies, ParametersAndStringText) {
  TerminalReplies r = Collect("\x1b[4;480;640t\x1b[6;16;8t" + kKittyOk + "\x1b[?;4c", 64);
  EXPECT_EQ(FindCsiReply(r, 0, 't', 4), (std::vector<int>{4, 480, 640}));
  EXPECT_EQ(FindCsiReply(r, 0, 't', 6), (std::vector<int>{6, 16, 8}));
  EXPECT_EQ(FindCsiReply(r, 0, 't', 8), std::nullopt);
  EXPECT_EQ(FindCsiReply(r, '?', 'c'), (std::vector<int>{0, 4}));
  EXPECT_EQ(FindCsiReply(r, '>', 'c'), std::nullopt);
  EXPECT_EQ(FindCsiReply(r, 0, 'c'), std::nullopt);
  EXPECT_EQ(FindStringReply(r, '_', "G"), std::string("Gi=31;OK"));
  EXPECT_EQ(FindStringReply(r, 'P', ""), std::nullopt);
}

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// A "terminal" made of two pipes: what the program writes, and what the terminal answers.
struct FakeTerminal {
  int to_program[2] = {-1, -1};
  int from_program[2] = {-1, -1};
  FakeTerminal() {
    EXPECT_EQ(pipe2(to_program, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(from_program, O_CLOEXEC | O_NONBLOCK), 0);
  }
  ~FakeTerminal() {
    for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
  }
  void Answer(const std::string& bytes) {
    EXPECT_EQ(write(to_program[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Sent() {
    char buffer[256];
    ssize_t n = read(from_program[0], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
  }
};

TEST(QueryTerminal, SendsTheQueriesThenAttributesAndStopsAtTheAnswer) {
  FakeTerminal t;
  t.Answer("q" + kKittyOk + kDa1);
  int64_t start = NowMs();
  ASSERT_TRUE(SendQueries(t.from_program[1], {"\x1b[16t", "\x1b[?u"}));
  ReplyCollector collector;
  AwaitReplies(t.to_program[0], collector, QueryClockMs() + 5000);
  TerminalReplies r = collector.Finish();
  EXPECT_LT(NowMs() - start, 2000);
  EXPECT_EQ(t.Sent(), "\x1b[16t\x1b[?u\x1b[c");
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.replies, (std::vector<std::string>{kKittyOk, kDa1}));
  EXPECT_EQ(r.typed, "q");
}

TEST(QueryTerminal, GivesUpOnATerminalThatNeverAnswers) {
  FakeTerminal t;
  t.Answer("k");
  int64_t start = NowMs();
  ReplyCollector collector;
  AwaitReplies(t.to_program[0], collector, QueryClockMs() + 100);
  TerminalReplies r = collector.Finish();
  int64_t took = NowMs() - start;
  EXPECT_GE(took, 90);
  EXPECT_LT(took, 2000);
  EXPECT_FALSE(r.answered);
  EXPECT_TRUE(r.replies.empty());
  EXPECT_EQ(r.typed, "k");
}

// Answers taken as they come, keys typed among them handed on at once, and what is kept back
// told apart: the start of a reply is worth waiting for, a lone Esc is a key.
TEST(ReplyCollector, HandsOnTypedBytesWhileTheAnswersAreStillComing) {
  ReplyCollector collector;
  collector.Feed("ab\x1b_Gi=31;O");
  EXPECT_EQ(collector.TakeTyped(), "ab");
  EXPECT_EQ(collector.TakeTyped(), "");
  EXPECT_TRUE(collector.HasPending());
  EXPECT_TRUE(collector.PendingLooksLikeReply());
  collector.Feed("K\x1b\\c\x1b[?62");
  EXPECT_EQ(collector.TakeTyped(), "c");
  EXPECT_EQ(collector.SoFar().replies, (std::vector<std::string>{kKittyOk}));
  EXPECT_TRUE(collector.PendingLooksLikeReply());
  EXPECT_FALSE(collector.Done());
  collector.Feed(";4;22c\x1b");
  EXPECT_TRUE(collector.Done());
  EXPECT_TRUE(collector.HasPending());
  EXPECT_FALSE(collector.PendingLooksLikeReply());
  EXPECT_EQ(collector.FlushPending(), "\x1b");
  EXPECT_FALSE(collector.HasPending());
  collector.Feed("\x1b[1");  // the start of a key's sequence
  EXPECT_FALSE(collector.PendingLooksLikeReply());
}

}  // namespace
}  // namespace tarnex
