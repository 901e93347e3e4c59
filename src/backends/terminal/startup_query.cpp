/*
 * Asks the terminal about itself at start-up and parts its answers from keys typed meanwhile,
 * since both arrive on the same input. SendQueries writes the questions, then AwaitReplies reads
 * until the collector is done, the deadline passes or input ends. Each chunk goes through Feed to
 * Sort, which moves whole sequences to the replies or the typed bytes and keeps an unfinished one
 * pending. Finish hands over the result, which FindCsiReply and FindStringReply then search.
 */
#include "backends/terminal/startup_query.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarnex {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
constexpr char kPrimaryAttributes[] = "\x1b[c";
// A string sequence longer than this is no answer to our queries: its bytes go to the keys.
constexpr size_t kLongestString = 8192;

bool IsStringIntroducer(char c) { return c == '_' || c == 'P' || c == ']' || c == '^'; }
bool IsPrivateMarker(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }

// The parameters of a CSI sequence ("Esc[?62;4c" gives {62, 4}), or nothing when it does not
// have this marker and final byte.
std::optional<std::vector<int>> CsiParameters(const std::string& seq, char marker,
                                              char final_byte) {
  if (seq.size() < 3 || seq[0] != kEsc || seq[1] != '[' || seq.back() != final_byte)
    return std::nullopt;
  size_t pos = 2;
  // A marker of 0 asks for a sequence without one, so "Esc[?62c" matches only '?' and
  // "Esc[6;16;8t" only 0.
  if (IsPrivateMarker(seq[pos])) {
    if (seq[pos] != marker) return std::nullopt;
    ++pos;
  } else if (marker != 0) {
    return std::nullopt;
  }
  std::vector<int> params;
  int value = 0;
  bool any = false;
  for (; pos + 1 < seq.size(); ++pos) {
    char c = seq[pos];
    if (c >= '0' && c <= '9') {
      // Digits past the ninth are dropped: the largest value is 999999999, which still fits a
      // 32-bit int.
      if (value < 100000000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      params.push_back(value);
      value = 0;
      any = true;
    } else {
      return std::nullopt;  // intermediate bytes: another kind of sequence
    }
  }
  // Without digits or separators the list stays empty, while "Esc[;5t" gives {0, 5}.
  if (any) params.push_back(value);
  return params;
}

}  // namespace

void ReplyCollector::Feed(std::string_view bytes) {
  pending_.append(bytes);
  Sort();
}

void ReplyCollector::Sort() {
  size_t i = 0;
  while (i < pending_.size()) {
    if (pending_[i] != kEsc) {
      result_.typed.push_back(pending_[i++]);
      continue;
    }
    // Every break in this loop leaves i on the Esc, so the unfinished sequence is scanned again
    // from its start when more bytes come.
    if (i + 1 >= pending_.size()) break;  // the rest may still come
    char kind = pending_[i + 1];
    if (kind == '[') {
      size_t j = i + 2;
      while (j < pending_.size() && pending_[j] >= 0x20 && pending_[j] <= 0x3f) ++j;
      if (j >= pending_.size()) break;
      // The offending byte is not consumed: it may be the Esc of the next sequence.
      if (pending_[j] < 0x40 || pending_[j] > 0x7e) {  // not a sequence after all
        result_.typed.append(pending_, i, j - i);
        i = j;
        continue;
      }
      std::string seq = pending_.substr(i, j + 1 - i);
      bool marked = seq.size() > 3 && IsPrivateMarker(seq[2]);
      // Cursor keys come as unmarked CSI too, so "Esc[A" counts as typed; only a marker or the
      // final 't' of a size report makes a reply.
      if (marked || seq.back() == 't') {
        if (seq[2] == '?' && seq.back() == 'c') result_.answered = true;
        result_.replies.push_back(std::move(seq));
      } else {
        result_.typed += seq;
      }
      i = j + 1;
      continue;
    }
    if (IsStringIntroducer(kind)) {
      size_t end = std::string::npos;
      size_t length = 0;
      for (size_t j = i + 2; j < pending_.size(); ++j) {
        if (kind == ']' && pending_[j] == kBel) {
          end = j;
          length = 1;
          break;
        }
        // An Esc that ends the chunk does not match yet; its backslash is found on the next scan.
        if (pending_[j] == kEsc && j + 1 < pending_.size() && pending_[j + 1] == '\\') {
          end = j;
          length = 2;
          break;
        }
      }
      if (end == std::string::npos) {
        if (pending_.size() - i <= kLongestString) break;
        // Only the Esc is given up here; the bytes after it are sorted afresh and may still hold a
        // real reply.
        result_.typed.push_back(pending_[i++]);
        continue;
      }
      result_.replies.push_back(pending_.substr(i, end + length - i));
      i = end + length;
      continue;
    }
    result_.typed.push_back(pending_[i++]);  // Esc of a key such as Alt+letter
  }
  // What remains is empty or starts with Esc, which PendingLooksLikeReply builds on.
  pending_.erase(0, i);
}

std::string ReplyCollector::TakeTyped() {
  std::string typed = std::move(result_.typed);
  result_.typed.clear();
  return typed;
}

bool ReplyCollector::PendingLooksLikeReply() const {
  if (pending_.size() < 2 || pending_[0] != kEsc) return false;
  if (IsStringIntroducer(pending_[1])) return true;
  // An unmarked "Esc[" is not enough, as a cursor key begins the same way.
  return pending_[1] == '[' && pending_.size() > 2 && IsPrivateMarker(pending_[2]);
}

std::string ReplyCollector::FlushPending() {
  result_.typed += pending_;
  pending_.clear();
  return TakeTyped();
}

TerminalReplies ReplyCollector::Finish() {
  result_.typed += pending_;
  pending_.clear();
  TerminalReplies done = std::move(result_);
  result_ = TerminalReplies{};
  return done;
}

int64_t QueryClockMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

bool SendQueries(int out_fd, const std::vector<std::string>& queries) {
  std::string request;
  for (const std::string& q : queries) request += q;
  // Goes last: a terminal answers in order, so this reply means no earlier query is still to be
  // answered.
  request += kPrimaryAttributes;
  const char* p = request.data();
  size_t left = request.size();
  while (left > 0) {
    ssize_t w = write(out_fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  return true;
}

void AwaitReplies(int in_fd, ReplyCollector& collector, int64_t deadline_ms) {
  while (!collector.Done()) {
    // Past the deadline, what has already come is still read.
    int64_t wait = std::max<int64_t>(0, deadline_ms - QueryClockMs());
    pollfd fd{in_fd, POLLIN, 0};
    // The wait is worked out anew each round, so signals and partial reads do not extend the
    // deadline.
    int ready = poll(&fd, 1, static_cast<int>(wait));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    char buffer[1024];
    ssize_t n = read(in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    collector.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

std::optional<std::vector<int>> FindCsiReply(const TerminalReplies& replies, char marker,
                                             char final_byte, std::optional<int> first) {
  for (const std::string& seq : replies.replies) {
    auto params = CsiParameters(seq, marker, final_byte);
    if (!params) continue;
    // `first` tells apart replies with the same final byte: 6 picks "Esc[6;16;8t" and passes over
    // "Esc[4;600;800t".
    if (first && (params->empty() || params->front() != *first)) continue;
    return params;
  }
  return std::nullopt;
}

std::optional<std::string> FindStringReply(const TerminalReplies& replies, char introducer,
                                           std::string_view prefix) {
  for (const std::string& seq : replies.replies) {
    if (seq.size() < 3 || seq[0] != kEsc || seq[1] != introducer) continue;
    // Cuts the terminator, one byte for BEL and two for Esc backslash; the text returned still
    // includes the prefix.
    size_t end = seq.back() == kBel ? seq.size() - 1 : seq.size() - 2;
    std::string text = seq.substr(2, end - 2);
    if (text.compare(0, prefix.size(), prefix) == 0) return text;
  }
  return std::nullopt;
}

}  // namespace tarnex
